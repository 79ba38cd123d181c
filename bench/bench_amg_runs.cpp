/*
 * Repeats a measurement in child processes, keeps the run of median total time, and reads the
 * machine's load.
 */
#include "bench_amg_runs.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

t_bench_result t_bench_median_run(int reps, const std::function<void(t_bench_result&)>& fn)
{
    std::vector<t_bench_result> runs;
    for (int k = 0; k < std::max(reps, 1); ++k) {
        runs.push_back(t_bench_in_child(fn));
        if (runs.back().ok == 0)
            return runs.back();
    }
    std::sort(runs.begin(), runs.end(), [](const t_bench_result& a, const t_bench_result& b) {
        return a.total_s < b.total_s;
    });
    // A whole run is returned, so its fields belong together. For an even count it is the slower
    // middle one: index 2 of 4.
    return runs[runs.size() / 2];
}

double t_bench_load1()
{
    double load = -1.0;
    if (FILE* fp = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(fp, "%lf", &load) != 1)
            load = -1.0;
        std::fclose(fp);
    }
    return load;
}
