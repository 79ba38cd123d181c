// Parameter-line reader: every text input of the suite is read through it.
//
// A line (at most 100 characters and its newline; a CR directly before the
// newline belongs to the line end; a byte-order mark before the file's first
// line is no part of it) is split into at most 10 blank-separated
// fields. Field k occupies columns is[k] .. ie[k]-1 of the line buffer.
// Every violation logs its message and the offending line and ends the run;
// a file saved as UTF-16 or UTF-32 (or holding NUL bytes) is named as such
// with how to save it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "domain_text.hpp"

inline constexpr int t_param_line_len = 101;   // buffer size, newline included

// The log line after "EOF found in data line." when the file ends inside a
// line that holds text: the line has no line end.
inline constexpr const char* t_unended_line_hint =
    "             the file ends inside the line, before its line end: a line without one is "
    "taken for a line cut short (end a whole last line with a newline).\n";
inline constexpr int t_param_max_fields = 10;
inline constexpr int t_param_int_width = 9;
inline constexpr int t_param_dbl_width = 17;

// Reads the next line of `in` into line[0..100] and returns the number of
// fields (0 to 10). is, ie: output, size 10.
int t_rd_param_line(char* line, int* is, int* ie, FILE* in, FILE* log);

// Field ip (1-based) of the line as an int32 within [lo, hi]. A field that
// is too long, no integer or outside the bounds logs the reader's own error
// line and the line echo, then the one form of a refused field
// (domain_text.hpp) as a line of its own: "field <ip>" with the text as it
// stood, why, the file and the line; that form is the line on standard
// error.
int t_get_param_int(const char* line, const int* is, const int* ie, int ip,
                    int naprm, int lo, int hi, FILE* log);

// Field ip (1-based) of the line as a double within [lo, hi], refused as
// above.
double t_get_param_dbl(const char* line, const int* is, const int* ie, int ip,
                       int naprm, double lo, double hi, FILE* log);

// The same for a field the reader knows by name: the one form names it
// and its unit ("B-H iteration limit itmax_bh "-40" below 0 at
// bh-cntl-data.txt, line 1.").
int t_get_param_int_in(const char* line, const int* is, const int* ie, int ip, int naprm,
                       int lo, int hi, const t_field_name& field, FILE* log);
double t_get_param_dbl_in(const char* line, const int* is, const int* ie, int ip,
                          int naprm, double lo, double hi, const t_field_name& field, FILE* log);

// Stops the run on field ip of the line: `error` (the log's error line, its
// newline included) and the line echo in the log, then "             " and
// the one form "<field> (<unit>) "<text>" <why> at <file>, line <n>.",
// which is also the line on standard error.
[[noreturn]] void t_stop_param_field(const char* line, const int* is, const int* ie, int ip,
                                     const t_field_name& field, std::string_view why,
                                     const char* error, FILE* log);

// A field outside a domain that is no closed range (a time step above 0),
// or one the bounds alone do not say: the reader's "integer parameter over
// the limit" (integer) or "double parameter over the limit" line, then as
// t_stop_param_field.
[[noreturn]] void t_stop_param_domain(const char* line, const int* is, const int* ie, int ip,
                                      const t_field_name& field, std::string_view why,
                                      bool integer, FILE* log);

// Echoes the line after "             at line : " and ends the run.
[[noreturn]] void t_stop_at_line(const char* line, FILE* log);

// "      Error. no. of parameters is illegal." and the line echo; a line that
// holds a tab, a semicolon or a comma says that fields are separated by
// blanks only.
[[noreturn]] void t_stop_param_count(const char* line, FILE* log);

// One line with its field table, for readers that keep them together.
struct t_param_line {
    char line[t_param_line_len];
    int is[t_param_max_fields];
    int ie[t_param_max_fields];
    int naprm = 0;

    // Reads the next line; returns the field count.
    int read(FILE* in, FILE* log)
    {
        naprm = t_rd_param_line(line, is, ie, in, log);
        return naprm;
    }
    // Reads the next line and requires exactly `count` fields.
    void read_count(FILE* in, FILE* log, int count)
    {
        if (read(in, log) != count)
            t_stop_param_count(line, log);
    }
    int get_int(int ip, int lo, int hi, FILE* log) const
    {
        return t_get_param_int(line, is, ie, ip, naprm, lo, hi, log);
    }
    double get_dbl(int ip, double lo, double hi, FILE* log) const
    {
        return t_get_param_dbl(line, is, ie, ip, naprm, lo, hi, log);
    }
    int get_int_in(int ip, int lo, int hi, const t_field_name& field, FILE* log) const
    {
        return t_get_param_int_in(line, is, ie, ip, naprm, lo, hi, field, log);
    }
    double get_dbl_in(int ip, double lo, double hi, const t_field_name& field, FILE* log) const
    {
        return t_get_param_dbl_in(line, is, ie, ip, naprm, lo, hi, field, log);
    }
    [[noreturn]] void stop_field(int ip, const t_field_name& field, std::string_view why,
                                 const char* error, FILE* log) const
    {
        t_stop_param_field(line, is, ie, ip, field, why, error, log);
    }
    [[noreturn]] void stop_domain(int ip, const t_field_name& field, std::string_view why,
                                  bool integer, FILE* log) const
    {
        t_stop_param_domain(line, is, ie, ip, field, why, integer, log);
    }
    // Field ip as it stands on the line.
    std::string_view text(int ip) const
    {
        if (ip < 1 || ip > naprm)
            return {};
        return {line + is[ip - 1], static_cast<std::size_t>(ie[ip - 1] - is[ip - 1])};
    }
};
