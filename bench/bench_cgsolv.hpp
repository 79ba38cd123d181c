// The ICCG libraries dcgsolv (real systems) and zcgsolv (complex) on the
// folder's system at a given OpenMP thread count (their block
// preconditioner has one block per thread).
#pragma once

#include "bench_child.hpp"

// Runs DCGSOLV or ZCGSOLV in a child with Lop1 3 and a zero start, on the
// caller's row storage built from the folder's files (the bench's own copy
// of the system is released before the call, so peak_MB is the caller's
// arrays and the library's work). total_s is the whole call; setup_s the
// same call with MSTEP 1 less one step's share, so that
// (total_s - setup_s) / iters is the time of one step.
t_bench_result t_bench_run_cgsolv(bool complex, int threads, double eps, int itmax);
