// A value of a hand-written input outside its field's domain, or legal but
// almost surely a slip, in the one form of every reader of the suite
// (common/domain_text.hpp): the field and its unit, the text as it stood,
// why, the file and the line,
//
//   mode "3" outside 0 to 2 at pw-cntl-data.txt, line 1
//
// A refusal writes it to the log with the line echo and makes it the line
// on standard error; where the reader's own lines are the log's word for
// word ("      Error. integer parameter over the limit. ip = 2 " and the
// "at line :" echo), they stay, and the form follows them. A note or a
// warning is the form on standard error (and a warning in the log).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "domain_text.hpp"
#include "param_line.hpp"

// "<field> (<unit>) "<text>" <why> at <file>, line <line>" (no period).
std::string pw_form(const t_field_name& field, std::string_view text, std::string_view why,
                    const char* file, long line);

// The refusal of a field: in the log (nullptr: a program without one) the
// reader's line "      Error. <reader_line>" when given, else "      Error.
// <form>.", then the echo of `echo` (a parameter line up to its line end)
// after "             at line : " when given, then after a reader's line
// "             <form>."; standard error gets "Error. <form>.".
[[noreturn]] void pw_stop_form(FILE* log, const std::string& form, const char* echo = nullptr,
                               const char* reader_line = nullptr);

// "<program>: Note. <form>." on standard error; the exit status stays.
void pw_note_form(const std::string& form);
// "      Warning. <form>." in the log and on standard error: the run ends
// with status 2.
void pw_warn_form(FILE* log, const std::string& form);

// "<program>: Note. <what> at <file>, line <line>." on standard error, for
// a note on a line rather than one of its fields; the exit status stays.
void pw_note_at(const char* file, long line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// "<program>: Note. <what>." on standard error, for a note that concerns
// no one line; the exit status stays.
void pw_note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The next line with exactly `count` blank-separated fields, as
// t_param_line::read_count; the error of a line of another count names
// the tab, semicolon or comma that stands between its fields.
void pw_read_fields(t_param_line& p, FILE* in, FILE* log, int count);

// One blank-separated line of a text input, with its file and its number,
// whose fields are read into their domains: a field too wide, no number or
// outside [lo, hi] stops the run with the parameter reader's own line in
// the log ("no. of character per a parameter too large", "illegal
// integer parameter", "integer parameter over the limit", the double's
// likewise, each with "ip = <field>") and the field in the one form after
// the echo and on standard error. Only a decimal number as a whole is one:
// "12-3" or "1.5+3" is none.
struct pw_text_line {
    pw_text_line(FILE* in, const char* file, FILE* log) : in(in), file(file), log(log) {}

    // The next line, exactly count fields (pw_read_fields).
    void read(int count);
    // Field ip (1-based) as it stood.
    std::string field(int ip) const;
    int get_int(int ip, int lo, int hi, const t_field_name& f) const;
    double get_dbl(int ip, double lo, double hi, const t_field_name& f) const;
    // The one form of field ip at this line.
    std::string form(int ip, const t_field_name& f, std::string_view why) const;
    // A refusal of field ip that the reader has no line of its own for.
    [[noreturn]] void stop(int ip, const t_field_name& f, std::string_view why) const;
    // A Note of field ip in the one form, with what follows after a colon.
    void note(int ip, const t_field_name& f, std::string_view why,
              std::string_view then = {}) const;
    // The line without its line end.
    std::string text() const;

    // The parameter reader's refusal of field ip: its own line (a printf
    // form of ip), then the field in the one form.
    [[noreturn]] void refuse(int ip, const char* reader_form, const t_field_name& f,
                             std::string_view why) const;
    // Field ip without the tabs around it, refused unless it is a number of
    // its kind as a whole that fits the reader's field width.
    std::string number_text(int ip, bool integer, const t_field_name& f) const;

    t_param_line p;
    FILE* in;
    const char* file;
    FILE* log;
    long number = 0;   // the line last read, from 1
};

// The 1-based number of the first line after line `line` (the last read)
// that holds more than blanks, tabs and a line end, or 0 when none does:
// text a reader of a fixed number of lines would pass over unseen.
long pw_text_after(FILE* in, long line);

// A text input with no byte at all: the line reader would stop at "EOF
// found in data line" and echo a line of blanks, naming nothing.
void pw_stop_if_empty(FILE* in, const char* file, const char* due, FILE* log);
