// Repeated runs of one multigrid row, each in a forked child: the run of
// median total time stands for the row, with the one-minute load average
// of the machine when it was measured.
#pragma once

#include <functional>

#include "bench_child.hpp"

// reps runs of fn (each in a child); the result of the run whose total is
// the median. A failed run makes the row failed.
t_bench_result t_bench_median_run(int reps, const std::function<void(t_bench_result&)>& fn);

// The one-minute load average (/proc/loadavg), -1 when unreadable.
double t_bench_load1();
