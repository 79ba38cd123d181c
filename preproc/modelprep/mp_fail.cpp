#include "mp_fail.hpp"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "mp_model.hpp"
#include "mt_scan.hpp"
#include "written_files.hpp"

namespace {

std::string vformat(const char* fmt, va_list ap)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, fmt, ap);
    return text;
}

[[noreturn]] void fail_text(const std::string& text)
{
    t_exit_fatal(("Error. " + text).c_str());
}

} // namespace

void mp_fail(const char* file, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string text = vformat(fmt, ap);
    va_end(ap);
    fail_text(file != nullptr ? text + " in " + file + "." : text + ".");
}

namespace {

void vsay(const char* kind, const char* fmt, va_list ap)
{
    const std::string text = vformat(fmt, ap);
    if (kind != nullptr)
        std::fprintf(stderr, "%s: %s. %s.\n", program_invocation_short_name, kind, text.c_str());
    else
        std::fprintf(stderr, "%s: %s.\n", program_invocation_short_name, text.c_str());
}

// The line after a fatal one, written by the fatal end's exit hook (which
// runs once the fatal line is out; by write, as a hook may run in a
// signal's handler).
char then_line[1024];

void print_then_line()
{
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, then_line, std::strlen(then_line));
}

} // namespace

void mp_warn(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsay("Warning", fmt, ap);
    va_end(ap);
}

void mp_say(const char* kind, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsay(kind, fmt, ap);
    va_end(ap);
}

void mp_note(mp_model& m, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    m.notes.push_back(vformat(fmt, ap));
    va_end(ap);
}

void mp_check_finite(double v, const char* file, const char* fmt, ...)
{
    if (std::isfinite(v))
        return;
    va_list ap;
    va_start(ap, fmt);
    std::string what = vformat(fmt, ap);
    va_end(ap);
    fail_text(what + " is not a finite number (" + file + ").");
}

void mp_fail_at(const char* file, const MtScan& in, const char* what, const char* then)
{
    mp_fail_at_line(file, in.line(), what, then);
}

void mp_fail_at_line(const char* file, long line, const char* what, const char* then)
{
    if (then != nullptr) {
        std::snprintf(then_line, sizeof then_line, "%s: %s.\n", program_invocation_short_name,
                      then);
        t_fatal_on_exit(print_then_line);
    }
    t_exit_fatal_at_line(what, file, line);
}

FILE* mp_open_input(const char* file, const char* mode)
{
    return t_open_or_fail(file, mode, nullptr);
}

FILE* mp_open_output(const char* file, const char* mode)
{
    t_remove_stale(file);
    FILE* fp = t_fopen_file(file, mode);
    // A read-only folder and a directory in the file's place read alike
    // without the reason.
    if (fp == nullptr)
        mp_fail(nullptr, "Can't open %s (%s)", file, std::strerror(errno));
    t_watch_result(fp, file);
    return fp;
}

int MpText::i(const char* what)
{
    int v = 0;
    if (!in.int_value(v))
        fail((std::string(what) + ": an integer expected").c_str());
    return v;
}

double MpText::r(const char* what)
{
    double v = 0.0;
    if (!in.real_value(v, bare_exponent))
        fail((std::string(what) + ": a finite decimal number expected").c_str());
    return v;
}

namespace {

// "<what> <v> <relation> <bound>" at the reader's line.
[[noreturn]] void fail_domain(MpText& t, const char* what, double v, const char* relation,
                              double bound, const char* where = nullptr)
{
    char text[512];
    std::snprintf(text, sizeof text, "%s %.10g %s %.10g%s%s", what, v, relation, bound,
                  where != nullptr ? " " : "", where != nullptr ? where : "");
    t.fail(text);
}

} // namespace

void MpText::at_least(const char* what, double v, double lo)
{
    if (!(v >= lo))
        fail_domain(*this, what, v, "below", lo);
}

void MpText::at_most(const char* what, double v, double hi)
{
    if (!(v <= hi))
        fail_domain(*this, what, v, "above", hi);
}

void MpText::above(const char* what, double v, double lo, const char* where)
{
    if (!(v > lo))
        fail_domain(*this, what, v, "not above", lo, where);
}

void MpText::within(const char* what, long long v, long long lo, long long hi)
{
    if (v < lo || v > hi) {
        char text[512];
        std::snprintf(text, sizeof text, "%s %lld outside %lld to %lld", what, v, lo, hi);
        fail(text);
    }
}

void MpText::comma(const char* what)
{
    if (!in.literal(','))
        fail((std::string(what) + ": a comma expected").c_str());
}
