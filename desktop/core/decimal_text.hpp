// Record numbers handed between dialogs and the view as decimal strings.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

// The leading decimal integer of text as the platform's conversion reads
// it; 0 when there is none, clamped to the int range.
inline int DecimalTextValue(const std::string& text)
{
    errno = 0;
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}
