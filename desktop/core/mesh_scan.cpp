/*
 * Reads blank-separated ints, reals and words from an open file through a buffer of 1 MiB. Each
 * public read skips blanks, works on the characters between pos_ and len_ and moves pos_ past what
 * it consumed, also when it fails, so a failed read does not go back. The number reads first slide
 * the buffer so that an ordinary number lies in one piece; one that may run past the buffer is
 * followed across refills. The FILE's own position runs ahead of what has been scanned.
 */
#include "mesh_scan.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "byte_order_mark.hpp"

namespace {

// Longer numbers than this are read character by character.
constexpr std::size_t kNumberRoom = 128;

bool is_blank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The value of a decimal number's characters: false when they do not give
// a finite one. An underflow keeps strtod's rounded value.
bool real_of(const char* first, const char* last, double& v)
{
    double d = 0;
    auto [ptr, ec] = std::from_chars(first, last, d);
    // Overflow and underflow both come back as out of range with d unset, so strtod decides: 1e400
    // becomes infinite and fails the test below, 1e-400 becomes 0 and is accepted.
    if (ec == std::errc::result_out_of_range || ptr != last)
        d = std::strtod(std::string(first, last).c_str(), nullptr);
    else if (ec != std::errc())
        return false;
    if (!std::isfinite(d))
        return false;
    v = d;
    return true;
}

}  // namespace

MeshScan::MeshScan(FILE* fp) : fp_(fp), buf_(1 << 20)
{
    // This must come before the first fread, which would take the mark into the buffer.
    t_skip_bom(fp_);
}

// Overwrites the whole buffer, so call it only when no unread character is left; ahead() is the
// variant that keeps them. A short read marks the end of the file, after which calls read nothing
// and return false.
bool MeshScan::fill()
{
    len_ = eof_ ? 0 : std::fread(buf_.data(), 1, buf_.size(), fp_);
    eof_ = len_ < buf_.size();
    pos_ = 0;
    return len_ > 0;
}

void MeshScan::ahead(std::size_t n)
{
    if (len_ - pos_ >= n || eof_)
        return;
    // With 30 characters unread, those 30 move to the front and the file's next ones follow them.
    // Pointers into the buffer taken before the call no longer fit.
    std::size_t kept = len_ - pos_;
    std::memmove(buf_.data(), buf_.data() + pos_, kept);
    std::size_t got = std::fread(buf_.data() + kept, 1, buf_.size() - kept, fp_);
    eof_ = got < buf_.size() - kept;
    pos_ = 0;
    len_ = kept + got;
}

void MeshScan::skip_blanks()
{
    for (;;) {
        const char* p = buf_.data() + pos_;
        const char* last = buf_.data() + len_;
        while (p < last && is_blank(static_cast<unsigned char>(*p)))
            ++p;
        pos_ = static_cast<std::size_t>(p - buf_.data());
        if (p < last || !fill())
            return;
    }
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
    ahead(kNumberRoom);
    const char* p = buf_.data() + pos_;
    const char* last = buf_.data() + len_;
    bool negative = false;
    if (p < last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == last || !is_digit(static_cast<unsigned char>(*p))) {
        // A sign without a digit after it stays consumed.
        pos_ = static_cast<std::size_t>(p - buf_.data());
        return false;
    }
    // Every digit is consumed, as the formatted read does, even past the
    // range; the value then fails.
    long long n = 0;
    bool over = false;
    for (;;) {
        while (p < last && is_digit(static_cast<unsigned char>(*p))) {
            if (!over) {
                n = n * 10 + (*p - '0');
                // The limit is one past INT_MAX so that -2147483648 still passes; +2147483648
                // fails the range check at the end. Once over is set n stops growing, so it cannot
                // overflow.
                over = n > static_cast<long long>(INT_MAX) + 1;
            }
            ++p;
        }
        pos_ = static_cast<std::size_t>(p - buf_.data());
        // A run of digits longer than the room goes on in the next fill.
        if (p < last || !fill() || !is_digit(peek()))
            break;
        p = buf_.data() + pos_;
        last = buf_.data() + len_;
    }
    if (negative)
        n = -n;
    if (over || n < INT_MIN || n > INT_MAX)
        return false;
    v = static_cast<int>(n);
    return true;
}

bool MeshScan::real_span(const char*& end, bool& ok) const
{
    const char* p = buf_.data() + pos_;
    const char* last = buf_.data() + len_;
    auto run = [&] {
        const char* from = p;
        while (p < last && is_digit(*p))
            ++p;
        return p > from;
    };
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    bool any = run();
    if (p < last && *p == '.') {
        ++p;
        // run() stands first because any is already true for 1.25, and the digits after the point
        // would otherwise stay unread.
        any = run() || any;
    }
    ok = any;
    if (any && p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < last && (*p == '+' || *p == '-'))
            ++p;
        ok = run();
    }
    end = p;
    return p < last || eof_;
}

bool MeshScan::real_value(double& v)
{
    skip_blanks();
    ahead(kNumberRoom);
    const char* end = nullptr;
    bool ok = false;
    // pos_ has not moved yet, so the slow read starts again at the sign.
    if (!real_span(end, ok))
        return real_value_slow(v);
    const char* first = buf_.data() + pos_;
    pos_ = static_cast<std::size_t>(end - buf_.data());
    if (!ok)
        return false;
    // from_chars takes no plus sign before the number.
    if (*first == '+')
        ++first;
    return real_of(first, end, v);
}

bool MeshScan::real_value_slow(double& v)
{
    // peek() may refill the buffer in the middle of the number, so its characters are gathered
    // here instead of being addressed in place.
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
    return real_of(text.data(), text.data() + text.size(), v);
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
