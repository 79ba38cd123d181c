// A value of a hand-written input outside its field's domain, or legal but
// almost surely a slip. The refusal names the value and the domain in the
// log, then the line echo, so that the fatal end's line on standard error
// names the file and the line; a note or warning is one line on standard
// error that names them itself.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "fatal.hpp"
#include "param_line.hpp"
#include "warning.hpp"

namespace pw_domain_detail {

inline std::string vformat(const char* fmt, va_list ap)
{
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    return text;
}

} // namespace pw_domain_detail

// "      Error. <what>" in the log (not null), the line echo and the fatal
// end.
[[noreturn]] inline void pw_stop_domain(const char* line, FILE* log, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] inline void pw_stop_domain(const char* line, FILE* log, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string what = pw_domain_detail::vformat(fmt, ap);
    va_end(ap);
    std::fprintf(log, "      Error. %s\n", what.c_str());
    t_stop_at_line(line, log);
}

// "<program>: Note. <what> at <file>, line <line>." on standard error; the
// exit status stays.
inline void pw_note_at(const char* file, long line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
inline void pw_note_at(const char* file, long line, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string what = pw_domain_detail::vformat(fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "%s: Note. %s at %s, line %ld.\n", program_invocation_short_name,
                 what.c_str(), file, line);
}

// "      Warning. <what> at <file>, line <line>." in the log and on standard
// error (t_warn_untrusted; log not null): the run ends with status 2.
inline void pw_warn_at(FILE* log, const char* file, long line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
inline void pw_warn_at(FILE* log, const char* file, long line, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string what = pw_domain_detail::vformat(fmt, ap);
    va_end(ap);
    t_warn_untrusted(log, "      Warning. %s at %s, line %ld.\n", what.c_str(), file, line);
}
