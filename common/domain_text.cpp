#include "domain_text.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "visible_text.hpp"

const char* const t_bom_inside_cause = "a byte-order mark <U+FEFF> inside the file (a reader "
                                       "skips one only before the file's first line)";

const char* const t_why_no_mesh_element = "neither 203 (a triangle) nor 204 (a quadrilateral)";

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
// thousands separator ("1.000.000", "1,000,000", "1'000", "1 000" with a
// no-break space). A fraction after the groups needs a decimal mark other
// than sep ("1,000.5"; "1.000,5"); with one, a single group is enough.
bool thousands_groups(std::string_view t, std::string_view sep, int least_groups)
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
    while (t.substr(k).starts_with(sep)) {
        k += sep.size();
        const std::size_t at = k;
        while (k < t.size() && digit(t[k]))
            ++k;
        if (k - at != 3)
            return false;
        ++groups;
    }
    const char mark = sep == "." ? ',' : '.';
    if (groups > 0 && k + 1 < t.size() && t[k] == mark && digit(t[k + 1])) {
        ++k;
        while (k < t.size() && digit(t[k]))
            ++k;
        least_groups = 1;
    }
    return k == t.size() && groups >= least_groups;
}

bool thousands_separator(std::string_view t)
{
    for (const char* sep : {".", ",", "'", "\xC2\xA0", "\xE2\x80\xAF"})
        if (thousands_groups(t, sep, *sep == '.' || *sep == ',' ? 2 : 1))
            return true;
    return false;
}

// A number whose exponent letter has no digits after it ("0.5e", "1E+").
bool bare_exponent(std::string_view t)
{
    const std::size_t n = decimal_prefix(t);
    if (n == 0 || n == t.size())
        return false;
    const char e = t[n];
    if (e != 'e' && e != 'E' && e != 'd' && e != 'D')
        return false;
    const std::string_view rest = t.substr(n + 1);
    return rest.empty() || rest == "+" || rest == "-";
}

// What a terminal does not show in a field, which makes it no number
// though it looks like one: a byte-order mark at a later line's start (a
// file pasted onto another), a no-break or other invisible space, a
// control byte or a byte of no UTF-8 character. "" when there is none.
std::string hidden_cause(std::string_view t)
{
    const std::string s(t);
    char code[16];
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = b >= 0x80 ? t_visible_detail::utf8_at(s, i, cp) : 0;
        if (len == 0) {
            std::snprintf(code, sizeof code, "\\x%02X", b);
            return std::string("a byte a terminal does not show (") + code + ")";
        }
        if (cp == 0xFEFF)
            return t_bom_inside_cause;
        if (t_visible_detail::invisible(cp)) {
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(cp));
            return std::string(cp == 0xA0 || cp == 0x202F ? "a no-break space " : "a character ") +
                   code + " that looks like a blank and separates no fields";
        }
        i += len;
    }
    return "";
}

// The minus sign or a dash a word processor puts for the hyphen-minus
// ("−5", "1e−3"): it looks like the minus, and no number form holds it.
std::string typographic_minus(std::string_view t)
{
    static constexpr struct {
        const char* bytes;
        const char* name;
    } dashes[] = {{"\xE2\x88\x92", "a minus sign <U+2212>"},
                  {"\xE2\x80\x93", "an en dash <U+2013>"},
                  {"\xE2\x80\x94", "an em dash <U+2014>"},
                  {"\xE2\x80\x92", "a figure dash <U+2012>"}};
    for (const auto& d : dashes)
        if (t.find(d.bytes) != std::string_view::npos)
            return std::string(d.name) +
                   " where the minus is due, as a word processor writes it (type the minus as -)";
    return "";
}

// A letter between digits that no number form holds ("5O.000000", an O
// typed for a 0), or a run of O right after them ("5O"): no unit typed
// after the number, which the unit cause would take it for.
std::string letter_cause(std::string_view t)
{
    for (std::size_t k = 1; k < t.size(); ++k) {
        const char c = t[k];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alpha || !digit(t[k - 1]))
            continue;
        const bool last = t.substr(k + 1).find_first_of("0123456789") == std::string_view::npos;
        const bool o = c == 'O' || c == 'o';
        const bool o_run = t.find_first_not_of("Oo", k) == std::string_view::npos;
        if (last && !(o && o_run))
            return "";
        // An exponent letter followed by its digits is a number's own.
        if (!last && (c == 'e' || c == 'E' || c == 'd' || c == 'D'))
            continue;
        return std::string("the letter ") + c + (last ? " after" : " among") + " its digits" +
               (o ? " (a 0 typed as O?)" : "");
    }
    return "";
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

// A comma with a digit on either side: "0,025".
bool has_decimal_comma(std::string_view line)
{
    for (std::size_t k = 1; k + 1 < line.size(); ++k)
        if (line[k] == ',' && digit(line[k - 1]) && digit(line[k + 1]))
            return true;
    return false;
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

std::string t_note_text(const t_field_name& field, std::string_view text, std::string_view why,
                        const char* file, long line, std::string_view then)
{
    std::string s = t_domain_text(field, text, why, file, line);
    if (!then.empty()) {
        s += ": ";
        s += then;
    }
    return s;
}

std::string t_why_below(double lo) { return "below " + number(lo); }
std::string t_why_above(double hi) { return "above " + number(hi); }
std::string t_why_not_above(double lo) { return "not above " + number(lo); }
std::string t_why_not_below(double hi) { return "not below " + number(hi); }
std::string t_why_step_too_short(double least, const char* where)
{
    return t_why_not_above(least) + " " + where +
           " (the solvers take a shorter step for none and solve the steady state)";
}
std::string t_why_outside(double lo, double hi)
{
    return "outside " + number(lo) + " to " + number(hi);
}

std::string t_number_text_cause(std::string_view raw, bool integer)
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
    if (std::string seen = typographic_minus(t); !seen.empty())
        return seen;
    if (thousands_separator(t))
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
    if (bare_exponent(t))
        return "an exponent without digits (write 5e-3 or 0.005)";
    std::string seen = hidden_cause(t);
    if (seen.empty())
        seen = letter_cause(t);
    if (!seen.empty())
        return seen;
    if (unit_after(t))
        return "a unit typed in the cell (the number alone is read)";
    bool decimal = false;
    if (integer && whole_decimal(t, &decimal) && decimal)
        return "a decimal number where an integer is due";
    return "";
}

const char* t_why_beyond_range(bool integer)
{
    return integer ? "beyond the 32-bit integer range" : "beyond the 64-bit real range";
}

std::string t_why_no_number(std::string_view text, bool integer)
{
    std::string why = integer ? "is no integer" : "is no number";
    const std::string cause = t_number_text_cause(text, integer);
    if (!cause.empty())
        why += ": " + cause;
    return why;
}

std::string t_why_too_wide(std::string_view text, int width, bool integer)
{
    std::string why = "holds " + std::to_string(text.size()) + " characters, more than the " +
                      std::to_string(width) + " of " +
                      (integer ? "an integer field" : "a number field");
    const std::string cause = t_number_text_cause(text, integer);
    if (!cause.empty())
        why += ": " + cause;
    return why;
}

std::string t_why_split_comma(std::string_view whole, std::string_view fraction)
{
    const std::string w(whole), f(fraction);
    return "is no number: a decimal comma (the decimal mark is a point, " + w + "." + f +
           "; a comma separates fields, so this reads as " + w + " and " + f + ")";
}

std::string t_semicolon_cause(std::string_view line, const char* file, const char* separators)
{
    if (line.find(';') == std::string_view::npos)
        return "";
    std::string cause = "a semicolon as the field separator";
    if (has_decimal_comma(line))
        cause += " and a decimal comma";
    return cause + " (" + file + " takes " + separators +
           " between fields and a point as the decimal mark)";
}

std::string t_separator_slip(std::string_view line)
{
    if (line.find('\t') != std::string_view::npos)
        return "a tab is no separator";
    if (line.find(';') != std::string_view::npos)
        return line.find(',') != std::string_view::npos
                   ? "a semicolon is no separator but part of a field, and the decimal mark is "
                     "a point, not a comma"
                   : "a semicolon is no separator but part of a field";
    if (line.find(',') != std::string_view::npos)
        return "a comma is no separator (nor a decimal mark)";
    return "";
}

std::string t_comma_locale_advice(const char* file, bool semicolons)
{
    return std::string(file) + " holds " +
           (semicolons ? "semicolons between its fields, as a spreadsheet writes them"
                       : "a decimal comma, as a spreadsheet writes it") +
           " where the language's decimal mark is a comma: save it with commas as separators "
           "and a point as the decimal mark";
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
