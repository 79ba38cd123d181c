#include "model/number_lines.hpp"

#include <algorithm>
#include <cstddef>

#include "log_lines.hpp"

t_number_lines::t_number_lines(FILE* text)
    : text_(text), start_(std::ftell(text)), keep_(start_ < 0)
{
}

void t_number_lines::check_unique(const char* what, const char* file, FILE* log,
                                  const std::function<long(long)>& line_of,
                                  const std::function<void()>& read_again)
{
    // Each number above the one before: none stands twice, no sort.
    if (!rising_) {
        if (!keep_) {
            if (std::fseek(text_, start_, SEEK_SET) != 0)
                t_fail_struct_io(log, file, "r");
            // As many entries as the first reading gave: the list
            // grows by no copy.
            seen_.reserve(static_cast<std::size_t>(count_));
            keep_ = true;
            read_again();
        }
        // Sorted by number, then line: the first pair of equal numbers is
        // the smallest number's first two lines.
        std::sort(seen_.begin(), seen_.end());
        const auto twice = std::adjacent_find(seen_.begin(), seen_.end(),
                                              [](const auto& a, const auto& b) {
                                                  return a.first == b.first;
                                              });
        if (twice != seen_.end()) {
            const long a = line_of ? line_of(twice->second) : twice->second;
            const long b = line_of ? line_of((twice + 1)->second) : (twice + 1)->second;
            t_fail_given_twice(what, twice->first, a, b, file, log);
        }
    }
    seen_.clear();
    seen_.shrink_to_fit();
}

void t_number_once::take(int number, long line, const char* what, const char* file, FILE* log)
{
    const auto [at, fresh] = first_line_.emplace(number, line);
    if (!fresh)
        t_fail_given_twice(what, number, at->second, line, file, log);
}

void t_fail_given_twice(const char* what, int number, long a, long b, const char* file,
                        FILE* log)
{
    t_fail(log, "      Error. %s no. %d is given twice: lines %ld and %ld of %s.\n", what, number,
           a, b, file);
}
