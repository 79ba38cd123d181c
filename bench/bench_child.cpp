/*
 * Runs a measurement in a forked child and brings its result back through a pipe as raw bytes, so
 * t_bench_result must hold plain values only, no pointers or containers. The clock and the peak
 * memory helpers serve the code that runs inside the child.
 */
#include "bench_child.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

t_bench_result t_bench_in_child(const std::function<void(t_bench_result&)>& fn)
{
    t_bench_result res;
    int fd[2];
    if (pipe(fd) != 0)
        return res;
    // Pending output is written first; otherwise the child would inherit it and could print it a
    // second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fd[0]);
        close(fd[1]);
        return res;
    }
    if (pid == 0) {
        close(fd[0]);
        t_bench_result r;
        fn(r);
        r.ok = 1;
        const ssize_t w = write(fd[1], &r, sizeof r);
        // _exit skips the exit handlers and stream buffers inherited from the parent.
        _exit(w == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    // With the write end closed here, read returns 0 when the child dies early instead of waiting
    // for ever.
    close(fd[1]);
    t_bench_result r;
    const ssize_t got = read(fd[0], &r, sizeof r);
    close(fd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got == static_cast<ssize_t>(sizeof r))
        res = r;
    return res;
}

double t_bench_now()
{
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

double t_bench_resolution()
{
    static const double res = [] {
        double best = 1.0;
        // Each round spins until the clock changes; the smallest change seen is kept.
        for (int k = 0; k < 1000; ++k) {
            const double t0 = t_bench_now();
            double t1 = t_bench_now();
            while (t1 == t0)
                t1 = t_bench_now();
            best = std::min(best, t1 - t0);
        }
        return best;
    }();
    return res;
}

double t_bench_peak_mb()
{
    FILE* fp = std::fopen("/proc/self/status", "r");
    if (fp == nullptr)
        return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, fp) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::strtod(line + 6, nullptr);
    std::fclose(fp);
    return kb / 1024.0;
}

void t_bench_reset_peak()
{
    if (FILE* fp = std::fopen("/proc/self/clear_refs", "w")) {
        // Writing 5 tells Linux to reset the peak resident set.
        std::fputs("5", fp);
        std::fclose(fp);
    }
}
