// The libraries of the baselines on one thread, as the suite's solvers run.
#pragma once

// Makes every OpenMP parallel region of this process run on its own thread
// (CHOLMOD's supernodal factorisation asks for a fixed four threads,
// whatever OMP_NUM_THREADS says) and sets OpenBLAS, where it is the BLAS,
// to one thread. Called in a run's child before the library is used.
void t_bench_one_thread();

// The file name of the library that provides dgemm_ (the BLAS the
// baselines run on), or "?" when it cannot be found.
const char* t_bench_blas_library();
