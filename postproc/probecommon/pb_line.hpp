// Text line reader of the probe tools: one line of at most 6000 characters,
// at most 500 fields separated by runs of blanks, tabs and commas.
#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain_text.hpp"

// Thrown after an error message has been logged; the program ends with 1.
// error, when given, is the line on standard error ("Error. <field>
// "<text>" <why> at <file>, line <n>."); else the fatal end takes the
// log's error.
struct PbStop : std::runtime_error {
    PbStop() : std::runtime_error("probe tool stopped") {}
    explicit PbStop(std::string error)
        : std::runtime_error("probe tool stopped"), error(std::move(error)) {}
    std::string error;
};

inline constexpr int pb_line_limit = 6000;
inline constexpr int pb_field_limit = 500;

struct PbLine {
    std::string buf;                          // current line, line end dropped
    std::vector<std::pair<int, int>> fields;  // 0-based start, end (inclusive)
    int naprm = 0;
    FILE* src = nullptr;   // the file the line came from, for the error's file and line
    bool at_eof = false;   // the file ended where the line was due
    const char* file = nullptr;   // its name in a refusal of a field (the path given)
    long number = 0;              // the line's number in it, from 1
};

// Reads the next line of fp (a byte-order mark before the file's first line
// is no part of it); returns its field count (0 for a "#" line).
int rd_line(FILE* fp, PbLine& ln, FILE* log);
// Field ip (1-based) as a double within [lo, hi], and as an int of at
// least lo and at most 1000000000. A field that is no number, too wide or
// out of range logs the reader's line ("      Error. illegal double
// parameter. ip = 2 " and its kin) and the line echo, then the field in the
// one form of a refused field (common/domain_text.hpp), `x (m) "0;025" is
// no number: ... at Model.pin, line 1.`, which is the line on standard
// error. f names the field (no name: "field <ip>").
// A number is taken only as a decimal number as a whole ("0.0425e",
// "0.0425-1" and "12-3" are none); with bare_exponent the mesh text's real
// with a three-digit exponent in the place of the letter E ("1.234560+100")
// as well.
double get_param_dbl(const PbLine& ln, int ip, double lo, double hi, FILE* log,
                     const t_field_name& f = {nullptr}, bool bare_exponent = false);
int get_param_int(const PbLine& ln, int ip, int lo, FILE* log,
                  const t_field_name& f = {nullptr});
// Reads two-line records until a number line with -1: a number line
// (number 1..limit, above the one before and known, at most limit records,
// else the line "  Error. in rd_pst ... <what>-format is illegal." and
// the number in the one form: beyond the mesh's (mesh: its file), the file
// belongs to another model; not above the one before, a record twice or a
// value line lost) and a value line handed to values. The end of the file
// is an error. With `needed`, a number it holds that the records pass
// over (a record lost) is "   Error. in rd_pst ... no record of <what>
// <n>.", at the line where the records went past it.
void pb_rd_records(FILE* fp, PbLine& ln, int limit, const char* what, FILE* log,
                   const std::function<bool(int number)>& known,
                   const std::function<void(int number)>& values,
                   const std::function<bool(int number)>& needed = nullptr,
                   const char* mesh = nullptr);
// Writes the current line after "at line : " and throws PbStop; the fatal
// end then names the line's file and line number.
[[noreturn]] void stop_at_line(const PbLine& ln, FILE* log);
// The refusal of field ip of the line in the one form: in the log the
// reader's line (when given, e.g. "      Error. in rd_pst ... node-format is
// illegal. \n"), the line echo and the form; the form on standard error.
[[noreturn]] void pb_stop_field(const PbLine& ln, int ip, const t_field_name& f,
                                const std::string& why, FILE* log,
                                const char* reader = nullptr);
// The refusal of the line in words of its own: the reader's line, the
// echo, "             <what>." in the log, "Error. <what>." on standard
// error (what names the file and line itself).
[[noreturn]] void pb_stop_line(const PbLine& ln, const char* reader, const std::string& what,
                               FILE* log);
// The fields of a point line: point number, x (m), y (m).
inline const t_field_name pb_point_fields[3] = {{"point number"}, {"x", "m"}, {"y", "m"}};

// A line whose fields are separated by blanks or tabs and that holds a
// decimal comma ("1 0,025 0,01", which the comma rule would read as other
// numbers) is refused, the field named by names[k] (n of them; beyond:
// "field <k>").
void pb_refuse_split_comma(const PbLine& ln, const t_field_name* names, int n, FILE* log);
// A decimal comma in a line of values separated by blanks, or by commas
// and blanks (", " as the suite and the recipes write the post files), or
// in the one value of a record ("0,5"):
// "-1,04805E-03,  1.33177E-05" reads as -1 and 0.004805, so the line holds
// more values than the record's `due`, and every value after it is its
// neighbour's. spans: the line's values, 0-based first and last character.
// Returns the index (below due) of the value a comma between two digits
// joins to the next, -1 when the line holds no more than due values or no
// such comma.
int pb_joined_value(std::string_view line, const std::vector<std::pair<int, int>>& spans,
                    int due);
// Value k so joined in the one form: `Bx (T) "-1,04805E-03" is no number: a
// decimal comma (the decimal mark is a point, -1.04805E-03; ...) at
// Model.pst, line 1205`.
std::string pb_joined_form(std::string_view line, const std::vector<std::pair<int, int>>& spans,
                           int k, const t_field_name& f, const char* file, long number);
// The value line's refusal for such a comma (pb_stop_line), f(k) naming
// value k.
void pb_refuse_joined(const PbLine& ln, int due, const std::function<t_field_name(int k)>& f,
                      FILE* log);
// Stops (PbStop) when the file at path, named label, is saved in an
// encoding the readers do not take (UTF-16, UTF-32, NUL bytes):
// "      Error. <label> is saved as ...: save it as UTF-8 (...)." in the log
// and on standard error.
void pb_refuse_encoding(const char* path, const char* label, FILE* log);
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
// Writes "      Error. <what>" and "             <form>." (shown as
// pb_put_visible does) to the log and throws PbStop with "Error. <form>."
// for standard error: what is the reader's own message, form the field in
// the one form of a refused field.
[[noreturn]] void pb_fail_form(FILE* log, const std::string& what, const std::string& form);
