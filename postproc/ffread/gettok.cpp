#include "ff_line.hpp"

// A blank, a tab or a comma ends a field; a run of blanks and tabs is one
// separator. The commas met since the previous field ended (the one that
// ended it included) place max(commas - 1, 0) empty fields before the next
// field, so "1,,2" and "1 ,, 2" hold an empty middle field and "1 , 2" does
// not; commas after the last field add nothing.
ff_spans gettok(const ff_line& line)
{
    ff_spans s;
    int commas = 0;
    int open = 0;   // first column of the field being read, 0 between fields
    auto close = [&](int last) {
        s.first[s.count] = open;
        s.last[s.count] = last;
        ++s.count;
        open = 0;
    };
    for (int col = 1; col <= ff_cols; ++col) {
        const char ch = line.text[col - 1];
        if (ff_is_blank(ch) || ch == ',') {
            if (open != 0) {
                close(col - 1);
                commas = 0;
            }
            if (ch == ',')
                ++commas;
            continue;
        }
        if (open == 0) {
            // At most 79 fields fit in 80 columns, empty ones included.
            for (; commas > 1; --commas)
                ++s.count;   // spans stay 0
            commas = 0;
            open = col;
        }
    }
    if (open != 0)
        close(ff_cols);
    return s;
}
