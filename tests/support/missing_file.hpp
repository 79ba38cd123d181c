// How a run says an input is missing: "Can't open <file>." and, for a file
// a program of the suite writes, the writer on the line after it.
#pragma once

#include <string>

#include "writer_of.hpp"

namespace selka_test {

// The log's lines: "<indent>Error. Can't open <file>.\n" and the writer's
// line at the same indent.
inline std::string cant_open_log(const std::string& file, const std::string& indent = "  ")
{
    const std::string hint = t_writer_hint(file.c_str());
    return indent + "Error. Can't open " + file + ".\n" +
           (hint.empty() ? "" : indent + hint + ".\n");
}

// The same as the one line on standard error holds it, after "Error. ":
// "Can't open <file>. <writer>."
inline std::string cant_open_line(const std::string& file)
{
    const std::string hint = t_writer_hint(file.c_str());
    return "Can't open " + file + "." + (hint.empty() ? "" : " " + hint + ".");
}

} // namespace selka_test
