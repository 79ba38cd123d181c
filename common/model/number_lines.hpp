// The numbers a text list gives and the lines they stand on, for the check
// that no number stands twice: a second record of one node or element
// would otherwise replace or double the first without a word.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class t_number_lines {
public:
    // Number `number` stands on line `line` (1-based) of the text, or at
    // a place that line_of of check_unique turns into its line.
    void add(int number, long line) { seen_.emplace_back(number, line); }

    // Run once the list has ended: two records of one number end the run
    // with "      Error. <what> no. <n> is given twice: lines <a> and <b> of
    // <file>." (the first two lines of the smallest such number).
    void check_unique(const char* what, const char* file, FILE* log,
                      const std::function<long(long)>& line_of = nullptr);

private:
    std::vector<std::pair<int, long>> seen_;
};

// The same check made as each number is read, for a list whose count may run
// out before its end (a block copied to edit it is named whatever the
// limit).
class t_number_once {
public:
    // Number `number` stands on line `line` of `file`; a number taken
    // before ends the run with the message of check_unique.
    void take(int number, long line, const char* what, const char* file, FILE* log);

private:
    // As many entries as blocks read: a limit of 10^9 costs nothing.
    std::map<int, long> first_line_;
};

// "      Error. <what> no. <n> is given twice: lines <a> and <b> of <file>."
[[noreturn]] void t_fail_given_twice(const char* what, int number, long a, long b,
                                     const char* file, FILE* log);
