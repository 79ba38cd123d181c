#include "pw_text_form.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "domain_text.hpp"
#include "log_lines.hpp"
#include "visible_text.hpp"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!digit(c))
            return false;
    return true;
}

// A comma with a digit on either side: "0,025".
bool has_decimal_comma(std::string_view line)
{
    for (std::size_t k = 1; k + 1 < line.size(); ++k)
        if (line[k] == ',' && digit(line[k - 1]) && digit(line[k + 1]))
            return true;
    return false;
}

// A blank or a tab between the first and the last character that is none.
bool blank_separated(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::size_t last = line.find_last_not_of(" \t\r");
    return first != std::string_view::npos &&
           line.substr(first, last - first).find_first_of(" \t") != std::string_view::npos;
}

// A letter between digits that no number form holds ("5O.000000", an O
// typed for a 0), or an O right after them ("5O"): no unit typed after the
// number, which the common cause would take it for. last: the letter ends
// the digits.
bool letter_among_digits(std::string_view t, char& letter, bool& last)
{
    for (std::size_t k = 1; k < t.size(); ++k) {
        const char c = t[k];
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alpha || !digit(t[k - 1]))
            continue;
        last = t.substr(k + 1).find_first_of("0123456789") == std::string_view::npos;
        const bool o_run = t.find_first_not_of("Oo", k) == std::string_view::npos;
        if (last && (c == 'O' || c == 'o') && o_run) {
            letter = c;
            return true;
        }
        if (last)
            return false;
        // An exponent letter followed by its digits is a number's own.
        const bool exponent = c == 'e' || c == 'E' || c == 'd' || c == 'D';
        if (exponent)
            continue;
        letter = c;
        return true;
    }
    return false;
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
            return "a byte-order mark <U+FEFF> inside the file (a reader skips one only before "
                   "the file's first line)";
        if (t_visible_detail::invisible(cp)) {
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(cp));
            return std::string(cp == 0xA0 || cp == 0x202F ? "a no-break space " : "a character ") +
                   code + " that looks like a blank and separates no fields";
        }
        i += len;
    }
    return "";
}

} // namespace

const char* pw_file_encoding(const char* path)
{
    struct stat st{};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    unsigned char head[64];
    std::size_t n = 0;
    for (ssize_t got; n < sizeof head && (got = ::read(fd, head + n, sizeof head - n)) > 0;)
        n += static_cast<std::size_t>(got);
    ::close(fd);
    return t_text_encoding(head, n);
}

std::string pw_encoding_refusal(const char* path, const char* file)
{
    const char* encoding = pw_file_encoding(path);
    return encoding != nullptr ? t_encoding_text(file, encoding) : std::string();
}

void pw_refuse_encoding(const char* path, const char* file, FILE* log)
{
    const std::string refusal = pw_encoding_refusal(path, file);
    if (!refusal.empty())
        t_fail(log, "      Error. %s.\n", refusal.c_str());
}

FILE* pw_open_text(const char* name, FILE* log)
{
    FILE* fp = t_open_or_fail(name, "r", log);
    const std::string refusal = pw_encoding_refusal(name, name);
    if (!refusal.empty()) {
        std::fclose(fp);
        t_fail(log, "      Error. %s.\n", refusal.c_str());
    }
    return fp;
}

std::string pw_semicolon_cause(std::string_view line, const char* file, pw_separators seps)
{
    if (line.find(';') == std::string_view::npos)
        return "";
    std::string cause = "a semicolon as the field separator";
    if (has_decimal_comma(line))
        cause += " and a decimal comma";
    cause += " (";
    cause += file;
    cause += seps == pw_separators::blanks ? " takes blanks between fields"
                                           : " takes blanks, tabs or commas between fields";
    cause += " and a point as the decimal mark)";
    return cause;
}

std::string pw_why_no_number(std::string_view text, bool integer, std::string_view line,
                             const char* file, pw_separators seps)
{
    const std::string cause = text.find(';') != std::string_view::npos
                                  ? pw_semicolon_cause(line, file, seps)
                                  : std::string();
    const std::string head = integer ? "is no integer: " : "is no number: ";
    if (!cause.empty())
        return head + cause;
    const std::string hidden = hidden_cause(text);
    if (!hidden.empty())
        return head + hidden;
    char letter = 0;
    bool last = false;
    if (letter_among_digits(text, letter, last))
        return head + "the letter " + letter + (last ? " after" : " among") + " its digits" +
               (letter == 'O' || letter == 'o' ? " (a 0 typed as O?)" : "");
    return t_why_no_number(text, integer);
}

int pw_split_comma(std::string_view line, const std::vector<std::pair<int, int>>& spans,
                   bool zero_fraction)
{
    if (!blank_separated(line))
        return -1;
    for (std::size_t k = 0; k + 1 < spans.size(); ++k) {
        const auto [a, e] = spans[k];
        const auto [b, f] = spans[k + 1];
        if (a < 0 || b < 0 || b != e + 2 || line[static_cast<std::size_t>(e) + 1] != ',')
            continue;
        std::string_view whole = line.substr(static_cast<std::size_t>(a),
                                             static_cast<std::size_t>(e - a + 1));
        const std::string_view frac =
            line.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(f - b + 1));
        if (!whole.empty() && (whole[0] == '+' || whole[0] == '-'))
            whole.remove_prefix(1);
        if (!digits(whole) || !digits(frac))
            continue;
        if (!zero_fraction && frac.find_first_not_of('0') == std::string_view::npos)
            continue;
        return static_cast<int>(k);
    }
    return -1;
}

std::string pw_why_split_comma(std::string_view whole, std::string_view fraction)
{
    const std::string w(whole), f(fraction);
    return "is no number: a decimal comma (the decimal mark is a point, " + w + "." + f +
           "; a comma separates fields, so this reads as " + w + " and " + f + ")";
}

std::string pw_why_too_wide(std::size_t n, int width, bool integer)
{
    return "holds " + std::to_string(n) + " characters, more than the " + std::to_string(width) +
           " of " + (integer ? "an integer" : "a real") + " field";
}

std::vector<std::pair<int, int>> pw_field_spans(std::string_view line, std::string_view seps)
{
    std::vector<std::pair<int, int>> out;
    for (std::size_t k = 0; k < line.size();) {
        if (seps.find(line[k]) != std::string_view::npos) {
            ++k;
            continue;
        }
        const std::size_t first = k;
        while (k < line.size() && seps.find(line[k]) == std::string_view::npos)
            ++k;
        out.emplace_back(static_cast<int>(first), static_cast<int>(k) - 1);
    }
    return out;
}

bool pw_decimal_integer(std::string_view t)
{
    std::size_t k = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    const std::size_t first = k;
    while (k < t.size() && digit(t[k]))
        ++k;
    return k > first && k == t.size();
}

bool pw_decimal_real(std::string_view t)
{
    std::size_t k = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    std::size_t n = 0;
    for (; k < t.size() && digit(t[k]); ++k)
        ++n;
    if (k < t.size() && t[k] == '.')
        for (++k; k < t.size() && digit(t[k]); ++k)
            ++n;
    if (n == 0)
        return false;
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-'))
            ++k;
        const std::size_t first = k;
        while (k < t.size() && digit(t[k]))
            ++k;
        if (k == first)
            return false;
    }
    return k == t.size();
}

