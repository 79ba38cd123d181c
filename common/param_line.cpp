#include "param_line.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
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

// The C locale's isspace and isdigit, which no console program changes,
// without the call per character.
bool is_space(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

void skip_space(const char*& p)
{
    while (is_space(*p))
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
    if (!is_digit(*q))
        return false;
    long long v = 0;
    while (is_digit(*q)) {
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
bool scan_dbl(char*& p, double& value)
{
    while (is_space(*p))
        ++p;
    char* start = p;
    char* q = p;
    if (*q == '+' || *q == '-')
        ++q;
    int digits = 0;
    while (is_digit(*q)) {
        ++q;
        ++digits;
    }
    if (*q == '.') {
        ++q;
        while (is_digit(*q)) {
            ++q;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (*q == 'e' || *q == 'E') {
        char* e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (!is_digit(*e))
            return false;
        while (is_digit(*e))
            ++e;
        q = e;
    }
    // The form just checked, and no further ("0x1" is a 0 and text).
    const char end = *q;
    *q = '\0';
    value = std::strtod(start, nullptr);
    *q = end;
    p = q;
    return true;
}

// The field's text as it stands on the line (empty for a field the line
// does not hold).
std::string_view field_of(const char* line, const int* is, const int* ie, int ip)
{
    if (ip < 1 || ip > t_param_max_fields || ie[ip - 1] < is[ip - 1])
        return {};
    return {line + is[ip - 1], static_cast<std::size_t>(ie[ip - 1] - is[ip - 1])};
}

// "field <ip>": a field the caller reads without a name.
struct unnamed_field {
    char name[24];
    explicit unnamed_field(int ip) { std::snprintf(name, sizeof name, "field %d", ip); }
    t_field_name field() const { return {name}; }
};

// Writes the echo of t_stop_at_line.
void write_echo(const char* line, FILE* log)
{
    std::fprintf(log, "             at line : ");
    for (int n = 0; n < t_param_line_len; ++n) {
        std::fprintf(log, "%c", line[n]);
        if (line[n] == '\n')
            break;
    }
}

// The field text plus " 0", in place: no allocation per field.
struct field_copy {
    char text[t_param_dbl_width + 3];
};

// Checks common to both field kinds; returns the field text plus " 0".
field_copy field_text(const char* line, const int* is, const int* ie, int ip, int naprm,
                      int width, const t_field_name& field, bool integer, FILE* log)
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
        char error[96];
        std::snprintf(error, sizeof error,
                      "      Error. no. of character per a parameter too large. ip = %d \n", ip);
        t_stop_param_field(line, is, ie, ip, field,
                           t_why_too_wide(field_of(line, is, ie, ip), width, integer), error, log);
    }
    field_copy copy;
    std::memcpy(copy.text, line + s, static_cast<std::size_t>(e - s));
    std::memcpy(copy.text + (e - s), " 0", 3);
    return copy;
}

// The form no reader takes that the file's first bytes show, where the
// stream can seek (nullptr: none, or no seek).
const char* head_encoding(FILE* in)
{
    const long pos = std::ftell(in);
    if (pos < 0 || std::fseek(in, 0, SEEK_SET) != 0)
        return nullptr;
    unsigned char head[64];
    const std::size_t got = std::fread(head, 1, sizeof head, in);
    std::fseek(in, pos, SEEK_SET);
    return t_text_encoding(head, got);
}

// The encoding of the text input `in` whose line holds a NUL byte: from the
// file's first bytes where the stream can seek, else from the line's.
const char* encoding_of(FILE* in, const char* line, int n)
{
    if (const char* e = head_encoding(in))
        return e;
    const char* e = t_text_encoding(reinterpret_cast<const unsigned char*>(line),
                                    static_cast<std::size_t>(n));
    if (e != nullptr)
        return e;
    // A NUL byte the first bytes did not show: the file's as well.
    static const unsigned char nul = 0;
    return t_text_encoding(&nul, 1);
}

// A text no reader takes: named with how to save it, no line echoed (its
// bytes are not the characters typed). encoding: nullptr to find it.
[[noreturn]] void stop_encoding(FILE* in, const char* line, int n, FILE* log,
                                const char* encoding = nullptr)
{
    if (encoding == nullptr)
        encoding = encoding_of(in, line, n);
    const t_input_place at = t_fatal_input_place(in, false);
    const std::string text =
        t_encoding_text(*at.file != '\0' ? at.file : "the input", encoding);
    std::fprintf(log, "      Error. %s.\n", text.c_str());
    t_exit_fatal_see_log(("Error. " + text + ".").c_str());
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
    // A NUL byte is no character of a UTF-8 text: the file is UTF-16 or
    // UTF-32 (every character a blank-separated reader expects has one),
    // whose line would otherwise end in a count or number error.
    bool nul = false;
    for (int n = 0;; ++n) {
        int c = std::getc(in);
        if (c == EOF) {
            if (nul)
                stop_encoding(in, line, n, log);
            if (const char* e = head_encoding(in))
                stop_encoding(in, line, n, log, e);
            t_fatal_note_input(in, true);
            last_line = nullptr;
            std::fprintf(log, "      Error. EOF found in data line. \n");
            // Text before the end: a whole last line typed without its line
            // end reads the same as one cut short, so say which to mend.
            for (int k = 0; k < n; ++k)
                if (line[k] != ' ' && line[k] != '\t') {
                    std::fputs(t_unended_line_hint, log);
                    break;
                }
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
        nul = nul || c == '\0';
        line[n] = static_cast<char>(c);
        if (c == '\n') {
            if (nul)
                stop_encoding(in, line, n + 1, log);
            break;
        }
        if (n + 1 == t_param_line_len) {
            if (nul)
                stop_encoding(in, line, n + 1, log);
            if (const char* e = head_encoding(in))
                stop_encoding(in, line, n + 1, log, e);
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

// Field ip as an integer within [lo, hi].
int int_field(const char* line, const int* is, const int* ie, int ip, int naprm, int lo, int hi,
              const t_field_name& field, FILE* log)
{
    const field_copy text =
        field_text(line, is, ie, ip, naprm, t_param_int_width, field, true, log);
    const char* p = text.text;
    long long value = 0;
    long long second = 0;
    char error[96];
    if (!scan_int(p, value) || !scan_int(p, second)) {
        std::snprintf(error, sizeof error, "      Error. illegal integer parameter. ip = %d \n",
                      ip);
        t_stop_param_field(line, is, ie, ip, field,
                           t_why_no_number(field_of(line, is, ie, ip), true), error, log);
    }
    if (value < lo || value > hi) {
        // Bounds in full: %g would round a limit of 1234567.
        const std::string why = value < lo ? "below " + std::to_string(lo)
                                           : "above " + std::to_string(hi);
        std::snprintf(error, sizeof error,
                      "      Error. integer parameter over the limit. ip = %d \n", ip);
        t_stop_param_field(line, is, ie, ip, field, why, error, log);
    }
    return static_cast<int>(value);
}

// Field ip as a double within [lo, hi]; a value that does not compare as
// within them fails.
double dbl_field(const char* line, const int* is, const int* ie, int ip, int naprm, double lo,
                 double hi, const t_field_name& field, FILE* log)
{
    field_copy text = field_text(line, is, ie, ip, naprm, t_param_dbl_width, field, false, log);
    char* p = text.text;
    double value = 0.0;
    long long second = 0;
    char error[96];
    const bool number = scan_dbl(p, value);
    const char* rest = p;
    if (!number || !scan_int(rest, second)) {
        std::snprintf(error, sizeof error, "      Error. illegal double parameter. ip = %d \n",
                      ip);
        t_stop_param_field(line, is, ie, ip, field,
                           t_why_no_number(field_of(line, is, ie, ip), false), error, log);
    }
    if (!(value >= lo && value <= hi)) {
        std::snprintf(error, sizeof error,
                      "      Error. double parameter over the limit. ip = %d \n", ip);
        t_stop_param_field(line, is, ie, ip, field,
                           value < lo ? t_why_below(lo) : t_why_above(hi), error, log);
    }
    return value;
}

} // namespace

int t_get_param_int(const char* line, const int* is, const int* ie, int ip,
                    int naprm, int lo, int hi, FILE* log)
{
    return int_field(line, is, ie, ip, naprm, lo, hi, unnamed_field(ip).field(), log);
}

double t_get_param_dbl(const char* line, const int* is, const int* ie, int ip,
                       int naprm, double lo, double hi, FILE* log)
{
    return dbl_field(line, is, ie, ip, naprm, lo, hi, unnamed_field(ip).field(), log);
}

int t_get_param_int_in(const char* line, const int* is, const int* ie, int ip, int naprm,
                       int lo, int hi, const t_field_name& field, FILE* log)
{
    return int_field(line, is, ie, ip, naprm, lo, hi, field, log);
}

double t_get_param_dbl_in(const char* line, const int* is, const int* ie, int ip,
                          int naprm, double lo, double hi, const t_field_name& field, FILE* log)
{
    return dbl_field(line, is, ie, ip, naprm, lo, hi, field, log);
}

void t_stop_param_field(const char* line, const int* is, const int* ie, int ip,
                        const t_field_name& field, std::string_view why, const char* error,
                        FILE* log)
{
    std::fputs(error, log);
    write_echo(line, log);
    // The line just read names its file and line; another (a copy the
    // caller kept) names neither.
    t_input_place at{"", 0};
    if (line == last_line && last_in != nullptr)
        at = t_fatal_input_place(last_in, false);
    const std::string form = t_domain_text(field, field_of(line, is, ie, ip), why,
                                           *at.file != '\0' ? at.file : nullptr, at.line);
    std::fprintf(log, "             %s.\n", form.c_str());
    t_exit_fatal_see_log(("Error. " + form + ".").c_str());
}

void t_stop_param_domain(const char* line, const int* is, const int* ie, int ip,
                         const t_field_name& field, std::string_view why, bool integer,
                         FILE* log)
{
    char error[96];
    std::snprintf(error, sizeof error, "      Error. %s parameter over the limit. ip = %d \n",
                  integer ? "integer" : "double", ip);
    t_stop_param_field(line, is, ie, ip, field, why, error, log);
}

void t_stop_at_line(const char* line, FILE* log)
{
    // An error about the line just read (the reader still holds its stream).
    if (line == last_line && last_in != nullptr)
        t_fatal_note_input(last_in, false);
    write_echo(line, log);
    t_exit_fatal();
}

void t_stop_param_count(const char* line, FILE* log)
{
    std::fprintf(log, "      Error. no. of parameters is illegal.\n");
    // The echo's tab looks like a blank, and standard error joins blanks:
    // the line would look right. A semicolon or comma is what a
    // spreadsheet's export separates by.
    const char* end = static_cast<const char*>(std::memchr(line, '\n', t_param_line_len));
    const std::string slip = t_separator_slip(
        std::string_view(line, end != nullptr ? static_cast<std::size_t>(end - line)
                                              : static_cast<std::size_t>(t_param_line_len)));
    if (!slip.empty())
        std::fprintf(log, "             fields are separated by blanks: %s.\n", slip.c_str());
    t_stop_at_line(line, log);
}
