// The end of a failed run: one line on standard error naming the file (and
// the line of a text input), then exit status 1. Files already written stay.
#pragma once

#include <cstdio>

class MtScan;

[[noreturn]] void mp_fail(const char* file, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));
// The same for a text input, with the line the reader stands on.
[[noreturn]] void mp_fail_at(const char* file, const MtScan& in, const char* what);

// Opens an input or creates an output; failing that, ends the run.
FILE* mp_open(const char* file, const char* mode);
// Closes an output; a write error or a failed close ends the run.
void mp_close(FILE* fp, const char* file);

// A text input read by its scanned forms; a read that does not fit its
// form ends the run with the file and line.
struct MpText {
    MtScan& in;
    const char* file;
    bool bare_exponent = false;   // the mesh text's three-digit exponent form

    int i(const char* what);
    double r(const char* what);
    void comma(const char* what);
    [[noreturn]] void fail(const char* what) { mp_fail_at(file, in, what); }
};
