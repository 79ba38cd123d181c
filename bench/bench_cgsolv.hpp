// The ICCG libraries dcgsolv (real systems) and zcgsolv (complex) on the
// folder's system at a given OpenMP thread count (their block
// preconditioner has one block per thread).
#pragma once

#include "bench_child.hpp"

// Runs DCGSOLV or ZCGSOLV in a child with Lop1 3 and a zero start;
// setup_s is the conversion to the libraries' row storage.
t_bench_result t_bench_run_cgsolv(bool complex, int threads, double eps, int itmax);
