// The sparse direct solver of the multigrid libraries on the scalar
// systems: its nested-dissection ordering against METIS and CHOLMOD's AMD
// (fill counted by CHOLMOD's symbolic analysis on each permutation), and
// bagration__22's set-up and solve against UMFPACK.
#pragma once

#include <string>

#include "bench_child.hpp"

enum class t_bench_ordering { split_gen20, metis, amd };

const char* t_bench_ordering_name(t_bench_ordering o);
// False for METIS when the benchmark was built without it.
bool t_bench_ordering_available(t_bench_ordering o);

// setup_s: the ordering alone; total_s: ordering and symbolic analysis;
// factor_nnz: nnz(L) with the diagonal.
t_bench_result t_bench_run_ordering(t_bench_ordering o);

// set-up, one solve, three corrections, release. setup_s: set-up; total_s:
// set-up and the first solve; solve_s: one solve; factor_nnz: info(3);
// residual / residual3: after the solve / after three corrections.
t_bench_result t_bench_run_bagration();

// UMFPACK's symbolic and numeric factorisation and one solve; factor_nnz:
// nnz(L + U) with the diagonal once.
t_bench_result t_bench_run_umfpack();

// CHOLMOD's analysis (its default choice of ordering and of the supernodal
// form) and factorisation, then one solve; factor_nnz: nnz(L); code: the
// ordering, plus t_bench_cholmod_super for a supernodal factor.
constexpr int t_bench_cholmod_super = 100;
t_bench_result t_bench_run_cholmod();

// The rows of one scalar model: the three orderings, CHOLMOD, UMFPACK and
// bagration__22, each run `repeats` times in turn, medians printed with the
// load average, then the ratios. Returns the number of failed rows.
int t_bench_direct_rows(const std::string& model, int n, long long nnz, int repeats);
