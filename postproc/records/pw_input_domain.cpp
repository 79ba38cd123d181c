/*
 * Checks the fields of text input lines and words each refusal, note or warning in one form. A
 * pw_text_line holds the line last read, so read() has to come before its field calls. A number
 * passes number_text() for width and spelling, then the range test of get_int() or get_dbl(), and
 * only then the parameter reader that returns the value. Refusals end in pw_stop_form(), which
 * does not return, while notes and warnings let the run go on.
 */
#include "pw_input_domain.hpp"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "domain_text.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "pw_text_form.hpp"
#include "warning.hpp"

namespace {

std::string vformat(const char* fmt, va_list ap)
{
    // Text beyond 511 characters is cut; vsnprintf ends it with a null either way. The caller
    // keeps va_start and va_end around the call.
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    return text;
}

void echo_line(const char* line, FILE* log)
{
    std::fputs("             at line : ", log);
    // Bounded by the buffer length, since a newline need not be in it. The newline is written too
    // and ends the log line.
    for (int n = 0; n < t_param_line_len; ++n) {
        std::fputc(line[n], log);
        if (line[n] == '\n')
            break;
    }
}

// The field without the tabs and CR the parameter reader passes over
// around a number.
std::string_view trimmed(std::string_view t)
{
    // Only the ends are stripped: a tab inside stays and makes the number test fail. The result is
    // a view into the caller's text, which must outlive it.
    while (!t.empty() && (t.front() == '\t' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// The why of a value outside [lo, hi]: a bound that is only the field's
// width ("below 0" for 0 to 1e300) is not named.
template <class T>
std::string range_why(T v, T lo, T hi, T wide)
{
    // With 0 to 1e300 and wide 1e300, -1 is "below 0"; with 0 to 2 it is outside 0 to 2. Callers
    // come here only with a value out of range, so one not under lo is over hi.
    if (v < lo)
        return hi >= wide ? t_why_below(static_cast<double>(lo))
                          : t_why_outside(static_cast<double>(lo), static_cast<double>(hi));
    return lo <= -wide ? t_why_above(static_cast<double>(hi))
                       : t_why_outside(static_cast<double>(lo), static_cast<double>(hi));
}

} // namespace

std::string pw_form(const t_field_name& field, std::string_view text, std::string_view why,
                    const char* file, long line)
{
    return t_domain_text(field, text, why, file, line);
}

void pw_stop_form(FILE* log, const std::string& form, const char* echo, const char* reader_line)
{
    const std::string error = "Error. " + form + ".";
    // This call has to end the program, as everything after it writes to log.
    if (log == nullptr)
        t_exit_fatal(error.c_str());
    if (reader_line != nullptr)
        std::fprintf(log, "      Error. %s\n", reader_line);
    else
        std::fprintf(log, "      %s\n", error.c_str());
    if (echo != nullptr)
        echo_line(echo, log);
    if (reader_line != nullptr)
        std::fprintf(log, "             %s.\n", form.c_str());
    t_exit_fatal_see_log(error.c_str());
}

void pw_note_form(const std::string& form)
{
    // The name is glibc's, the program without its directory, declared by way of <cerrno>.
    std::fprintf(stderr, "%s: Note. %s.\n", program_invocation_short_name, form.c_str());
}

void pw_warn_form(FILE* log, const std::string& form)
{
    t_warn_untrusted(log, "      Warning. %s.\n", form.c_str());
}

void pw_note_at(const char* file, long line, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string what = vformat(fmt, ap);
    va_end(ap);
    // The formatted text goes in as an argument, not as a format, so a percent sign in it prints
    // as it stands.
    std::fprintf(stderr, "%s: Note. %s at %s, line %ld.\n", program_invocation_short_name,
                 what.c_str(), file, line);
}

void pw_note(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string what = vformat(fmt, ap);
    va_end(ap);
    std::fprintf(stderr, "%s: Note. %s.\n", program_invocation_short_name, what.c_str());
}

void pw_read_fields(t_param_line& p, FILE* in, FILE* log, int count)
{
    // The count's error names a tab, a semicolon or a comma in the line.
    if (p.read(in, log) != count)
        t_stop_param_count(p.line, log);
}

void pw_text_line::read(int count)
{
    // number goes up only once the line is accepted, so the calls that follow name this line.
    // Reading p directly would leave the count behind.
    pw_read_fields(p, in, log, count);
    ++number;
}

std::string pw_text_line::field(int ip) const
{
    // A field the line lacks gives an empty text instead of an index outside is and ie, so form()
    // can still be used for it.
    if (ip < 1 || ip > p.naprm)
        return "";
    // ie is one past the field's last character: is 4 and ie 7 give the three characters 4, 5 and
    // 6.
    return std::string(p.line + p.is[ip - 1], p.line + p.ie[ip - 1]);
}

std::string pw_text_line::text() const
{
    // Without a newline the whole buffer is taken. Carriage returns before the line end go as
    // well, so a line "1 2\r\n" gives "1 2".
    const char* end = static_cast<const char*>(std::memchr(p.line, '\n', sizeof p.line));
    std::size_t n = end != nullptr ? static_cast<std::size_t>(end - p.line) : sizeof p.line;
    while (n > 0 && p.line[n - 1] == '\r')
        --n;
    return std::string(p.line, n);
}

std::string pw_text_line::form(int ip, const t_field_name& f, std::string_view why) const
{
    return pw_form(f, field(ip), why, file, number);
}

void pw_text_line::stop(int ip, const t_field_name& f, std::string_view why) const
{
    pw_stop_form(log, form(ip, f, why), p.line);
}

void pw_text_line::note(int ip, const t_field_name& f, std::string_view why,
                        std::string_view then) const
{
    pw_note_form(t_note_text(f, field(ip), why, file, number, then));
}

void pw_text_line::refuse(int ip, const char* reader_form, const t_field_name& f,
                          std::string_view why) const
{
    char reader[96];
    // reader_form serves as the format itself and must hold exactly one %d, for ip.
    std::snprintf(reader, sizeof reader, reader_form, ip);
    pw_stop_form(log, form(ip, f, why), p.line, reader);
}

std::string pw_text_line::number_text(int ip, bool integer, const t_field_name& f) const
{
    // t must stay a named string because s looks into it. The width is measured on t, tabs
    // included, and the spelling on s.
    const std::string t = field(ip);
    const std::string_view s = trimmed(t);
    const bool whole = integer ? pw_decimal_integer(s) : pw_decimal_real(s);
    const int width = integer ? t_param_int_width : t_param_dbl_width;
    // A lambda, so that the reason is worked out only when a refusal needs it.
    const auto no_number = [&] {
        return pw_why_no_number(t, integer, text(), file, pw_separators::blanks);
    };
    // Width is tested before spelling, so a field that fails both gets the width line in the log,
    // with the reason telling that it is no number.
    if (t.size() > static_cast<std::size_t>(width))
        refuse(ip, "no. of character per a parameter too large. ip = %d ", f,
               whole ? t_why_too_wide(t, width, integer) : no_number());
    if (!whole)
        refuse(ip, integer ? "illegal integer parameter. ip = %d "
                           : "illegal double parameter. ip = %d ",
               f, no_number());
    return std::string(s);
}

int pw_text_line::get_int(int ip, int lo, int hi, const t_field_name& f) const
{
    if (ip < 1 || ip > p.naprm)
        return p.get_int(ip, lo, hi, log);
    // Read as long long so that a value too large for int is compared before it is narrowed.
    // Digits beyond 64 bits make strtoll return its limit, which is still outside any int range.
    const long long v = std::strtoll(number_text(ip, true, f).c_str(), nullptr, 10);
    if (v < lo || v > hi)
        refuse(ip, "integer parameter over the limit. ip = %d ", f,
               range_why<long long>(v, lo, hi, 999999999));
    // The range test above only chooses the message; the value returned is the parameter reader's
    // own.
    return p.get_int(ip, lo, hi, log);
}

double pw_text_line::get_dbl(int ip, double lo, double hi, const t_field_name& f) const
{
    if (ip < 1 || ip > p.naprm)
        return p.get_dbl(ip, lo, hi, log);
    const double v = std::strtod(number_text(ip, false, f).c_str(), nullptr);
    // Written as a negation so that a NaN, which fails every comparison, is refused too. 1e400
    // becomes infinity in strtod and gets the beyond-range reason instead of the bounds.
    if (!(v >= lo && v <= hi))
        refuse(ip, "double parameter over the limit. ip = %d ", f,
               std::isfinite(v) ? range_why(v, lo, hi, 1e300)
                                : std::string(t_why_beyond_range(false)));
    return p.get_dbl(ip, lo, hi, log);
}

long pw_text_after(FILE* in, long line)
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

void pw_stop_if_empty(FILE* in, const char* file, const char* due, FILE* log)
{
    const int c = std::getc(in);
    if (c != EOF) {
        // The byte goes back, so the first real read still sees the whole file. Call this before
        // anything is read.
        std::ungetc(c, in);
        return;
    }
    t_fatal_note_input(in, true);
    t_fail(log, "      Error. %s is empty: end of file where line 1 (%s) is due.\n", file, due);
}
