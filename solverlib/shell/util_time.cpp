// Dates, times, CPU and memory figures, and the random numbers.
#include <climits>
#include <cstdint>
#include <ctime>

#include <dlfcn.h>

#include "clock.hpp"
#include "orx_util.hpp"
#include "shell_variant.hpp"

namespace {

// Packs local dates and times into decimal integers and reports CPU time, clock ticks and memory
// use from the trap_ functions. Dates are built as yymmdd, so 14 October 2005 gives 51014. The
// memory calls share one used-bytes figure, whose source depends on the build variant, and derive
// the remainder from it. The random numbers keep their own state between calls.
int date_of(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_mday + 100 * (tm.tm_mon + 1) + 10000 * (tm.tm_year % 100);
}

std::int32_t clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Bytes in use under a limit in megabytes: limit * 2^20 - used.
std::int64_t rest_bytes(int limit_mb)
{
    std::int64_t used = 0;
    GET_USED_MEMORY_SIZE(&used);
    // Computed in 64 bits and negative when more than the limit is in use.
    return static_cast<std::int64_t>(limit_mb) * (std::int64_t{1} << 20) - used;
}

// The generator of the random numbers: 15 bits per draw.
std::uint32_t random_state = 0;
// A separate flag, since 0 is also a valid generator state.
bool random_seeded = false;

} // namespace

extern "C" {

int ORX_getidate()
{
    return date_of(std::time(nullptr));
}

int ORX_getidate_nday(int n)
{
    return date_of(std::time(nullptr) + static_cast<std::time_t>(n) * 86400);
}

int ORX_getitime()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // 14:05:09 gives 140509.
    return tm.tm_sec + 100 * tm.tm_min + 10000 * tm.tm_hour;
}

void ORX_getCpuTime(double* user, double* kernel)
{
    double u = 0.0, k = 0.0;
    trap_thread_cpu(u, k);
    // To the millisecond.
    if (user != nullptr)
        *user = static_cast<double>(static_cast<std::int64_t>(u * 1000.0)) / 1000.0;
    if (kernel != nullptr)
        *kernel = static_cast<double>(static_cast<std::int64_t>(k * 1000.0)) / 1000.0;
}

void get_cputime(double* seconds)
{
    *seconds = trap_process_cpu();
}

void get_system_clock(std::int32_t* count, std::int32_t* rate, std::int32_t* maximum)
{
    *count = static_cast<std::int32_t>(trap_tick_ms() & 0x7FFFFFFFu);
    *rate = 1000;
    *maximum = INT32_MAX;
}

int GETMEMSIZE()
{
    std::int64_t resident = 0, virt = 0;
    if (!trap_memory_bytes(resident, virt))
        return -4;
    // Whole megabytes, rounded down; -4 is returned when the figures cannot be read.
    return clamp32(resident >> 20);
}

void GET_USED_MEMORY_SIZE(std::int64_t* bytes)
{
    std::int64_t resident = 0, virt = 0;
    trap_memory_bytes(resident, virt);
    *bytes = orx_variant::orxamgd ? resident : virt;
}

void GET_REST_MEMORY_SIZE(std::int64_t* rest, const int* limit_mb)
{
    *rest = rest_bytes(*limit_mb);
}

// Room counted in four-byte integers: 1000 MB with 200 MB used gives 209,715,200. Larger results
// stop at the 32-bit limit.
void GET_REST_MEMORY_INTEGER(int* rest, const int* limit_mb)
{
    *rest = clamp32(rest_bytes(*limit_mb) / 4);
}

void ORX_RANDOM(double* value)
{
    if (!random_seeded) {
        random_state = static_cast<std::uint32_t>(std::time(nullptr));
        random_seeded = true;
    }
    // The state wraps modulo 2^32. The draw uses bits 16 to 30, as the low bits of such a
    // generator repeat quickly; dividing by 32767 makes both 0.0 and 1.0 possible.
    random_state = random_state * 1103515245u + 12345u;
    *value = static_cast<double>((random_state >> 16) & 0x7FFFu) / 32767.0;
}

} // extern "C"
