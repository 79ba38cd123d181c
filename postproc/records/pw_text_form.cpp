/*
 * Judges a text input by its own form instead of converting it. One group of functions works on
 * the file: its first bytes give an encoding name, the name becomes a sentence, and the sentence
 * is returned or ends the run. The other group works on a line already in memory: it cuts out the
 * fields, checks number forms character by character, and looks for the semicolon or comma that
 * explains a refused field. No state is kept between calls.
 */
#include "pw_text_form.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "domain_text.hpp"
#include "log_lines.hpp"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool digits(std::string_view s)
{
    // The loop below would let an empty field through as digits.
    if (s.empty())
        return false;
    for (char c : s)
        if (!digit(c))
            return false;
    return true;
}

// A blank or a tab between the first and the last character that is none.
bool blank_separated(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t\r");
    const std::size_t last = line.find_last_not_of(" \t\r");
    // Blanks at the edges do not count: in " 0,025 " only "0,02" is searched, so the result is
    // false, while "1 0,025" gives true. A line of blanks alone has no first character and is
    // false too.
    return first != std::string_view::npos &&
           line.substr(first, last - first).find_first_of(" \t") != std::string_view::npos;
}

} // namespace

const char* pw_file_encoding(const char* path)
{
    struct stat st{};
    // This test stands before the open because opening a pipe could block, and reading from it
    // would take bytes its real reader needs.
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    unsigned char head[64];
    std::size_t n = 0;
    // A read may return less than asked, so the loop goes on until 64 bytes are held, the file
    // ends or a read fails.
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
    // The check reads through a descriptor of its own, so fp still stands at the start of the file
    // when it is returned.
    const std::string refusal = pw_encoding_refusal(name, name);
    if (!refusal.empty()) {
        std::fclose(fp);
        t_fail(log, "      Error. %s.\n", refusal.c_str());
    }
    return fp;
}

std::string pw_semicolon_cause(std::string_view line, const char* file, pw_separators seps)
{
    return t_semicolon_cause(line, file,
                             seps == pw_separators::blanks ? "blanks" : "blanks, tabs or commas");
}

std::string pw_why_no_number(std::string_view text, bool integer, std::string_view line,
                             const char* file, pw_separators seps)
{
    // The line is only searched for the cause when this field itself holds a semicolon; an empty
    // cause falls through to the general reason.
    const std::string cause = text.find(';') != std::string_view::npos
                                  ? pw_semicolon_cause(line, file, seps)
                                  : std::string();
    if (!cause.empty())
        return (integer ? "is no integer: " : "is no number: ") + cause;
    return t_why_no_number(text, integer);
}

int pw_split_comma(std::string_view line, const std::vector<std::pair<int, int>>& spans,
                   bool zero_fraction)
{
    if (!blank_separated(line))
        return -1;
    // Written as k + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t k = 0; k + 1 < spans.size(); ++k) {
        const auto [a, e] = spans[k];
        const auto [b, f] = spans[k + 1];
        // Exactly one character, a comma, may lie between the two fields. In "7 0,025" the spans
        // are (0,0), (2,2) and (4,6): the first pair is parted by a blank, the second has b = 4 =
        // 2 + 2, so 1 is returned.
        if (a < 0 || b < 0 || b != e + 2 || line[static_cast<std::size_t>(e) + 1] != ',')
            continue;
        std::string_view whole = line.substr(static_cast<std::size_t>(a),
                                             static_cast<std::size_t>(e - a + 1));
        const std::string_view frac =
            line.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(f - b + 1));
        // Only the first field may carry a sign: "-0,5" is a decimal comma, "0,-5" stays two
        // fields.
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

std::vector<std::pair<int, int>> pw_field_spans(std::string_view line, std::string_view seps)
{
    std::vector<std::pair<int, int>> out;
    // A run of separators yields no empty field: "1, 2" split at blanks and commas gives (0,0) and
    // (3,3).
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
    // A lone sign fails the first test, and "12-3" fails the second, since the scan stops at 2 of
    // 4 characters.
    return k > first && k == t.size();
}

bool pw_decimal_real(std::string_view t)
{
    std::size_t k = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
    // Counts the digits on both sides of the point together, so "5." and ".5" pass and "." does
    // not.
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
    // Anything left over refuses the text: "1.5+3" stops at the second sign, "0x10" at the x.
    return k == t.size();
}

