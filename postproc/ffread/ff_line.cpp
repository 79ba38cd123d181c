#include "ff_line.hpp"

#include <cstring>

namespace {

// rec holds the first min(len, 80) characters of a record of len characters.
void put_record(ff_line& line, const char* rec, std::size_t len)
{
    line.text.fill(' ');
    std::memcpy(line.text.data(), rec, len < ff_cols ? len : ff_cols);
}

} // namespace

bool ff_read_line(FILE* fp, ff_line& line)
{
    char rec[ff_cols];
    std::size_t len = 0;
    int ch = 0;
    int prev = 0;
    bool any = false;
    while ((ch = getc_unlocked(fp)) != EOF) {
        any = true;
        if (ch == '\n')
            break;
        if (len < ff_cols)
            rec[len] = static_cast<char>(ch);
        ++len;
        prev = ch;
    }
    if (!any)
        return false;
    // A CR LF line end: the CR is the record's last character.
    if (prev == '\r')
        --len;
    put_record(line, rec, len);
    return true;
}

ff_line ff_make_line(const char* text)
{
    std::size_t len = std::strlen(text);
    if (len > 0 && text[len - 1] == '\r')
        --len;
    ff_line line;
    put_record(line, text, len);
    return line;
}
