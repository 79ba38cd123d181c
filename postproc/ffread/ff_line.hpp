// One control line of the free-format reader: exactly 80 columns, blank
// padded, and the field spans cut from it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

constexpr int ff_cols = 80;

// Column c (1-based) is text[c - 1]. spill: the record went on past column
// 80 with something other than blanks and tabs, which the line cannot hold:
// a field cut there would read as another number.
struct ff_line {
    std::array<char, ff_cols> text{};
    bool spill = false;
};

// Blanks and tabs separate fields alike.
inline bool ff_is_blank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// Reads the next record of fp into line: the characters before the newline
// (a CR right before it is not part of the line, nor a byte-order mark
// before the file's first record), the first 80 kept, blanks
// after a shorter record, spill set by what came after column 80. A last
// record without a newline still counts. Returns false at end of file
// (line left unchanged).
bool ff_read_line(FILE* fp, ff_line& line);

// A line made from text as a record of its own (for built lines and tests).
ff_line ff_make_line(const char* text);

// The line's 80 columns without their trailing blanks.
std::string ff_line_text(const ff_line& line);

// Field spans: first and last column of each field, 0 and 0 for an empty
// field. 80 entries always suffice.
struct ff_spans {
    int count = 0;
    std::array<std::int32_t, ff_cols> first{};
    std::array<std::int32_t, ff_cols> last{};
};

// Cuts a line into fields separated by blanks, tabs and commas; consecutive
// commas stand for empty fields, k of them for k - 1 (see gettok.cpp).
ff_spans gettok(const ff_line& line);

// Field k (1-based) of the spans as it stands in the line ("" when empty
// or beyond the count).
std::string ff_field_text(const ff_line& line, const ff_spans& s, int k);
// The spans as 0-based first and last characters, (-1, -1) for an empty
// field.
std::vector<std::pair<int, int>> ff_span_pairs(const ff_spans& s);
