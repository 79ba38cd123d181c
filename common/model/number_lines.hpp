// The numbers a text list gives and the lines they stand on, for the check
// that no number stands twice: a second record of one node or element
// would otherwise replace or double the first without a word.
#pragma once

#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class t_number_lines {
public:
    // Every entry is kept and sorted at the end: for short lists (local
    // systems, properties).
    t_number_lines() = default;

    // The numbers of a long list read from `text`, which lists them rising
    // as a rule: only the last number is kept. Where one does not rise over
    // the one before, check_unique reads the list again from where `text`
    // stands now and sorts its entries then. A text that cannot be read
    // again (a pipe) keeps every entry.
    explicit t_number_lines(FILE* text);

    // Number `number` stands on line `line` (1-based) of the text, or at
    // a place that line_of of check_unique turns into its line.
    void add(int number, long line)
    {
        if (number <= last_)
            rising_ = false;
        last_ = number;
        ++count_;
        if (keep_)
            seen_.emplace_back(number, line);
    }

    // True where add takes the line of every number (the short lists, a
    // pipe, the second reading): a caller whose line costs a call may leave
    // it out (0) otherwise.
    bool keeps_lines() const { return keep_; }

    // Run once the list has ended: two records of one number end the run
    // with "      Error. <what> no. <n> is given twice: lines <a> and <b> of
    // <file>." (the first two lines of the smallest such number). A list
    // of a text that keeps only its last number and did not rise is read
    // again by read_again, from the place the text stood at construction:
    // it calls add for every entry once more (the records written before
    // are not written again).
    void check_unique(const char* what, const char* file, FILE* log,
                      const std::function<long(long)>& line_of = nullptr,
                      const std::function<void()>& read_again = nullptr);

private:
    FILE* text_ = nullptr;
    long start_ = -1;   // the offset of the list in text_
    bool keep_ = true;
    bool rising_ = true;
    int last_ = INT_MIN;
    long count_ = 0;   // the entries added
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
