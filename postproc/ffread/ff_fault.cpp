#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "domain_text.hpp"
#include "ff_reader.hpp"
#include "pw_text_form.hpp"

namespace {

// Per fault kind: the log line in the wording of the probe tools' own
// parameter reader, which the control-line readers share, and the fault in
// words. Each form takes the field, then the bits of the build's reals.
struct ff_forms {
    const char* log;
    const char* words;
};

constexpr ff_forms forms[] = {
    {"", ""},
    {"      Error. no. of character a line over the limit(80). \n", "text past column 80"},
    {"      Error. illegal double parameter. ip = %d \n", "field %d is no number"},
    {"      Error. double parameter over the limit. ip = %d \n",
     "field %d is beyond the %d-bit real range"},
    {"      Error. illegal integer parameter. ip = %d \n", "field %d is no whole number"},
    {"      Error. integer parameter over the limit. ip = %d \n",
     "field %d is beyond the 32-bit integer range"},
};
static_assert(std::size(forms) == ff_fault_whole_range + 1);

std::string filled(const char* form, const ff_fault& f)
{
    char text[96];
    std::snprintf(text, sizeof text, form, f.field, f.real_bits);
    return text;
}

} // namespace

std::string ff_fault_text(const ff_fault& f)
{
    return filled(forms[f.kind].log, f);
}

std::string ff_fault_what(const ff_fault& f)
{
    return filled(forms[f.kind].words, f);
}

std::string ff_fault_why(const ff_fault& f, std::string_view text, std::string_view line,
                         const char* file)
{
    const pw_separators seps = pw_separators::blanks_tabs_commas;
    switch (f.kind) {
    case ff_fault_number:
        // A decimal number the scanner gave up on has an exponent of more
        // digits than it keeps: beyond the reals, or only written so.
        if (pw_decimal_real(text)) {
            const double v = std::strtod(std::string(text).c_str(), nullptr);
            const bool wide = f.real_bits == 32 ? !(std::fabs(v) <= 3.4028234663852886e38)
                                                : !std::isfinite(v);
            if (wide)
                return "beyond the " + std::to_string(f.real_bits) + "-bit real range";
            return std::string("is no number: an exponent of more than ") +
                   (f.real_bits == 32 ? "three" : "two") +
                   " digits, which this reader does not take";
        }
        return pw_why_no_number(text, false, line, file, seps);
    case ff_fault_real_range:
        return "beyond the " + std::to_string(f.real_bits) + "-bit real range";
    case ff_fault_whole:
        return pw_why_no_number(text, true, line, file, seps);
    case ff_fault_whole_range:
        return t_why_beyond_range(true);
    default:
        return "";
    }
}
