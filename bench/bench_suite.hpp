// The suite's own steps on a written model: matrix index and assembly, and
// the in-house solvers, each measured in a child of its own.
#pragma once

#include "bench_child.hpp"
#include "bench_mesh.hpp"
#include "cntl.hpp"

enum class t_bench_solver { cg, iccg, scg, seidel, skyline };

const char* t_bench_solver_name(t_bench_solver s);

// Builds "t-matrix-index.tmp" with the analysis' index step (index) and the
// matrix and vector files with its assembly step (assembly); total_s of each
// is the step's time.
void t_bench_build_system(const t_bench_model& m, const cntl& c, t_bench_result& index,
                          t_bench_result& assembly);

// Solves the assembled system of the current folder with one in-house
// solver at relative tolerance eps and at most itmax iterations, and
// measures it: setup_s is the same call with no iteration (CG family) or the
// decomposition (skyline). skyline_capacity: the block capacity (iskylin)
// of the skyline solver's "t-skylin.txt".
inline constexpr int t_bench_skyline_capacity = 4 << 20;
t_bench_result t_bench_run_suite(const t_bench_model& m, cntl c, t_bench_solver s, double eps,
                                 int itmax, int skyline_capacity = t_bench_skyline_capacity);
