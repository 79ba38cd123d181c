// Texts, paths, line reading and the number syntax tests.
#include <cstdio>
#include <cstring>

#include "orx_util.hpp"
#include "shell_variant.hpp"

namespace {

// Offset behind the last separator, 0 when there is none.
std::size_t name_start(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? static_cast<std::size_t>(slash - path) + 1 : 0;
}

// Offset of the extension's "." in the file name, or the path's length.
std::size_t ext_start(const char* path)
{
    std::size_t start = name_start(path);
    // The search starts behind the last separator, so a dot in a directory name, as in /a.b/file,
    // is not taken for an extension.
    const char* dot = std::strrchr(path + start, '.');
    return dot != nullptr ? static_cast<std::size_t>(dot - path) : std::strlen(path);
}

void copy_part(const char* path, std::size_t from, std::size_t to, char* dest)
{
    // memmove lets dest be the path buffer itself; dest needs to - from + 1 bytes.
    std::memmove(dest, path + from, to - from);
    dest[to - from] = '\0';
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Needs cap of at least 1 and texts that do not overlap. With cap 4, "abcdef" becomes "abc" and
// the result is false.
bool orx_copy_cut(char* dest, int cap, const char* src)
{
    std::size_t n = std::strlen(src);
    bool fits = n < static_cast<std::size_t>(cap);
    if (!fits)
        n = static_cast<std::size_t>(cap) - 1;
    std::memcpy(dest, src, n);
    dest[n] = '\0';
    return fits;
}

bool orx_append_cut(char* dest, int cap, const char* src)
{
    // The bounded length keeps the scan inside cap; without a terminator there, dest is left
    // unchanged. With cap 8, "abcde" has 3 bytes left, so adding "xyz" stores "xy" and returns
    // false.
    std::size_t have = strnlen(dest, static_cast<std::size_t>(cap));
    if (have >= static_cast<std::size_t>(cap))
        return false;
    return orx_copy_cut(dest + have, cap - static_cast<int>(have), src);
}

extern "C" {

int ORX_str_len(const char* text)
{
    return static_cast<int>(std::strlen(text));
}

void ORX_str_cpy(char* dest, const char* src)
{
    std::strcpy(dest, src);
}

void ORX_str_cat(char* dest, const char* src)
{
    std::strcat(dest, src);
}

int ORX_str_cmp(const char* a, const char* b)
{
    // Bytes compare as unsigned, so those from 128 on sort after ASCII. The result is a
    // difference, not just a sign: "a" against "c" gives -2.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    while (*p != '\0' && *p == *q) {
        ++p;
        ++q;
    }
    return static_cast<int>(*p) - static_cast<int>(*q);
}

void ftnstrcpy(const char* text, int len, char* dest)
{
    int n = 0;
    // Bounds the characters read, not those kept, so dest never needs more than 1000 bytes.
    const int limit = len < 999 ? len : 999;
    for (int k = 0; k < limit && text[k] != '\0'; ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        // orxamgd keeps printable ASCII only (tabs and bytes from 128 go).
        if (orx_variant::orxamgd && (c < 32 || c > 127))
            continue;
        dest[n++] = text[k];
    }
    // Removes trailing padding: "AB  " with len 4 becomes "AB". Under orxamgd tabs were already
    // dropped in the loop.
    while (n > 0 && (dest[n - 1] == ' ' || (!orx_variant::orxamgd && dest[n - 1] == '\t')))
        --n;
    dest[n] = '\0';
}

int checkTypeInteger(const char* text)
{
    // Empty text fails here, so the loop can start at the second character.
    if (text[0] != '-' && !digit(text[0]))
        return 0;
    for (const char* p = text + 1; *p != '\0'; ++p)
        if (!digit(*p))
            return 0;
    return 1;
}

// Accepts "1.5e-3"; "1E5" fails because only a lower-case e counts, and "1e2.5" because no dot may
// follow the exponent.
int checkTypeFloat(const char* text)
{
    if (!(digit(text[0]) || text[0] == '.' || text[0] == '-'))
        return 0;
    bool dot = text[0] == '.';
    bool exponent = false;
    for (const char* p = text + 1; *p != '\0'; ++p) {
        if (digit(*p))
            continue;
        if (*p == '.' && !dot && !exponent) {
            dot = true;
            continue;
        }
        if (*p == 'e' && !exponent) {
            exponent = true;
            // The minus is consumed here because it is valid only right behind the e.
            if (p[1] == '-')
                ++p;
            continue;
        }
        return 0;
    }
    return 1;
}

void getPathName(const char* path, char* dest)
{
    copy_part(path, 0, name_start(path), dest);
}

void getLastName(const char* path, char* dest)
{
    if (path == nullptr || dest == nullptr)
        return;
    copy_part(path, name_start(path), std::strlen(path), dest);
}

// Root and extension join up to the whole path again: /a/b.c splits into /a/b and .c.
void getRootName(const char* path, char* dest)
{
    copy_part(path, 0, ext_start(path), dest);
}

void getExtName(const char* path, char* dest)
{
    copy_part(path, ext_start(path), std::strlen(path), dest);
}

int ORX_get_line(FILE* stream, char* buffer, int cap, int* cut)
{
    int n = 0;
    int c = std::fgetc(stream);
    if (cut != nullptr)
        *cut = 0;
    if (c == EOF) {
        buffer[0] = '\0';
        return EOF;
    }
    // The line is read to its end even when the buffer is full, so the next call starts on a new
    // line. With cap 5, "abcdefg" stores "abcd" and sets cut.
    for (; c != EOF && c != '\n'; c = std::fgetc(stream)) {
        if (c == '\r')
            continue;
        if (n < cap - 1)
            buffer[n++] = static_cast<char>(c);
        else if (cut != nullptr)
            *cut = 1;
    }
    buffer[n] = '\0';
    // A last line without a newline also returns this; EOF means that nothing was left to read.
    return '\n';
}

void CHKOS(int* flag)
{
    *flag = 1;
}

void chkos(int* flag)
{
    *flag = 0;
}

void chkos_(int* flag)
{
    *flag = 0;
}

} // extern "C"
