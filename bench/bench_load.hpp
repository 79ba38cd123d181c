// The machine's load beside a timed row, which tells how far its seconds
// are from a quiet machine's; shared by the benchmark programs.
#pragma once

#include <cstdio>

// One-minute load average of the machine (/proc/loadavg), -1 when unknown.
inline double t_bench_load_average()
{
    FILE* fp = std::fopen("/proc/loadavg", "r");
    if (fp == nullptr)
        return -1.0;
    double load = -1.0;
    if (std::fscanf(fp, "%lf", &load) != 1)
        load = -1.0;
    std::fclose(fp);
    return load;
}
