// Zero-filled tables of the circuit programs and steps, sized from limits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "checked_size.hpp"
#include "log_lines.hpp"

// a * b, or -1 when the product overflows (so the allocation then fails).
inline std::int64_t t_size_prod(std::int64_t a, std::int64_t b)
{
    std::int64_t n = 0;
    return t_size_mul(a, b, n) ? n : -1;
}

// Resizes v to n zero entries; on failure logs
// "      Error. Can't allocate (<name>)." and ends the run.
template <class T>
void t_alloc_or_fail(std::vector<T>& v, std::int64_t n, const char* name, FILE* log)
{
    if (!t_try_alloc(v, n))
        t_fail(log, "      Error. Can't allocate (%s).\n", name);
}
