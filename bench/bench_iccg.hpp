// The ICCG rows of `selka_bench --iccg`: the in-house ICCG and the ICCG
// libraries (dcgsolv or zcgsolv by the model's kind) at 1, 2, 4 and 8
// threads (those above the CPUs the process may use are left out), each
// the median of three runs in interleaved rounds, beside the STREAM triad
// bandwidth of the same thread count and the step's bound.
#pragma once

#include "bench_mesh.hpp"
#include "cntl.hpp"

// Bytes one preconditioned CG step must move at least with the matrix held
// once as a half (upper) triangle: the product and the two sweeps of the
// incomplete factor each read the stored entries (value and 4-byte column)
// and per row a diagonal value and a 4-byte row start; fifteen vector
// passes (q = A p: 2, r and its norm: 3, the sweeps: 4, (r, z): 1,
// x and p: 5). value_bytes 8 (real) or 16 (complex).
double t_bench_iccg_step_bytes(long long nd, long long ns, int value_bytes);

// Prints the rows of one assembled model of the current folder; the number
// of failed runs.
int t_bench_iccg_rows(const t_bench_model& m, const cntl& c, int nd, long long nnz, double eps,
                      int itmax);
