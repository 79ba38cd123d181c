// A number a list of blocks gives once (a table, a property, a function):
// a block copied to edit it, its number left as it was, would replace the
// first silently. The drivers' readers keep the line each number was given
// at and refuse it a second time, naming both lines.
#pragma once

#include <cstdio>
#include <map>

#include "log_lines.hpp"

class dr_numbered_once {
public:
    // Takes number no given at `line` of `file`; a number given before ends
    // the run with "      Error. <what> no. <no> is given twice: lines <a>
    // and <b> of <file>."
    void take(int no, long line, const char* what, const char* file, FILE* log)
    {
        const auto [at, fresh] = first_line_.emplace(no, line);
        if (!fresh)
            t_fail(log, "      Error. %s no. %d is given twice: lines %ld and %ld of %s.\n", what,
                   no, at->second, line, file);
    }

private:
    // As many entries as blocks read: a limit of 10^9 costs nothing.
    std::map<int, long> first_line_;
};
