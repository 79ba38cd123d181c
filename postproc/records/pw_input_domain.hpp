// A value of a hand-written input outside its field's domain, or legal but
// almost surely a slip. The refusal names the value and the domain in the
// log, then the line echo, so that the fatal end's line on standard error
// names the file and the line; a note or warning is one line on standard
// error that names them itself.
#pragma once

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "fatal.hpp"
#include "log_lines.hpp"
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

// "<program>: Note. <what>." on standard error, for a note that concerns
// no one line; the exit status stays.
inline void pw_note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline void pw_note(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string what = pw_domain_detail::vformat(fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "%s: Note. %s.\n", program_invocation_short_name, what.c_str());
}

// The next line of `file` with exactly `count` blank-separated fields, as
// t_param_line::read_count; a line of another count that holds a comma
// (fields written as a spreadsheet exports them) is first said to be read
// with blanks alone between fields.
inline void pw_read_fields(t_param_line& p, FILE* in, FILE* log, int count, const char* file)
{
    if (p.read(in, log) == count)
        return;
    const char* end = static_cast<const char*>(std::memchr(p.line, '\n', sizeof p.line));
    const std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p.line) : sizeof p.line;
    if (std::memchr(p.line, ',', n) != nullptr)
        std::fprintf(stderr,
                     "%s: Note. the fields of %s are separated by blanks: a comma is no "
                     "separator but part of a field.\n",
                     program_invocation_short_name, file);
    t_stop_param_count(p.line, log);
}

// The 1-based number of the first line after line `line` (the last read)
// that holds more than blanks, tabs and a line end, or 0 when none does:
// text a reader of a fixed number of lines would pass over unseen.
inline long pw_text_after(FILE* in, long line)
{
    long at = line + 1;
    for (int c; (c = std::getc(in)) != EOF;) {
        if (c == '\n')
            ++at;
        else if (c != ' ' && c != '\t' && c != '\r')
            return at;
    }
    return 0;
}

// A text input with no byte at all: the line reader would stop at "EOF
// found in data line" and echo a line of blanks, naming nothing.
inline void pw_stop_if_empty(FILE* in, const char* file, const char* due, FILE* log)
{
    const int c = std::getc(in);
    if (c != EOF) {
        std::ungetc(c, in);
        return;
    }
    t_fatal_note_input(in, true);
    t_fail(log, "      Error. %s is empty: end of file where line 1 (%s) is due.\n", file, due);
}
