// The run-time services of the solve: the CPU clock of the process and the
// private generator of the random start vector.
#include <ctime>
#include <random>

#include "amg_cycle.hpp"

double amg_cpu_seconds()
{
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0.0;
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double amg_uniform()
{
    // Seeded once per load; the host's own rand() is neither read nor moved.
    static std::mt19937_64 generator(20051014u);
    // 53 random bits: always below 1.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}
