#include "mp_fail.hpp"

#include <cstdarg>

#include "fatal.hpp"
#include "mt_scan.hpp"

void mp_fail(const char* file, const char* fmt, ...)
{
    std::fprintf(stderr, "modelprep: %s: ", file);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    t_exit_fatal();
}

void mp_fail_at(const char* file, const MtScan& in, const char* what)
{
    mp_fail(file, "line %ld: %s", in.line(), what);
}

FILE* mp_open(const char* file, const char* mode)
{
    FILE* fp = std::fopen(file, mode);
    if (fp == nullptr)
        mp_fail(file, "cannot %s", mode[0] == 'r' ? "open" : "create");
    return fp;
}

void mp_close(FILE* fp, const char* file)
{
    bool bad = std::ferror(fp) != 0;
    if (std::fclose(fp) != 0 || bad)
        mp_fail(file, "write failed");
}

int MpText::i(const char* what)
{
    int v = 0;
    if (!in.int_value(v))
        mp_fail(file, "line %ld: %s: an integer expected", in.line(), what);
    return v;
}

double MpText::r(const char* what)
{
    double v = 0.0;
    if (!in.real_value(v, bare_exponent))
        mp_fail(file, "line %ld: %s: a number expected", in.line(), what);
    return v;
}

void MpText::comma(const char* what)
{
    if (!in.literal(','))
        mp_fail(file, "line %ld: %s: a comma expected", in.line(), what);
}
