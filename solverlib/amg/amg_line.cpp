// Free-layout log lines of the multigrid routines.
#include "amg_line.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orx_log.hpp"

// Collects a log line in a fixed buffer: it starts with a blank, text and num append through put
// and return the object for chaining, and log sends the result. The capacity stays below the
// buffer size to leave room for the terminator; characters beyond it are dropped silently.
amg_free_line::amg_free_line(std::size_t cap)
    : cap_(cap < sizeof buf_ ? cap : sizeof buf_ - 1)
{
    buf_[0] = '\0';
    put(" ");
}

void amg_free_line::put(const char* s)
{
    while (*s != '\0' && len_ < cap_)
        buf_[len_++] = *s++;
    buf_[len_] = '\0';
}

amg_free_line& amg_free_line::text(const char* s)
{
    put(s);
    return *this;
}

amg_free_line& amg_free_line::num(int v)
{
    char f[32];
    std::snprintf(f, sizeof f, "%12d", v);
    put(f);
    return *this;
}

amg_free_line& amg_free_line::num(double v)
{
    char f[40];
    std::snprintf(f, sizeof f, "%25.16E", v);
    put(f);
    return *this;
}

amg_free_line& amg_free_line::num(float v)
{
    char f[32];
    std::snprintf(f, sizeof f, "%16.7E", static_cast<double>(v));
    put(f);
    return *this;
}

void amg_free_line::log() const
{
    orx_dbg(buf_, static_cast<int>(len_));
}

void amg_format_line(const char* format, ...)
{
    char text[128];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // The length is measured on the stored text because vsnprintf returns the untruncated length,
    // which can exceed the 127 characters kept.
    orx_dbg(text, static_cast<int>(std::strlen(text)));
}

double amg_log10(double v)
{
    // A zero of either sign would give minus infinity, so it maps to -300; a negative v still
    // gives NaN.
    return v == 0.0 ? -300.0 : std::log10(v);
}
