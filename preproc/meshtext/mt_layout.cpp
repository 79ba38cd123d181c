/*
 * Builds the messages for a mesh text whose numbering or counts do not fit its lines, and
 * recognises the "-1" line that closes a section.
 */
#include "mt_layout.hpp"

std::string mt_number_off(const char* kind, long long number, long long position)
{
    return std::string(kind) + " number " + std::to_string(number) + " is not its position " +
           std::to_string(position) + " in the list: number the lines 1, 2, 3, ... in order";
}

namespace {

// "1 node line", "2 node lines".
std::string lines_of(const char* kind, long long n)
{
    return std::to_string(n) + " " + kind + (n == 1 ? " line" : " lines");
}

} // namespace

std::string mt_count_above(const char* kind, long long count, long long lines)
{
    return "the section end \"-1\" after " + lines_of(kind, lines) + ": the " + kind +
           " count " + std::to_string(count) + " of line 4 is not their number";
}

std::string mt_count_below(const char* kind, long long count)
{
    return "\"-1\" expected after the " + lines_of(kind, count) + ": the " + kind + " count " +
           std::to_string(count) + " of line 4 is not their number";
}

bool mt_is_section_end(const std::string& line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::size_t last = line.find_last_not_of(" \t\r");
    // A blank line gives npos and is refused before compare, which would throw at that position. "
    // -1" passes, also with a CR after it; "-1,0" does not.
    return first != std::string::npos && line.compare(first, last - first + 1, "-1") == 0;
}
