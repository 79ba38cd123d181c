// Fixed-width text fields as the kit's files and lines write them: a value
// that does not fit its field is written as asterisks.
#pragma once

#include <string>

namespace selka::kit {

// Iw and Iw.m: right-aligned in w columns, at least m digits (zero-padded).
std::string field_i(long long v, int w, int m = 1);
// Fw.d: fixed point with d decimals; the leading zero goes when it does not fit.
std::string field_f(double v, int w, int d);
// 1PEw.d: one digit before the point, d after, a two-digit exponent (three
// digits without the E beyond 99); infinities and NaNs right-aligned.
std::string field_e(double v, int w, int d);
// The free real form of the kit's log lines: 24 characters, 15 significant
// digits, fixed for 0.1 <= |v| < 1e15 (right-aligned in 19), else
// 0.ddddddddddddddd with the exponent E+ddd.
std::string free_real(double v);

} // namespace selka::kit
