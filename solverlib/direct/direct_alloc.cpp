// Allocation counter and failure injection of the direct solver.
#include "direct_alloc.hpp"

#include <cstdio>

#include "orx_log.hpp"

namespace {
std::int64_t alloc_calls = 0;
std::int64_t fail_at = 0;  // the count of the allocation that fails, 0 none
}

void dir_fail_alloc_after(std::int64_t n)
{
    fail_at = n > 0 ? alloc_calls + n : 0;
}

std::int64_t dir_alloc_calls()
{
    return alloc_calls;
}

bool dir_alloc_injected()
{
    ++alloc_calls;
    if (fail_at != 0 && alloc_calls == fail_at) {
        fail_at = 0;
        return true;
    }
    return false;
}

void dir_log_code(const char* tag, int code, int cap)
{
    char line[128];
    if (cap > static_cast<int>(sizeof line))
        cap = static_cast<int>(sizeof line);
    std::snprintf(line, static_cast<std::size_t>(cap), " (%s) E%5.5d;", tag, code);
    orx_dbg(line, cap);
}
