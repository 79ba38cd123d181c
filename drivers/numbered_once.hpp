// A number a list of blocks gives once (a table, a property, a function):
// a block copied to edit it, its number left as it was, would replace the
// first silently. The drivers' readers keep the line each number was given
// at and refuse it a second time, naming both lines.
#pragma once

#include <cstdio>
#include <vector>

#include "log_lines.hpp"

class dr_numbered_once {
public:
    // Numbers 1 .. limit.
    explicit dr_numbered_once(int limit) : first_line_(static_cast<std::size_t>(limit) + 1, 0) {}

    // Takes number no given at `line` of `file`; a number given before ends
    // the run with "      Error. <what> <no> is given twice, at lines <a>
    // and <b> of <file>."
    void take(int no, long line, const char* what, const char* file, FILE* log)
    {
        long& first = first_line_[static_cast<std::size_t>(no)];
        if (first != 0)
            t_fail(log, "      Error. %s %d is given twice, at lines %ld and %ld of %s.\n", what,
                   no, first, line, file);
        first = line;
    }

private:
    std::vector<long> first_line_;
};
