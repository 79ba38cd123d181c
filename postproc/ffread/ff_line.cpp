#include "ff_line.hpp"

#include <cstring>

#include "byte_order_mark.hpp"

namespace {

// rec holds the first min(len, 80) characters of a record of len characters;
// spill tells whether a later one was neither blank nor tab.
void put_record(ff_line& line, const char* rec, std::size_t len, bool spill)
{
    line.text.fill(' ');
    std::memcpy(line.text.data(), rec, len < ff_cols ? len : ff_cols);
    line.spill = spill;
}

} // namespace

bool ff_read_line(FILE* fp, ff_line& line)
{
    char rec[ff_cols];
    std::size_t len = 0;
    std::size_t spilled = 0;   // characters past column 80 that are no blanks
    int ch = 0;
    int prev = 0;
    bool any = false;
    t_skip_bom(fp);
    while ((ch = getc_unlocked(fp)) != EOF) {
        any = true;
        if (ch == '\n')
            break;
        if (len < ff_cols)
            rec[len] = static_cast<char>(ch);
        else if (!ff_is_blank(static_cast<char>(ch)))
            ++spilled;
        ++len;
        prev = ch;
    }
    if (!any)
        return false;
    // A CR LF line end: the CR is the record's last character.
    if (prev == '\r') {
        if (len > ff_cols)
            --spilled;
        --len;
    }
    put_record(line, rec, len, spilled > 0);
    return true;
}

ff_line ff_make_line(const char* text)
{
    std::size_t len = std::strlen(text);
    if (len > 0 && text[len - 1] == '\r')
        --len;
    bool spill = false;
    for (std::size_t k = ff_cols; k < len; ++k)
        spill = spill || !ff_is_blank(text[k]);
    ff_line line;
    put_record(line, text, len, spill);
    return line;
}

std::string ff_line_text(const ff_line& line)
{
    std::size_t len = ff_cols;
    while (len > 0 && line.text[len - 1] == ' ')
        --len;
    return std::string(line.text.data(), len);
}

std::string ff_field_text(const ff_line& line, const ff_spans& s, int k)
{
    if (k < 1 || k > s.count || s.first[k - 1] == 0)
        return "";
    const int a = s.first[k - 1];
    return std::string(line.text.data() + a - 1, static_cast<std::size_t>(s.last[k - 1] - a + 1));
}

std::vector<std::pair<int, int>> ff_span_pairs(const ff_spans& s)
{
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < s.count; ++k)
        out.emplace_back(s.first[k] - 1, s.first[k] == 0 ? -1 : s.last[k] - 1);
    return out;
}
