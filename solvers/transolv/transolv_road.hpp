#pragma once

// One complete run of the analysis in the current folder. The library build
// calls the circuit programs' entries in process, the console build starts
// them as programs. Returns 0 after a complete run; every error ends the
// process.
int transolv_run(bool library_build);
