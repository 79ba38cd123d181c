// hypre's BoomerAMG-preconditioned CG, one rank, on a system in row storage
// (diagonal apart, off-diagonals row after row with 1-based columns): the
// reference of the multigrid rows. Built only with hypre (SELKA_BENCH_HYPRE).
#pragma once

#include <vector>

#include "bench_child.hpp"

// Solves to the relative residual 2-norm eps from a zero start: iterations,
// set-up and total seconds, peak MB; x receives the solution.
void t_bench_hypre_pcg(int n, const double* ad, const double* alu, const int* lnt,
                       const int* lnd, const double* b, double eps, t_bench_result& r,
                       std::vector<double>& x);
