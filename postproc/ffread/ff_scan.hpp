// Definitions of the reader templates; ff_instances.cpp builds the three
// variants, so only that file includes this one.
#pragma once

#include <cmath>
#include <cstring>
#include <type_traits>

#include "ff_reader.hpp"

namespace ff_detail {

// 10^k in the variant's own arithmetic; the powers up to 10^10 are exact in
// both, so a table serves them.
template <class R>
R pow10(int k)
{
    static constexpr R exact[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    return k >= 0 && k <= 10 ? exact[k] : std::pow(R(10), R(k));
}

// Nearest integer of v (sign: the mantissa sign), saturated at the int32
// range, whose ends the 32-bit whole value cannot hold; in_range tells
// whether it was held.
template <class R>
std::int32_t whole_of(R v, int sign, bool& in_range)
{
    const R t = v + R(0.5) * R(sign);
    const double d = static_cast<double>(t);
    in_range = d > -2147483649.0 && d < 2147483648.0;
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(d);   // truncation toward zero
}

// The digits read as 0.d1 d2 ..., signed, times 10^s, each partial sum in
// R's own arithmetic.
template <class R>
R mantissa_times(const int* digits, int ndig, int msign, int s)
{
    R m = 0;
    for (int k = 0; k < ndig; ++k)
        m = m + R(digits[k]) / pow10<R>(k + 1);
    if (msign < 0)
        m = -m;
    if (m != R(0))   // 0 times an overflowed power would be NaN
        m = s >= 0 ? m * pow10<R>(s) : m / pow10<R>(-s);
    return m;
}

} // namespace ff_detail

// Phases: 0 nothing yet, 1 integer part, 2 fraction, 3 exponent letter,
// 4 exponent sign, 4 + n after n exponent digits. A sign right after a
// mantissa digit starts an exponent without a letter ("1.5-3" is 0.0015).
// A second point or letter, a sign after the exponent sign or digits, and
// one exponent digit too many end the scan with the value 0 and the code
// set so far; such a field, one without a digit, one whose exponent has
// no digit and one beyond the real range are no number.
template <class V>
ff_number<V> getnum(const ff_line& line, int first, int last)
{
    using R = typename V::real;
    ff_number<V> out;
    if (first <= 0 || last < first)
        return out;
    if (last > ff_cols)
        last = ff_cols;

    int phase = 0;
    int msign = 1, esign = 1;
    int digits[ff_cols];
    int ndig = 0, nint = 0;
    int exps[V::exp_digits] = {};
    int nexp = 0;
    for (int col = first; col <= last; ++col) {
        const char ch = line.text[col - 1];
        if (ff_is_blank(ch)) {
            if (phase == 0)
                continue;
            break;
        }
        if (ch == '\0' || std::strchr(V::table, ch) == nullptr) {
            out.code = ff_bad_char;
            out.number = false;
            return out;
        }
        if (ch >= '0' && ch <= '9') {
            const int d = ch - '0';
            if (phase >= 3) {
                if (nexp == V::exp_digits) {
                    out.number = false;
                    return out;
                }
                exps[nexp++] = d;
                phase = 4 + nexp;
            } else {
                if (phase == 0)
                    phase = 1;
                digits[ndig++] = d;
                if (phase == 1)
                    ++nint;
            }
        } else if (ch == '+' || ch == '-') {
            const int sign = ch == '-' ? -1 : 1;
            if (phase >= 4) {
                out.number = false;
                return out;
            }
            if (phase == 0) {
                msign = sign;
                phase = 1;
            } else {
                esign = sign;
                phase = 4;
                out.code = ff_real;
            }
        } else if (ch == '.') {
            if (phase >= 2) {
                out.number = false;
                return out;
            }
            phase = 2;
            out.code = ff_real;
        } else {   // e, d, E or D
            if (phase >= 3) {
                out.number = false;
                return out;
            }
            phase = 3;
            out.code = ff_real;
        }
    }
    if (phase == 0) {
        out.code = ff_blank;
        return out;
    }
    // No mantissa digit, or an exponent begun without a digit ("5.0e",
    // "1.5-": a number cut short), which read as its mantissa would be
    // another number.
    if (ndig == 0 || phase == 3 || phase == 4) {
        out.number = false;
        return out;
    }

    // Fewer exponent digits than slots are right-aligned.
    int e = 0;
    for (int i = 0; i < nexp; ++i)
        e = 10 * e + exps[i];
    e *= esign;

    const int s = nint + e;
    const R m = ff_detail::mantissa_times<R>(digits, ndig, msign, s);
    out.value = m;
    out.number = std::isfinite(m);
    if (!V::whole_bound || std::fabs(m) < R(1e10)) {
        bool held = false;
        out.whole = ff_detail::whole_of(m, msign, held);
    }
    // Whether the field is within the 32-bit range is told by its digits in
    // 64 bits: 32-bit sums miss by units at 2^31.
    const double d = std::is_same_v<R, double>
                         ? static_cast<double>(m)
                         : ff_detail::mantissa_times<double>(digits, ndig, msign, s);
    bool held = false;
    ff_detail::whole_of(d, msign, held);
    out.in_range = held && std::isfinite(m);
    // Whole when no digit stands after the point once the exponent is
    // applied: told from the digits themselves, since a value near a whole
    // one ("1e-50" near 0, an end of list) is none.
    out.integral = true;
    for (int k = s > 0 ? s : 0; k < ndig; ++k)
        out.integral = out.integral && digits[k] == 0;
    return out;
}

template <class V>
ff_params<V> getprm(const ff_line& line)
{
    ff_params<V> p;
    for (auto& t : p.text)
        t.fill(' ');
    const ff_spans s = gettok(line);
    p.count = s.count < V::nprm ? s.count : V::nprm;
    for (int i = 0; i < p.count; ++i) {
        if (s.first[i] == 0)
            continue;   // empty field
        const ff_number<V> n = getnum<V>(line, s.first[i], s.last[i]);
        p.rval[i] = n.value;
        p.ival[i] = n.whole;
        p.bad[i] = !n.number;
        p.wide[i] = !n.in_range;
        p.frac[i] = !n.integral;
        const int len = s.last[i] - s.first[i] + 1;
        std::memcpy(p.text[i].data(), line.text.data() + s.first[i] - 1,
                    len < ff_text_len ? len : ff_text_len);
    }
    return p;
}

template <class V>
bool rdprm(FILE* fp, ff_params<V>& p)
{
    ff_line line;
    if (!ff_read_line(fp, line)) {
        p.status = ff_status_eof;
        return false;
    }
    p = getprm<V>(line);
    return true;
}

template <class V>
ff_fault ff_check(const ff_line& line, const ff_params<V>& p, int nfields, std::uint32_t whole)
{
    constexpr int bits = 8 * sizeof(typename V::real);
    if (line.spill)
        return {ff_fault_spill, 0, bits};
    for (int k = 1; k <= nfields && k <= p.count; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // A number beyond the real range is the one that is no number
        // and wide as well.
        if (p.bad[i])
            return {p.wide[i] ? ff_fault_real_range : ff_fault_number, k, bits};
        if ((whole >> i & 1u) == 0)
            continue;
        if (p.wide[i])
            return {ff_fault_whole_range, k, bits};
        if (p.frac[i])
            return {ff_fault_whole, k, bits};
    }
    return {ff_fault_none, 0, bits};
}
