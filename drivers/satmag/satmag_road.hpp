// The nonlinear B-H iteration: one whole run in the current folder.
#pragma once

// How the two-dimensional eddy-current solvers are run: an in-process
// library entry, or (nullptr) the program started by its command line.
struct satmag_solvers {
    int (*harmsolv)() = nullptr;
    int (*transolv)() = nullptr;
};

// Runs the analysis and returns 0, or 2 when a solver or the iteration
// missed its tolerance; every error ends the process.
int satmag_run(const satmag_solvers& solvers);
