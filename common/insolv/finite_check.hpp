// A non-finite value (an overflow of huge inputs, a NaN read from a struct
// file) never reaches a file of the global system: the run stops instead of
// iterating on it and writing "nan" into the result tables.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>

#include "insolv/sys_value.hpp"
#include "log_lines.hpp"

inline bool t_is_finite(double v) { return std::isfinite(v); }
inline bool t_is_finite(const t_cplx& v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// Index of the first non-finite value of v, or -1.
template <class V>
std::int64_t t_first_not_finite(std::span<const V> v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!t_is_finite(v[i]))
            return static_cast<std::int64_t>(i);
    return -1;
}

// Stops the run when a value of v, the values of unknown `row` (counted from
// 0) of `file`, is not finite.
template <class V>
void t_check_finite(std::span<const V> v, const char* file, std::int64_t row, FILE* log)
{
    const std::int64_t at = t_first_not_finite(v);
    if (at >= 0)
        t_fail(log,
               "      Error. a value of %s is not a finite number.\n"
               "             no. of unknown = %lld \n",
               file, static_cast<long long>(row < 0 ? at : row));
}
