#include "mesh_scan.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

MeshScan::MeshScan(FILE* fp) : fp_(fp), buf_(1 << 20) {}

bool MeshScan::fill()
{
    len_ = std::fread(buf_.data(), 1, buf_.size(), fp_);
    pos_ = 0;
    return len_ > 0;
}

void MeshScan::skip_blanks()
{
    while (is_blank(peek()))
        ++pos_;
}

bool MeshScan::digits(std::string& text)
{
    std::size_t before = text.size();
    for (int c = peek(); is_digit(c); c = peek()) {
        text += static_cast<char>(c);
        ++pos_;
    }
    return text.size() > before;
}

bool MeshScan::int_value(int& v)
{
    skip_blanks();
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++pos_;
    }
    if (!is_digit(peek()))
        return false;
    // Every digit is consumed, as the formatted read does, even past the
    // range; the value then fails.
    long long n = 0;
    bool over = false;
    for (int c = peek(); is_digit(c); c = peek()) {
        ++pos_;
        if (!over) {
            n = n * 10 + (c - '0');
            over = n > static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative)
        n = -n;
    if (over || n < INT_MIN || n > INT_MAX)
        return false;
    v = static_cast<int>(n);
    return true;
}

bool MeshScan::real_value(double& v)
{
    skip_blanks();
    std::string& text = text_;
    text.clear();
    if (peek() == '-')
        text += '-';
    if (peek() == '+' || peek() == '-')
        ++pos_;
    bool any = digits(text);
    if (peek() == '.') {
        text += '.';
        ++pos_;
        any = digits(text) || any;
    }
    if (!any)
        return false;
    if (peek() == 'e' || peek() == 'E') {
        ++pos_;
        text += 'E';
        if (peek() == '+' || peek() == '-') {
            text += static_cast<char>(peek());
            ++pos_;
        }
        if (!digits(text))
            return false;
    }
    double d = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, d);
    if (ec == std::errc::result_out_of_range || ptr != end)
        d = std::strtod(text.c_str(), nullptr);    // underflow keeps its rounded value
    else if (ec != std::errc())
        return false;
    if (!std::isfinite(d))
        return false;
    v = d;
    return true;
}

bool MeshScan::token(std::string& s)
{
    skip_blanks();
    s.clear();
    for (int c = peek(); c != EOF && !is_blank(c); c = peek()) {
        s += static_cast<char>(c);
        ++pos_;
    }
    return !s.empty();
}
