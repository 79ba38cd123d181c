/*
 * Reads the text a byte at a time through a 64 KiB window on the caller's stream; the number, word
 * and line reads are built on peek() and get(). base_, pos_ and len_ tie the window to the file:
 * base_ + pos_ is the offset of the next byte, so whatever moves the window has to move base_ with
 * it. A read that fails does not put back what it has consumed. Text for messages is taken from
 * the window or, failing that, by a seek that restores the stream's position.
 */
#include "mt_scan.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "byte_order_mark.hpp"
#include "domain_text.hpp"
#include "visible_text.hpp"

namespace {

bool is_blank(int c)
{
    // EOF is none of these, so skip_blanks() stops at the end of the text.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace

MtScan::MtScan(FILE* fp) : fp_(fp), buf_(1 << 16)
{
    t_skip_bom(fp_);
    // Taken after the mark is skipped, so offsets count from the true file start; a stream without
    // a position (ftell gives -1) counts from 0.
    base_ = std::max(0L, std::ftell(fp_));
    field_at_ = line_at_ = base_;
}

int MtScan::refill()
{
    // peek() calls this with the whole window consumed, so base_ moves on by len_. At the end of
    // the text len_ becomes 0 and further calls leave base_ in place.
    base_ += static_cast<long long>(len_);
    len_ = std::fread(buf_.data(), 1, buf_.size(), fp_);
    pos_ = 0;
    return len_ == 0 ? EOF : static_cast<unsigned char>(buf_[0]);
}

int MtScan::peek_at(std::size_t k)
{
    if (pos_ + k >= len_) {
        // Keep the unread bytes and fill up behind them.
        std::copy(buf_.begin() + static_cast<long>(pos_), buf_.begin() + static_cast<long>(len_),
                  buf_.begin());
        len_ -= pos_;
        // With pos_ 65530 and len_ 65536, six bytes move to the front and base_ grows by 65530, so
        // offset() is unchanged.
        base_ += static_cast<long long>(pos_);
        pos_ = 0;
        len_ += std::fread(buf_.data() + len_, 1, buf_.size() - len_, fp_);
        if (k >= len_)
            return EOF;
    }
    return static_cast<unsigned char>(buf_[pos_ + k]);
}

bool MtScan::at_byte_order_mark()
{
    skip_blanks();
    for (std::size_t k = 0; k < t_bom_size; ++k)
        if (peek_at(k) != static_cast<unsigned char>(t_bom[k]))
            return false;
    return true;
}

void MtScan::skip_blanks()
{
    while (is_blank(peek()))
        get();
}

bool MtScan::digits(std::string& out)
{
    std::size_t before = out.size();
    while (is_digit(peek()))
        out += static_cast<char>(get());
    return out.size() > before;
}

bool MtScan::int_value(int& v)
{
    skip_blanks();
    field_at_ = offset();
    int c = peek();
    const bool minus = c == '-';
    if (c == '+' || c == '-')
        c = (get(), peek());
    if (!is_digit(c))
        return false;
    // Every digit is read; a number beyond the int range fails.
    long long n = 0;
    // n stops growing once it is above INT_MAX, so it cannot overflow: 99999999999 stays at
    // 9999999999, its last digit is still consumed, and the range check refuses it. 2147483648 is
    // held exactly, which lets -2147483648 pass.
    for (; is_digit(c); c = (get(), peek()))
        if (n <= INT_MAX)
            n = n * 10 + (c - '0');
    if (minus)
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    v = static_cast<int>(n);
    return true;
}

bool MtScan::real_value(double& v, bool bare_exponent)
{
    skip_blanks();
    field_at_ = offset();
    std::string text;
    if (peek() == '+' || peek() == '-')
        text += static_cast<char>(get());
    bool any = digits(text);
    if (peek() == '.') {
        text += static_cast<char>(get());
        // digits() stands first so that it runs even when digits came before the point: "5." and
        // ".5" pass, "." alone fails.
        any = digits(text) || any;
    }
    if (!any)
        return false;
    int c = peek();
    if (c == 'e' || c == 'E' || (bare_exponent && (c == '+' || c == '-'))) {
        if (c == 'e' || c == 'E')
            get();
        // The E is put in for a bare exponent too, since strtod would stop at the sign of
        // "1.5+100". Without bare_exponent that sign stays unread and the value is 1.5.
        text += 'E';
        if (peek() == '+' || peek() == '-')
            text += static_cast<char>(get());
        if (!digits(text))
            return false;
    }
    errno = 0;
    double d = std::strtod(text.c_str(), nullptr);
    // An overflowing number such as 1e999 comes back from strtod as infinity and is refused here.
    if (!std::isfinite(d))
        return false;
    v = d;
    return true;
}

bool MtScan::literal(char c)
{
    if (peek() != static_cast<unsigned char>(c))
        return false;
    get();
    return true;
}

bool MtScan::token(std::string& s)
{
    skip_blanks();
    s.clear();
    while (peek() != EOF && !is_blank(peek()))
        s += static_cast<char>(get());
    return !s.empty();
}

bool MtScan::chars_to(char stop, std::string& s, std::size_t max)
{
    s.clear();
    for (;;) {
        int c = get();
        if (c == EOF)
            return false;
        if (c == static_cast<unsigned char>(stop))
            return true;
        // Tested after the stop character, so exactly max characters followed by the stop still
        // pass.
        if (s.size() == max)
            return false;
        s += static_cast<char>(c);
    }
}

bool MtScan::whole_line(std::string& s)
{
    s.clear();
    // Tells the end of the text from an empty line, which returns true with s empty.
    if (peek() == EOF)
        return false;
    for (int c = get(); c != EOF && c != '\n'; c = get())
        s += static_cast<char>(c);
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    return true;
}

bool MtScan::skip_line()
{
    if (peek() == EOF)
        return false;
    for (int c = get(); c != EOF && c != '\n'; c = get()) {
    }
    return true;
}

void MtScan::field_text(std::string& s)
{
    s.clear();
    field_at_ = offset();
    // The comma or newline stays unread for at_field_end() and at_row_end(); a CR before the
    // newline is consumed but dropped from s.
    for (int c = peek(); c != EOF && c != ',' && c != '\n'; c = peek())
        s += static_cast<char>(get());
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
}

bool MtScan::blanks_to_line_end()
{
    int c = peek();
    // Looks ahead without consuming, so blanks that turn out to lie before more text are still
    // there for the next read.
    for (std::size_t k = 0; c == ' ' || c == '\t'; c = peek_at(++k)) {
    }
    return c == '\n' || c == '\r' || c == EOF;
}

bool MtScan::at_row_end()
{
    for (;;) {
        int c = peek();
        while (c == ' ' || c == '\t') {
            get();
            c = peek();
        }
        if (c != ',')
            return c == '\n' || c == '\r' || c == EOF;
        get();
    }
}

bool MtScan::at_text_end()
{
    skip_blanks();
    return peek() == EOF;
}

std::string MtScan::line_ahead()
{
    // Passing the line ends first makes get() move line_at_ to the line of the next field.
    skip_blanks();
    return text_at(line_at_, false);
}

std::string MtScan::text_at(long long at, bool to_comma)
{
    std::string s;
    // From the buffer where it still holds the text and its end: a short
    // file is read once, whatever its rows ask for their messages.
    if (at >= base_ && at <= base_ + static_cast<long long>(len_)) {
        const char* begin = buf_.data() + (at - base_);
        const char* end = buf_.data() + len_;
        const char* stop = std::find_if(begin, end, [&](char c) {
            return c == '\n' || (to_comma && c == ',');
        });
        // A stop found in the window ends the text. Without one, the window's end counts only if
        // the file ended there; otherwise the text may go on in the file and is read from there.
        if (stop != end || (len_ < buf_.size() && std::feof(fp_))) {
            s.assign(begin, stop);
            if (!s.empty() && s.back() == '\r')
                s.pop_back();
            return s;
        }
    }
    const long back = std::ftell(fp_);
    if (back < 0 || std::fseek(fp_, static_cast<long>(at), SEEK_SET) != 0)
        return s;
    for (int c = std::getc(fp_); c != EOF && c != '\n' && !(to_comma && c == ',');
         c = std::getc(fp_))
        s += static_cast<char>(c);
    // The window may still hold unread bytes, and the next refill has to go on right behind them.
    std::fseek(fp_, back, SEEK_SET);
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    return s;
}

const char* MtScan::encoding()
{
    unsigned char head[64];
    std::size_t n = 0;
    for (int c; n < sizeof head && (c = peek_at(n)) != EOF; ++n)
        head[n] = static_cast<unsigned char>(c);
    return t_text_encoding(head, n);
}

std::string mt_visible(const std::string& s)
{
    return t_visible_text(s);
}

std::string mt_bom_inside(const std::string& s)
{
    return s.find(t_bom) != std::string::npos ? std::string(": ") + t_bom_inside_cause
                                              : std::string();
}
