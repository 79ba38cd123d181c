// The measurement protocol shared by the benchmark's rows: repeats and
// their median, the load average printed beside a row, the CPUs the
// process may run on (a notice when it is not pinned) and the STREAM triad
// bandwidth of those CPUs, the bound of a memory-bound kernel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bench_child.hpp"
#include "bench_load.hpp"

// Repeats of a timed row (the median is printed).
inline constexpr int t_bench_repeats = 3;

// CPUs this process may run on (sched_getaffinity) and CPUs online.
int t_bench_allowed_cpus();
int t_bench_online_cpus();

// One line on where the rows run: the allowed CPUs as a list, whether the
// process is pinned, OMP_PROC_BIND and OMP_WAIT_POLICY as set, and a
// notice to rerun under taskset when the process may use every CPU.
std::string t_bench_pinning_line();

// The result whose total_s is the median of the runs (for an even count the
// lower middle one); failed runs (ok 0) count as slowest. Empty: ok 0.
t_bench_result t_bench_median(const std::vector<t_bench_result>& runs);

// reps runs of fn (stops at the first failed one) and their median.
template <class F>
t_bench_result t_bench_median_of(int reps, F fn)
{
    std::vector<t_bench_result> runs;
    for (int k = 0; k < reps; ++k) {
        runs.push_back(fn());
        if (!runs.back().ok)
            break;
    }
    return t_bench_median(runs);
}

// reps runs of fn, each in a forked child (t_bench_in_child), and their
// median: a row whose runs must not share a heap.
t_bench_result t_bench_median_in_children(int reps,
                                          const std::function<void(t_bench_result&)>& fn);

// reps rounds over every run of `runs`, one after the other in each round,
// and the median of each: rows whose ratios count meet the same drift of
// the machine's load. A run that fails stops its own repeats.
std::vector<t_bench_result> t_bench_interleaved_medians(
    int reps, const std::vector<std::function<t_bench_result()>>& runs);

// STREAM triad a(i) = b(i) + s c(i) on `threads` OpenMP threads over three
// arrays of `bytes` in all (first touch by the same threads), in bytes per
// second counted as 24 per element: the fastest of ten passes after one
// warm-up pass (STREAM's rule), run in a child.
double t_bench_triad_bytes_per_s(int threads, double bytes);

// " load 7.71" for the end of a row.
std::string t_bench_load_suffix();

// The table's header and one row (a failed run prints "failed" and gives
// false); every row ends with the load average at its end. s/iter is
// "<res" when the steps took no longer than four steps of the clock or the
// spread of repeated set-up calls.
void t_bench_print_header();
bool t_bench_print_row(const std::string& model, const char* solver, int n, long long nnz,
                       const t_bench_result& r, const std::string& ratios);
// Seconds per iteration, 0 when not measured.
double t_bench_per_iter(const t_bench_result& r);
