/*
 * Reads a scale box's text by skipping leading blanks, accumulating digits up to the first other
 * character, then clamping the result.
 */
#include "scale_box.hpp"

#include <algorithm>
#include <cctype>

int ScaleBoxValue(const std::string& text, bool& rewrite)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // Only the size matters beyond 999, so the digits saturate there.
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), 100000L);
    // Text such as 12abc yields 12 and needs no rewrite.
    rewrite = value <= 0 || value >= 1000;
    if (value <= 0)
        return 1;
    if (value >= 1000)
        return 999;
    return static_cast<int>(value);
}
