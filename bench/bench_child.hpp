// One measured run in a forked child, so that every run starts from the
// same small process, its peak memory is its own and a run that ends itself
// (a solver's fatal error) only loses its own row.
#pragma once

#include <functional>

struct t_bench_result {
    int ok = 0;             // 1 when the child reported back
    int iters = -1;         // -1: direct method or not counted
    double setup_s = 0.0;   // reading, scaling, factorisation
    double total_s = 0.0;   // whole call(s)
    double residual = -1.0; // true relative residual ||b - A x|| / ||b||
    double peak_mb = 0.0;   // peak resident set of the run
    double spread_s = 0.0;  // fastest to slowest of repeated set-up calls
    double solve_s = 0.0;   // one solve of a factorised system
    long long factor_nnz = -1; // stored factor values (direct methods)
    double residual3 = -1.0;   // true residual after three corrections
    int code = 0;              // a library's result code when not success
};

// Runs fn in a child inside the current folder; fn fills the result (ok is
// set by the runner). A child that fails returns ok 0.
t_bench_result t_bench_in_child(const std::function<void(t_bench_result&)>& fn);

// Monotonic clock in seconds.
double t_bench_now();
// The smallest step of t_bench_now seen between two readings, in seconds.
double t_bench_resolution();

// Peak resident set of this process in MB (VmHWM), and its reset to the
// current resident set.
double t_bench_peak_mb();
void t_bench_reset_peak();
