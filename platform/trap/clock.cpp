/*
 * Reads the monotonic clock, getrusage and /proc/self/statm afresh on each call and converts the
 * figures to milliseconds, seconds or bytes. Only the start time in trap_run_ms is kept between
 * calls. A CPU time or memory figure that cannot be read comes back as zero.
 */
#include "clock.hpp"

#include <cstdio>
#include <ctime>

#include <sys/resource.h>
#include <unistd.h>

namespace {

double monotonic_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double seconds_of(const timeval& tv)
{
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

} // namespace

std::uint32_t trap_tick_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Summed in 64 bits; the cast then keeps the low 32, so 4294967297 ms comes back as 1.
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

double trap_run_ms()
{
    // Set once, before the second reading below, so the first call returns about 0.
    static const double start = monotonic_ms();
    return monotonic_ms() - start;
}

void trap_thread_cpu(double& user, double& kernel)
{
    rusage ru{};
    if (getrusage(RUSAGE_THREAD, &ru) != 0) {
        user = 0.0;
        kernel = 0.0;
        return;
    }
    user = seconds_of(ru.ru_utime);
    kernel = seconds_of(ru.ru_stime);
}

double trap_process_cpu()
{
    rusage ru{};
    if (getrusage(RUSAGE_SELF, &ru) != 0)
        return 0.0;
    return seconds_of(ru.ru_utime) + seconds_of(ru.ru_stime);
}

bool trap_memory_bytes(std::int64_t& resident, std::int64_t& virtual_bytes)
{
    resident = 0;
    virtual_bytes = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return false;
    long long size_pages = 0, resident_pages = 0;
    int got = std::fscanf(f, "%lld %lld", &size_pages, &resident_pages);
    std::fclose(f);
    if (got != 2)
        return false;
    // statm counts in pages: with 4096-byte pages, 250 resident pages give 1024000 bytes.
    std::int64_t page = sysconf(_SC_PAGESIZE);
    resident = resident_pages * page;
    virtual_bytes = size_pages * page;
    return true;
}
