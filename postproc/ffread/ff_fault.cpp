#include <cstdio>
#include <iterator>

#include "ff_reader.hpp"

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
