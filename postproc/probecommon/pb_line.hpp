// Text line reader of the probe tools: one line of at most 6000 characters,
// at most 500 fields separated by runs of blanks, tabs and commas.
#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Thrown after an error message has been logged; the program ends with 1.
struct PbStop : std::runtime_error {
    PbStop() : std::runtime_error("probe tool stopped") {}
};

inline constexpr int pb_line_limit = 6000;
inline constexpr int pb_field_limit = 500;

struct PbLine {
    std::string buf;                          // current line, line end dropped
    std::vector<std::pair<int, int>> fields;  // 0-based start, end (inclusive)
    int naprm = 0;
    FILE* src = nullptr;   // the file the line came from, for the error's file and line
    bool at_eof = false;   // the file ended where the line was due
};

// Reads the next line of fp (a byte-order mark before the file's first line
// is no part of it); returns its field count (0 for a "#" line).
int rd_line(FILE* fp, PbLine& ln, FILE* log);
// Field ip (1-based) as a double within [lo, hi].
double get_param_dbl(const PbLine& ln, int ip, double lo, double hi, FILE* log);
// Field ip as an int of at least lo and at most 1000000000.
int get_param_int(const PbLine& ln, int ip, int lo, FILE* log);
// Reads two-line records until a number line with -1: a number line
// (number 1..limit, above the one before and known, at most limit records,
// else the line "  Error. in rd_pst ... <what>-format is illegal.") and a
// value line handed to values. The end of the file is an error. With
// `needed`, a number it holds that the records pass over (a record lost)
// is "   Error. in rd_pst ... no record of <what> <n>.", at the line where
// the records went past it.
void pb_rd_records(FILE* fp, PbLine& ln, int limit, const char* what, FILE* log,
                   const std::function<bool(int number)>& known,
                   const std::function<void(int number)>& values,
                   const std::function<bool(int number)>& needed = nullptr);
// Writes the current line after "at line : " and throws PbStop; the fatal
// end then names the line's file and line number.
[[noreturn]] void stop_at_line(const PbLine& ln, FILE* log);
// The text with what a terminal does not show visibly given by its code:
// control bytes and bytes of no UTF-8 character as "\xHH", invisible
// characters (a byte-order mark, a no-break space) as "<U+XXXX>"; tabs
// stay. bom (when given) is set when a byte-order mark was among them.
std::string pb_visible(const std::string& text, bool* bom = nullptr);
// Writes the text so shown and its line end; a byte-order mark in it adds
// the line that says what it is.
void pb_put_visible(FILE* log, const std::string& text);
// Writes "      Error. <what>" (shown as pb_put_visible does) to the log and
// throws PbStop: what quotes an input's text.
[[noreturn]] void pb_fail_error(FILE* log, const std::string& what);
// Writes msg to the log and throws PbStop.
[[noreturn]] void pb_fail(FILE* log, const char* msg);
