#include "mp_fail.hpp"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "mt_scan.hpp"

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
// runs once the fatal line is out).
char then_line[1024];

void print_then_line() { std::fputs(then_line, stderr); }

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
    if (then != nullptr) {
        std::snprintf(then_line, sizeof then_line, "%s: %s.\n", program_invocation_short_name,
                      then);
        t_fatal_on_exit(print_then_line);
    }
    t_exit_fatal_at_line(what, file, in.line());
}

FILE* mp_open_input(const char* file, const char* mode)
{
    return t_open_or_fail(file, mode, nullptr);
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

void MpText::comma(const char* what)
{
    if (!in.literal(','))
        fail((std::string(what) + ": a comma expected").c_str());
}
