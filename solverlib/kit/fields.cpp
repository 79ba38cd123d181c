// The fixed-width fields of the kit's text output.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit_fields.hpp"

namespace selka::kit {

namespace {

// Sets the text flush right in w columns, or fills them with asterisks when it is too long: "12"
// in 5 columns gets three blanks, "123456" becomes five asterisks.
std::string fit(std::string s, int w)
{
    if (static_cast<int>(s.size()) > w)
        return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string not_finite(double v, int w)
{
    // NaN is tested first because it has no meaningful order against zero.
    if (std::isnan(v))
        return fit("NaN", w);
    return fit(v < 0 ? "-Infinity" : "Infinity", w);
}

} // namespace

// m is the least number of digits, padded with zeros. The sign is added afterwards and does not
// count towards m: -7 with w = 6 and m = 3 gives two blanks and "-007".
std::string field_i(long long v, int w, int m)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*lld", m, v < 0 ? -v : v);
    return fit((v < 0 ? "-" : "") + std::string(digits), w);
}

std::string field_f(double v, int w, int d)
{
    if (!std::isfinite(v))
        return not_finite(v, w);
    // The largest double has 309 digits before the point, which fit here with room for decimals.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string s = buf;
    // A value that rounds to zero keeps no minus sign.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-')
        s.erase(0, 1);
    // The zero before the point is given up only when the field is too narrow: 0.25 with two
    // decimals becomes ".25" in 3 columns.
    if (static_cast<int>(s.size()) > w) {
        const std::size_t z = s[0] == '-' ? 1 : 0;
        if (s.compare(z, 2, "0.") == 0)
            s.erase(z, 1);
    }
    return fit(s, w);
}

std::string field_e(double v, int w, int d)
{
    if (!std::isfinite(v))
        return not_finite(v, w);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", d, v);
    std::string s = buf;
    const std::size_t e = s.find('E');
    const int ex = std::atoi(s.c_str() + e + 1);
    char tail[16];
    // A three-digit exponent drops the letter E, so the tail stays four characters wide: "E+07"
    // but "+100".
    if (std::abs(ex) > 99)
        std::snprintf(tail, sizeof tail, "%c%03d", ex < 0 ? '-' : '+', std::abs(ex));
    else
        std::snprintf(tail, sizeof tail, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
    return fit(s.substr(0, e) + tail, w);
}

std::string free_real(double v)
{
    if (!std::isfinite(v))
        return not_finite(v, 24);
    // The decimal exponent after rounding to 15 digits.
    char sci[64];
    // Rounding can raise the exponent: 9.999999999999999 prints as 1.00000000000000E+01, so ex is
    // 1, not 0.
    std::snprintf(sci, sizeof sci, "%.14E", v);
    const int ex = std::atoi(std::strchr(sci, 'E') + 1);
    char buf[64];
    if (v != 0.0 && ex >= -1 && ex <= 14) {
        // The decimals shrink as the exponent grows, which keeps 15 significant digits. 2.5 gets
        // 14 decimals, and 19 columns plus five blanks make the same 24 as the exponent form.
        std::snprintf(buf, sizeof buf, "%.*f", 14 - ex, v);
        return fit(buf, 19) + "     ";
    }
    // 0.d1...d15 E(ex + 1) from the digits of d1.d2...d15.
    std::string digits;
    for (const char* p = sci; *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // Moving the point before the first digit raises the exponent by one: 1.5E+20 becomes
    // 0.150000000000000E+021. Zero keeps exponent 0.
    const int e10 = v == 0.0 ? 0 : ex + 1;
    std::snprintf(buf, sizeof buf, "%s0.%sE%c%03d", v < 0 ? "-" : "", digits.c_str(),
                  e10 < 0 ? '-' : '+', std::abs(e10));
    return fit(buf, 24);
}

} // namespace selka::kit
