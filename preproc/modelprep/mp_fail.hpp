// The end of a failed run: one line on standard error, "modelprep: Error.
// ..." naming the file (and the line of a text input), then exit status 1.
#pragma once

#include <cstdio>

class MtScan;

// "Error. <message> in <file>." (file nullptr: the command line).
[[noreturn]] void mp_fail(const char* file, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// "Error. <what> at <file>, line <n>." for a text input; a line
// "<program>: <then>." follows it where then is given.
[[noreturn]] void mp_fail_at(const char* file, const MtScan& in, const char* what,
                             const char* then = nullptr);
// The same at a line the reader has passed.
[[noreturn]] void mp_fail_at_line(const char* file, long line, const char* what,
                                  const char* then = nullptr);
// "<program>: Warning. <message>." on standard error (modelprep keeps no
// log): the outputs are written but not to be trusted, and the run ends
// with exit status 2.
void mp_warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// "<program>: <kind>. <message>." on standard error, the status unchanged
// (kind "Note"), or a line that goes on from the one before (kind nullptr).
void mp_say(const char* kind, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A note kept for the end of a complete run ("Note. <message>.").
struct mp_model;
void mp_note(mp_model& m, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A computed or binary value that is not finite ends the run.
void mp_check_finite(double v, const char* file, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// Opens an input; failing that, "Error. Can't open <file>." ends the run.
FILE* mp_open_input(const char* file, const char* mode);
// Opens an output of the run as a result (an earlier file of the name
// removed first, this one removed again by a fatal end); failing that,
// "Error. Can't open <file> (<the system's reason>)." ends the run.
FILE* mp_open_output(const char* file, const char* mode);

// A text input read by its scanned forms; a read that does not fit its
// form ends the run with the file and line.
struct MpText {
    MtScan& in;
    const char* file;
    bool bare_exponent = false;   // the mesh text's three-digit exponent form
    // The line that follows every later failure where it has no line of its
    // own: a cause found before the read that fails.
    const char* hint = nullptr;

    int i(const char* what);
    double r(const char* what);
    void comma(const char* what);
    // A field's domain, checked where the field is read: a value outside
    // ends the run naming the value and the bound, e.g. "emissivity 80
    // above 1 at Ana.csv, line 15.".
    void at_least(const char* what, double v, double lo);    // "below lo"
    void at_most(const char* what, double v, double hi);     // "above hi"
    void above(const char* what, double v, double lo, const char* where = nullptr);   // "not above lo <where>"
    void within(const char* what, long long v, long long lo, long long hi);   // "outside lo to hi"
    [[noreturn]] void fail(const char* what, const char* then = nullptr)
    {
        mp_fail_at(file, in, what, then ? then : hint);
    }
};
