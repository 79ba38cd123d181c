// What a text input's own form tells of a line a reader refuses: the
// encoding the file was saved in, and the slips of a spreadsheet that saves
// with a comma as its decimal mark (a semicolon between the fields, "0,025"
// for 0.025). Every text reader of post-processing asks it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The encoding of the file at path when it is none the readers take
// (t_text_encoding of its first bytes: UTF-16, UTF-32, NUL bytes); nullptr
// for a file they take, one that cannot be read (its opening says so) or
// one that is no regular file (a pipe, a device).
const char* pw_file_encoding(const char* path);

// The sentence of such a file, "<file> is saved as <encoding>: save it as
// UTF-8 (...)" (t_encoding_text), or "" when the readers take the file.
std::string pw_encoding_refusal(const char* path, const char* file);

// "      Error. <the sentence>." in the log (nullptr: a program without one)
// and the fatal end, when the file at path (named file) is so saved.
void pw_refuse_encoding(const char* path, const char* file, FILE* log);

// A text input the run cannot do without, opened for reading
// (t_open_or_fail) once its encoding is one the readers take.
FILE* pw_open_text(const char* name, FILE* log);

// A decimal number as a whole, the only form the readers take: a sign and
// digits; a sign, digits with a point (one digit at least) and an exponent
// e or E with digits. No hex, "nan", "inf", "12-3" or "1.5+3".
bool pw_decimal_integer(std::string_view t);
bool pw_decimal_real(std::string_view t);

// How a file's fields are separated, for the sentences that say how to
// write it.
enum class pw_separators { blanks, blanks_tabs_commas };

// Why a field is no number, seen in its whole line where a spreadsheet of
// a comma locale wrote it: a semicolon between the fields and a decimal
// comma. "a semicolon as the field separator and a decimal comma (<file>
// takes blanks, tabs or commas between fields and a point as the decimal
// mark)", or "" when the line shows neither.
std::string pw_semicolon_cause(std::string_view line, const char* file, pw_separators seps);

// t_why_no_number(text, integer), or for a text with a semicolon the
// semicolon cause where its line shows it.
std::string pw_why_no_number(std::string_view text, bool integer, std::string_view line,
                             const char* file, pw_separators seps);

// The fields of a line separated by any run of the characters of seps,
// each as its 0-based first and last character.
std::vector<std::pair<int, int>> pw_field_spans(std::string_view line, std::string_view seps);

// A decimal comma that a reader splitting fields at commas takes for a
// separator: in a line whose fields are separated by blanks or tabs, a
// field of digits (a sign allowed) and the next field of digits joined by
// one comma ("0,025", read as 0 and 25). spans: the reader's fields, 0-based
// first and last character, empty fields (-1, -1) allowed. Returns the
// index of the first of the two fields, -1 when there is none; with
// zero_fraction false, a fraction of zeros ("2,0", the same number either
// way) is no such comma.
int pw_split_comma(std::string_view line, const std::vector<std::pair<int, int>>& spans,
                   bool zero_fraction = true);
