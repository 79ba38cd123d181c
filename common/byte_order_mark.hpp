// The UTF-8 byte-order mark that spreadsheets ("CSV UTF-8") and some
// editors write before the first line of a text file. Every text reader of
// the suite skips it there, once; anywhere else it stays three characters
// that the reader's form refuses. Header only, so that the libraries built
// without the common library take it too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>

inline constexpr char t_bom[] = "\xEF\xBB\xBF";
inline constexpr std::size_t t_bom_size = sizeof t_bom - 1;

// True when the n characters at text begin with the mark.
inline bool t_starts_with_bom(const char* text, std::size_t n)
{
    return n >= t_bom_size && std::memcmp(text, t_bom, t_bom_size) == 0;
}

// Reads past the mark when fp stands at the start of its file and the file
// begins with it; otherwise fp reads on as before. A line reader calls it
// before each line: only the first one starts at offset 0.
inline void t_skip_bom(FILE* fp)
{
    const int c = std::getc(fp);
    if (c == EOF)
        return;
    // At offset 1 after one character, that character was the file's first.
    if (c != static_cast<unsigned char>(t_bom[0]) || std::ftell(fp) != 1) {
        std::ungetc(c, fp);
        return;
    }
    if (std::getc(fp) == static_cast<unsigned char>(t_bom[1]) &&
        std::getc(fp) == static_cast<unsigned char>(t_bom[2]))
        return;
    // Another character that begins with the same byte: the text's own.
    std::fseek(fp, 0, SEEK_SET);
}
