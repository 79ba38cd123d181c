// "%.9g" of a double without the cost of printf on the hot path of the
// refinement, which logs every new node. The fixed form (decimal exponent
// -4 to 8) is rounded here exactly, half to even as printf does, from the
// binary value held in 128-bit integers; anything else goes to snprintf.
#include "dm_mesh.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t pow10_u64[] = {1u,          10u,          100u,          1000u,
                                       10000u,      100000u,      1000000u,      10000000u,
                                       100000000u,  1000000000u,  10000000000u,  100000000000u,
                                       1000000000000u, 10000000000000u};

// Round-half-even of m * 10^k / 2^s (k in 0..13, s in 1..120).
std::uint64_t scaled(std::uint64_t m, int k, int s)
{
    const u128 num = static_cast<u128>(m) * pow10_u64[k];
    const u128 one = static_cast<u128>(1) << s;
    u128 q = num >> s;
    const u128 rem = num & (one - 1);
    const u128 half = one >> 1;
    if (rem > half || (rem == half && (q & 1) != 0))
        ++q;
    return static_cast<std::uint64_t>(q);
}

} // namespace

char* dm_g9(char* out, double v)
{
    const double a = std::fabs(v);
    if (!(a >= 1e-4 && a < 1e9))
        return out + std::snprintf(out, 32, "%.9g", v);
    // a = m / 2^s exactly: a is a normal number here.
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int s = 1075 - biased;                                  // 23..66
    // a lies in [2^(e2-1), 2^e2): the decimal exponent is this or one more.
    const int e2 = biased - 1022;
    int e = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120));
    std::uint64_t digits = 0;
    for (;;) {
        if (e < -5 || e > 8)   // rounding left the fixed form
            return out + std::snprintf(out, 32, "%.9g", v);
        digits = scaled(m, 8 - e, s);
        if (digits >= 1000000000u)
            ++e;
        else if (digits < 100000000u)
            --e;
        else
            break;
    }
    if (e < -4)
        return out + std::snprintf(out, 32, "%.9g", v);
    char d[9];
    for (int i = 8; i >= 0; --i) {
        d[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    int last = 8;   // trailing zeros of the fraction go
    while (last > e && last > 0 && d[last] == '0')
        --last;
    char* at = out;
    if (v < 0)
        *at++ = '-';
    if (e >= 0) {
        for (int i = 0; i <= e; ++i)
            *at++ = d[i];
        if (last > e) {
            *at++ = '.';
            for (int i = e + 1; i <= last; ++i)
                *at++ = d[i];
        }
    } else {
        *at++ = '0';
        *at++ = '.';
        for (int i = 0; i < -e - 1; ++i)
            *at++ = '0';
        for (int i = 0; i <= last; ++i)
            *at++ = d[i];
    }
    return at;
}
