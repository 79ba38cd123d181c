#include "param_line.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "byte_order_mark.hpp"
#include "fatal.hpp"

namespace {

// The line buffer last filled and its stream, for the file and line number
// of an error about that line.
const char* last_line = nullptr;
FILE* last_in = nullptr;

// The field with " 0" appended is parsed as two numbers; the appended 0 makes
// a field with trailing text that is not a second number fail. Only decimal
// forms are recognised (no hex, nan or inf), which the platform's scanf would
// otherwise accept.

void skip_space(const char*& p)
{
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
}

// Decimal integer with optional sign; returns false when no digit follows.
bool scan_int(const char*& p, long long& value)
{
    skip_space(p);
    const char* q = p;
    bool neg = false;
    if (*q == '+' || *q == '-')
        neg = (*q++ == '-');
    if (!std::isdigit(static_cast<unsigned char>(*q)))
        return false;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*q))) {
        if (v < 1000000000000LL)
            v = v * 10 + (*q - '0');
        ++q;
    }
    value = neg ? -v : v;
    p = q;
    return true;
}

// Decimal double: sign, digits with an optional point (at least one digit),
// optional exponent e/E with sign and digits. An exponent letter without
// digits is a matching failure.
bool scan_dbl(const char*& p, double& value)
{
    skip_space(p);
    const char* start = p;
    const char* q = p;
    if (*q == '+' || *q == '-')
        ++q;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*q))) {
        ++q;
        ++digits;
    }
    if (*q == '.') {
        ++q;
        while (std::isdigit(static_cast<unsigned char>(*q))) {
            ++q;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (!std::isdigit(static_cast<unsigned char>(*e)))
            return false;
        while (std::isdigit(static_cast<unsigned char>(*e)))
            ++e;
        q = e;
    }
    std::string text(start, q);
    value = std::strtod(text.c_str(), nullptr);
    p = q;
    return true;
}

// Checks common to both field kinds; returns the field text plus " 0".
std::string field_text(const char* line, const int* is, const int* ie, int ip,
                       int naprm, int width, FILE* log)
{
    if (naprm < 1) {
        std::fprintf(log, "      Error. no. of parameter a line <= 0. \n");
        t_stop_at_line(line, log);
    }
    if (ip < 1 || ip > naprm) {
        std::fprintf(log, "      Error. ip<=0 or ip>naprm. \n");
        t_stop_at_line(line, log);
    }
    int s = is[ip - 1];
    int e = ie[ip - 1];
    if (e < s) {
        std::fprintf(log, "      Error. ie < is. \n");
        t_stop_at_line(line, log);
    }
    if (e - s > width) {
        std::fprintf(log,
                     "      Error. no. of character per a parameter too large. ip = %d \n",
                     ip);
        t_stop_at_line(line, log);
    }
    std::string text(line + s, line + e);
    text += " 0";
    return text;
}

} // namespace

int t_rd_param_line(char* line, int* is, int* ie, FILE* in, FILE* log)
{
    last_line = line;
    last_in = in;
    std::memset(line, ' ', t_param_line_len);
    for (int k = 0; k < t_param_max_fields; ++k) {
        is[k] = 0;
        ie[k] = 0;
    }

    t_skip_bom(in);
    for (int n = 0;; ++n) {
        int c = std::getc(in);
        if (c == EOF) {
            t_fatal_note_input(in, true);
            last_line = nullptr;
            std::fprintf(log, "      Error. EOF found in data line. \n");
            t_stop_at_line(line, log);
        }
        if (c == '\r') {
            // CR LF written on Windows: the CR is part of the line end.
            int next = std::getc(in);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, in);
        }
        line[n] = static_cast<char>(c);
        if (c == '\n')
            break;
        if (n + 1 == t_param_line_len) {
            std::fprintf(log,
                         "      Error. no. of character a line over the limit(%d). \n",
                         t_param_line_len);
            t_stop_at_line(line, log);
        }
    }

    int naprm = 0;
    bool open = false;
    for (int col = 0; col < t_param_line_len; ++col) {
        char ch = line[col];
        if (ch == '\n' || ch == ' ') {
            if (open) {
                ie[naprm++] = col;
                open = false;
            }
            if (ch == '\n')
                break;
        } else if (!open) {
            if (naprm == t_param_max_fields) {
                std::fprintf(log,
                             "      Error. no. of parameter a line over the limit(%d). \n",
                             t_param_max_fields);
                t_stop_at_line(line, log);
            }
            is[naprm] = col;
            open = true;
        }
    }
    return naprm;
}

namespace {

// Field ip as an integer of any size its nine characters hold.
long long int_field(const char* line, const int* is, const int* ie, int ip, int naprm,
                    FILE* log)
{
    std::string text = field_text(line, is, ie, ip, naprm, t_param_int_width, log);
    const char* p = text.c_str();
    long long value = 0;
    long long second = 0;
    if (!scan_int(p, value) || !scan_int(p, second)) {
        std::fprintf(log, "      Error. illegal integer parameter. ip = %d \n", ip);
        t_stop_at_line(line, log);
    }
    return value;
}

} // namespace

int t_get_param_int(const char* line, const int* is, const int* ie, int ip,
                    int naprm, int lo, int hi, FILE* log)
{
    const long long value = int_field(line, is, ie, ip, naprm, log);
    if (value < lo || value > hi) {
        std::fprintf(log, "      Error. integer parameter over the limit. ip = %d \n", ip);
        t_stop_at_line(line, log);
    }
    return static_cast<int>(value);
}

double t_get_param_dbl(const char* line, const int* is, const int* ie, int ip,
                       int naprm, double lo, double hi, FILE* log)
{
    std::string text = field_text(line, is, ie, ip, naprm, t_param_dbl_width, log);
    const char* p = text.c_str();
    double value = 0.0;
    long long second = 0;
    if (!scan_dbl(p, value) || !scan_int(p, second)) {
        std::fprintf(log, "      Error. illegal double parameter. ip = %d \n", ip);
        t_stop_at_line(line, log);
    }
    if (!(value >= lo && value <= hi)) {
        std::fprintf(log, "      Error. double parameter over the limit. ip = %d \n", ip);
        t_stop_at_line(line, log);
    }
    return value;
}

double t_get_param_dbl_in(const char* line, const int* is, const int* ie, int ip,
                          int naprm, double lo, double hi, const char* name, FILE* log)
{
    // Any decimal number reads; 1e999 reads as infinity and is above hi.
    const double inf = std::numeric_limits<double>::infinity();
    const double value = t_get_param_dbl(line, is, ie, ip, naprm, -inf, inf, log);
    if (value < lo || value > hi) {
        char domain[64];
        std::snprintf(domain, sizeof domain, "%s %g", value < lo ? "below" : "above",
                      value < lo ? lo : hi);
        t_stop_param_domain(line, ip, name, value, domain, log);
    }
    return value;
}

int t_get_param_int_in(const char* line, const int* is, const int* ie, int ip, int naprm,
                       int lo, int hi, const char* name, FILE* log)
{
    const long long value = int_field(line, is, ie, ip, naprm, log);
    if (value < lo || value > hi) {
        char domain[32];
        std::snprintf(domain, sizeof domain, "%s %d", value < lo ? "below" : "above",
                      value < lo ? lo : hi);
        t_stop_param_domain(line, ip, name, static_cast<double>(value), domain, log);
    }
    return static_cast<int>(value);
}

void t_stop_param_domain(const char* line, int ip, const char* name, double value,
                         const char* domain, FILE* log)
{
    std::fprintf(log, "      Error. %s %.10g %s. ip = %d \n", name, value, domain, ip);
    t_stop_at_line(line, log);
}

void t_stop_at_line(const char* line, FILE* log)
{
    // An error about the line just read (the reader still holds its stream).
    if (line == last_line && last_in != nullptr)
        t_fatal_note_input(last_in, false);
    std::fprintf(log, "             at line : ");
    for (int n = 0; n < t_param_line_len; ++n) {
        std::fprintf(log, "%c", line[n]);
        if (line[n] == '\n')
            break;
    }
    t_exit_fatal();
}

void t_stop_param_count(const char* line, FILE* log)
{
    std::fprintf(log, "      Error. no. of parameters is illegal.\n");
    // The echo's tab looks like a blank, and standard error joins blanks:
    // the line would look right.
    for (int n = 0; n < t_param_line_len && line[n] != '\n'; ++n) {
        if (line[n] == '\t') {
            std::fprintf(log, "             fields are separated by blanks: a tab is no "
                              "separator.\n");
            break;
        }
    }
    t_stop_at_line(line, log);
}
