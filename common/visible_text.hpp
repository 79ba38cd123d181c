// Text quoted from an input with what a terminal does not show made
// visible, so that an error's echo of a line reads as the bytes it holds:
// a control byte or a byte of no UTF-8 character as "\xHH", an invisible
// character (a byte-order mark, a no-break or other space that separates
// no field, a zero-width or direction mark, the soft hyphen, a C1 control)
// as "<U+XXXX>". Other text is kept.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace t_visible_detail {

// The code point of the well-formed UTF-8 sequence at s[i] and its length;
// 0 for a byte that begins none.
inline std::size_t utf8_at(const std::string& s, std::size_t i, char32_t& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    const std::size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (len == 0 || i + len > s.size())
        return 0;
    cp = b & (len == 2 ? 0x1Fu : len == 3 ? 0x0Fu : 0x07u);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

inline bool invisible(char32_t cp)
{
    return (cp >= 0x80 && cp <= 0xA0) || cp == 0xAD || (cp >= 0x2000 && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x2064) || cp == 0x3000 ||
           cp == 0xFEFF;
}

} // namespace t_visible_detail

// s so shown. keep_tabs: a tab stays (a reader that takes it for a blank);
// else it is "\x09". bom (when given) is set when a byte-order mark was
// among the characters shown.
inline std::string t_visible_text(const std::string& s, bool keep_tabs = false,
                                  bool* bom = nullptr)
{
    std::string out;
    char code[16];
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if ((b >= 0x20 && b < 0x7F) || (b == '\t' && keep_tabs)) {
            out += s[i++];
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = b >= 0x80 ? t_visible_detail::utf8_at(s, i, cp) : 0;
        if (len == 0) {
            std::snprintf(code, sizeof code, "\\x%02X", b);
            out += code;
            ++i;
            continue;
        }
        if (t_visible_detail::invisible(cp)) {
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(cp));
            out += code;
            if (cp == 0xFEFF && bom != nullptr)
                *bom = true;
        } else {
            out.append(s, i, len);
        }
        i += len;
    }
    return out;
}
