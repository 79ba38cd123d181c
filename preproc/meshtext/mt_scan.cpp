#include "mt_scan.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "byte_order_mark.hpp"
#include "visible_text.hpp"

namespace {

bool is_blank(int c)
{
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
}

int MtScan::peek()
{
    if (pos_ == len_) {
        len_ = std::fread(buf_.data(), 1, buf_.size(), fp_);
        pos_ = 0;
        if (len_ == 0)
            return EOF;
    }
    return static_cast<unsigned char>(buf_[pos_]);
}

int MtScan::peek_at(std::size_t k)
{
    if (pos_ + k >= len_) {
        // Keep the unread bytes and fill up behind them.
        std::copy(buf_.begin() + static_cast<long>(pos_), buf_.begin() + static_cast<long>(len_),
                  buf_.begin());
        len_ -= pos_;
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

int MtScan::get()
{
    int c = peek();
    if (c != EOF) {
        ++pos_;
        if (c == '\n')
            ++line_;
    }
    return c;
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
    std::string text;
    if (peek() == '+' || peek() == '-')
        text += static_cast<char>(get());
    if (!digits(text))
        return false;
    errno = 0;
    long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    v = static_cast<int>(n);
    return true;
}

bool MtScan::real_value(double& v, bool bare_exponent)
{
    skip_blanks();
    std::string text;
    if (peek() == '+' || peek() == '-')
        text += static_cast<char>(get());
    bool any = digits(text);
    if (peek() == '.') {
        text += static_cast<char>(get());
        any = digits(text) || any;
    }
    if (!any)
        return false;
    int c = peek();
    if (c == 'e' || c == 'E' || (bare_exponent && (c == '+' || c == '-'))) {
        if (c == 'e' || c == 'E')
            get();
        text += 'E';
        if (peek() == '+' || peek() == '-')
            text += static_cast<char>(get());
        if (!digits(text))
            return false;
    }
    errno = 0;
    double d = std::strtod(text.c_str(), nullptr);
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
        if (s.size() == max)
            return false;
        s += static_cast<char>(c);
    }
}

bool MtScan::whole_line(std::string& s)
{
    s.clear();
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

std::string mt_visible(const std::string& s)
{
    return t_visible_text(s);
}

std::string mt_bom_inside(const std::string& s)
{
    return s.find(t_bom) != std::string::npos ? ": a byte-order mark stands inside the file"
                                              : std::string();
}
