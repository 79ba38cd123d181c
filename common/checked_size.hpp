// Checked 64-bit size arithmetic for allocations computed from limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "log_lines.hpp"

// a * b, false when it overflows or is negative.
inline bool t_size_mul(std::int64_t a, std::int64_t b, std::int64_t& out)
{
    if (a < 0 || b < 0)
        return false;
    return !__builtin_mul_overflow(a, b, &out);
}

inline bool t_size_add(std::int64_t a, std::int64_t b, std::int64_t& out)
{
    if (a < 0 || b < 0)
        return false;
    return !__builtin_add_overflow(a, b, &out);
}

// Resizes v to n value-initialised entries; false when n is out of range or
// memory runs out, so the caller can log its "Can't allocate" message.
template <class T>
bool t_try_alloc(std::vector<T>& v, std::int64_t n)
{
    if (n < 0 || static_cast<std::uint64_t>(n) > v.max_size())
        return false;
    try {
        v.assign(static_cast<std::size_t>(n), T{});
    } catch (...) {
        return false;
    }
    return true;
}

// Resizes v to n value-initialised entries; on failure logs
// "      Error. Can't allocate (<name>)." and ends the run.
template <class T>
void t_alloc_or_fail(std::vector<T>& v, std::int64_t n, const char* name, FILE* log)
{
    if (!t_try_alloc(v, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", name);
}
