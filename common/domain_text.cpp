#include "domain_text.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "visible_text.hpp"

namespace {

std::string number(double v)
{
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

bool digit(char ch) { return ch >= '0' && ch <= '9'; }

std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// Length of the longest decimal number at the start of t ("-1.5e3"), 0
// when t starts with none; *decimal tells whether it has a point or an
// exponent.
std::size_t decimal_prefix(std::string_view t, bool* decimal = nullptr)
{
    std::size_t k = 0;
    if (k < t.size() && (t[k] == '+' || t[k] == '-'))
        ++k;
    const std::size_t lead = k;
    while (k < t.size() && digit(t[k]))
        ++k;
    std::size_t digits = k - lead;
    bool dec = false;
    if (k < t.size() && t[k] == '.') {
        const std::size_t dot = ++k;
        while (k < t.size() && digit(t[k]))
            ++k;
        digits += k - dot;
        dec = true;
    }
    if (digits == 0)
        return 0;
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E' || t[k] == 'd' || t[k] == 'D')) {
        std::size_t e = k + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-'))
            ++e;
        const std::size_t first = e;
        while (e < t.size() && digit(t[e]))
            ++e;
        if (e > first) {
            k = e;
            dec = true;
        }
    }
    if (decimal != nullptr)
        *decimal = dec;
    return k;
}

bool whole_decimal(std::string_view t, bool* decimal = nullptr)
{
    return !t.empty() && decimal_prefix(t, decimal) == t.size();
}

bool same_lower(std::string_view t, const char* word)
{
    if (t.size() != std::strlen(word))
        return false;
    for (std::size_t k = 0; k < t.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(t[k])) != word[k])
            return false;
    return true;
}

// Digit groups of three after a first of one to three, joined by sep: a
// thousands separator ("1.000.000", "1,000,000", "1'000").
bool thousands_groups(std::string_view t, char sep, int least_groups)
{
    std::size_t k = 0;
    if (k < t.size() && (t[k] == '+' || t[k] == '-'))
        ++k;
    const std::size_t first = k;
    while (k < t.size() && digit(t[k]))
        ++k;
    if (k == first || k - first > 3)
        return false;
    int groups = 0;
    while (k < t.size() && t[k] == sep) {
        const std::size_t at = ++k;
        while (k < t.size() && digit(t[k]))
            ++k;
        if (k - at != 3)
            return false;
        ++groups;
    }
    if (k < t.size() && t[k] == '.' && sep != '.') {
        ++k;
        while (k < t.size() && digit(t[k]))
            ++k;
    }
    return k == t.size() && groups >= least_groups;
}

// One comma between digits, in place of the decimal point ("10,5",
// "5,8e7", "-0,025").
bool decimal_comma(std::string_view t)
{
    const std::size_t comma = t.find(',');
    if (comma == std::string_view::npos || t.find(',', comma + 1) != std::string_view::npos)
        return false;
    std::string with_point(t);
    with_point[comma] = '.';
    return comma > 0 && digit(t[comma - 1]) && comma + 1 < t.size() && digit(t[comma + 1]) &&
           whole_decimal(with_point);
}

// Values parted by a tab, or by blanks with a further number among them
// ("1 COIL 1 1", "50 60"), inside one field of a file whose fields are
// parted by commas: a text with a unit ("50 Hz", "20 deg C") is not so.
bool values_by_blanks(std::string_view t)
{
    if (t.find('\t') != std::string_view::npos)
        return true;
    std::size_t k = t.find(' ');
    while (k != std::string_view::npos) {
        const std::size_t at = t.find_first_not_of(' ', k);
        if (at == std::string_view::npos)
            return false;
        k = t.find(' ', at);
        if (whole_decimal(t.substr(at, k == std::string_view::npos ? k : k - at)))
            return true;
    }
    return false;
}

// Text after a number that reads as a unit: a letter, or a sign that
// units begin with (°, µ, %, ²).
bool unit_after(std::string_view t)
{
    const std::size_t n = decimal_prefix(t);
    if (n == 0 || n == t.size())
        return false;
    std::string_view rest = trimmed(t.substr(n));
    if (rest.empty())
        return false;
    const unsigned char c = static_cast<unsigned char>(rest[0]);
    return std::isalpha(c) || c == '%' || c == '/' || rest.starts_with("\xC2\xB0") ||
           rest.starts_with("\xC2\xB5") || rest.starts_with("\xCE\xBC") ||
           rest.starts_with("\xE2\x84\x83");
}

} // namespace

std::string t_domain_text(const t_field_name& field, std::string_view text, std::string_view why,
                          const char* file, long line)
{
    std::string s = field.name;
    if (field.unit != nullptr && *field.unit != '\0') {
        s += " (";
        s += field.unit;
        s += ')';
    }
    s += " \"";
    s += t_visible_text(std::string(text));
    s += "\" ";
    s += why;
    if (file != nullptr) {
        s += line > 0 ? " at " : " in ";
        s += file;
        if (line > 0)
            s += ", line " + std::to_string(line);
    }
    return s;
}

std::string t_why_below(double lo) { return "below " + number(lo); }
std::string t_why_above(double hi) { return "above " + number(hi); }
std::string t_why_not_above(double lo) { return "not above " + number(lo); }
std::string t_why_not_below(double hi) { return "not below " + number(hi); }
std::string t_why_outside(double lo, double hi)
{
    return "outside " + number(lo) + " to " + number(hi);
}

const char* t_number_text_cause(std::string_view raw, bool integer)
{
    const std::string_view t = trimmed(raw);
    if (t.empty())
        return "an empty field";
    if (t.front() == '"' || t.back() == '"')
        return "quotes around the number (no field is quoted)";
    if (t.front() == '\'')
        return "a spreadsheet's apostrophe before the number";
    if (t.find(';') != std::string_view::npos)
        return "a semicolon, which separates no fields";
    if (thousands_groups(t, '.', 2) || thousands_groups(t, ',', 2) ||
        thousands_groups(t, '\'', 1))
        return "a thousands separator (write the number without one)";
    if (decimal_comma(t))
        return "a decimal comma (the decimal mark is a point)";
    if (const std::size_t n = decimal_prefix(t);
        n > 0 && n < t.size() && t.find_first_not_of(',', n) == std::string_view::npos)
        return "commas after the number, as a spreadsheet ends a short row (the fields are "
               "separated by blanks)";
    if (values_by_blanks(t))
        return t.find('\t') != std::string_view::npos
                   ? "a tab between values (the fields are separated by commas)"
                   : "blanks between values (the fields are separated by commas)";
    std::string_view body = t;
    if (body.front() == '+' || body.front() == '-')
        body.remove_prefix(1);
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X'))
        return "a hexadecimal form (only decimal numbers are read)";
    if (same_lower(body, "nan") || same_lower(body, "inf") || same_lower(body, "infinity"))
        return "no finite number (only decimal numbers are read)";
    if (unit_after(t))
        return "a unit typed in the cell (the number alone is read)";
    bool decimal = false;
    if (integer && whole_decimal(t, &decimal) && decimal)
        return "a decimal number where an integer is due";
    return "";
}

std::string t_why_no_number(std::string_view text, bool integer)
{
    std::string why = integer ? "is no integer" : "is no number";
    const char* cause = t_number_text_cause(text, integer);
    if (*cause != '\0') {
        why += ": ";
        why += cause;
    }
    return why;
}

const char* t_text_encoding(const unsigned char* p, std::size_t n)
{
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0)
        return "UTF-32 (a byte-order mark FF FE 00 00)";
    if (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF)
        return "UTF-32 (a byte-order mark 00 00 FE FF)";
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return "UTF-16 (a byte-order mark FF FE)";
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return "UTF-16 (a byte-order mark FE FF)";
    if (std::memchr(p, 0, n) != nullptr)
        return "UTF-16 or UTF-32 without a byte-order mark (NUL bytes)";
    // A CR with text after it and no LF: lines ended by CR alone, which
    // every reader would take for one long line.
    if (n > 1 && std::memchr(p, '\n', n) == nullptr && std::memchr(p, '\r', n - 1) != nullptr)
        return "text with lines ended by CR alone (as classic Mac OS saves it)";
    return nullptr;
}

std::string t_encoding_text(const char* file, const char* encoding)
{
    return std::string(file) + " is saved as " + encoding +
           ": save it as UTF-8 (a spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed)";
}
