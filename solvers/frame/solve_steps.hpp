// The solves of the roads: the four files of one solve opened around the
// in-house or library solver that the control record chooses.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Which solve of a run: the main solve may decompose (skyline option 0);
// the unit-source solves only substitute.
enum class t_solve_pass { main, unit_source };

// Who runs the solve: the solver choices differ between the roads.
enum class t_solve_road { harmonic_library, harmonic_console, transient, scalar };

using t_solver_fn = void (*)(cntl, FILE*, FILE*, FILE*, FILE*, FILE*);

// The library solver of choice 3 option 1, set by the program that links
// its library (harmsolv console: ZCGSOLV, potsolv: DCGSOLV); without it the
// choice runs none.
void t_set_library_cg_solver(t_solver_fn solve);

// The library solver of choice 3 option 0 on the scalar road (potsolv with
// orxamgd: t_real_mtsolv_amg); without it the choice runs none.
void t_set_library_amg_solver(t_solver_fn solve);

// Opens "t-matrix-index.tmp", the matrix file, `vector` and `solution`
// (their names are for the open errors), runs the chosen solver, closes the
// four files. A choice that runs no solver leaves the solution empty.
void t_run_solve(const cntl& c, t_solve_road road, t_solve_pass pass, const char* vector,
                 const char* solution, FILE* log);

// The main solve with its time lines and "    === func. t_..._mtsolv_**** ===".
void t_run_main_solve(const cntl& c, t_solve_road road, FILE* log);

// The nvolte unit-source solves on the numbered right-hand sides
// ("t-femc-vector-%05d.tmp" and "t-femc-solution-%05d.tmp", or t-femr-).
void t_run_unit_source_solves(const cntl& c, t_solve_road road, int nvolte, FILE* log);
