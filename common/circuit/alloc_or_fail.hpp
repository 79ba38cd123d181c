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

