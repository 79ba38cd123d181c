/*
 * Splits a text into values for callers that read it item by item. next_line fills buf_,
 * next_token moves pos_ along it and fetches further lines as the item needs them, and int_value
 * and real_value check a token's form before converting it. open_ tells whether buf_ belongs to an
 * item: after end_item the next value asked for starts on a new line. A failed read leaves its
 * message in error_.
 */
#include "freelist.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "byte_order_mark.hpp"

FreeList::FreeList(FILE* fp, std::string name) : fp_(fp), name_(std::move(name))
{
    t_skip_bom(fp_);
}

bool FreeList::next_line()
{
    buf_.clear();
    pos_ = 0;
    int c = std::fgetc(fp_);
    // Only an end of file before any character counts as the end, so a last line without a newline
    // is still returned. line_ does not move here, which is why the end-of-file messages use line_
    // + 1.
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        buf_.push_back(static_cast<char>(c));
        c = std::fgetc(fp_);
    }
    if (!buf_.empty() && buf_.back() == '\r')
        buf_.pop_back();
    ++line_;
    return true;
}

bool FreeList::begin_item()
{
    open_ = next_line();
    if (!open_)
        error_ = name_ + ", line " + std::to_string(line_ + 1) + ": end of file";
    return open_;
}

void FreeList::end_item()
{
    buf_.clear();
    pos_ = 0;
    open_ = false;
}

bool FreeList::whole_line(std::string& s)
{
    end_item();
    if (!next_line()) {
        error_ = name_ + ", line " + std::to_string(line_ + 1) + ": end of file";
        return false;
    }
    s = buf_;
    end_item();
    return true;
}

FreeList::Status FreeList::fail(Status st, const std::string& what)
{
    error_ = name_ + ", line " + std::to_string(line_) + ": " + what;
    return st;
}

static bool is_sep(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

bool FreeList::value_on_line() const
{
    if (!open_)
        return false;
    std::size_t i = pos_;
    while (i < buf_.size() && is_sep(buf_[i]))
        ++i;
    return i < buf_.size();
}

FreeList::Status FreeList::next_token(std::string& tok)
{
    if (!open_ && !begin_item())
        return Status::end;
    for (;;) {
        // A run of separators counts as one: "1,,2" holds two values, with no empty one between
        // them. Blank lines are passed over.
        while (pos_ < buf_.size() && is_sep(buf_[pos_]))
            ++pos_;
        if (pos_ < buf_.size())
            break;
        if (!next_line()) {
            open_ = false;
            error_ = name_ + ", line " + std::to_string(line_ + 1) + ": end of file";
            return Status::end;
        }
    }
    std::size_t start = pos_;
    while (pos_ < buf_.size() && !is_sep(buf_[pos_]))
        ++pos_;
    tok = buf_.substr(start, pos_ - start);
    token_ = tok;
    return Status::ok;
}

// The index after the run of digits from i; `any` tells whether there was one.
static std::size_t scan_digits(const std::string& t, std::size_t i, bool& any)
{
    any = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
        ++i;
        any = true;
    }
    return i;
}

FreeList::Status FreeList::int_value(int& v)
{
    std::string tok;
    Status st = next_token(tok);
    if (st != Status::ok)
        return st;
    std::size_t i = (tok[0] == '+' || tok[0] == '-') ? 1 : 0;
    bool any = false;
    // Refuses "12x" and a lone sign, which strtoll would read as 12 and 0.
    if (scan_digits(tok, i, any) != tok.size() || !any)
        return fail(Status::bad, "\"" + tok + "\" is not an integer");
    errno = 0;
    long long n = std::strtoll(tok.c_str(), nullptr, 10);
    if (errno != 0 || n < INT_MIN || n > INT_MAX)
        return fail(Status::bad, "\"" + tok + "\" is out of the integer range");
    v = static_cast<int>(n);
    return Status::ok;
}

FreeList::Status FreeList::real_value(double& v)
{
    std::string tok;
    Status st = next_token(tok);
    if (st != Status::ok)
        return st;
    std::string t = tok;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    // expo starts true so that a number without an exponent passes; scan_digits sets it to false
    // for "1E".
    bool whole = false, frac = false, expo = true;
    i = scan_digits(t, i, whole);
    if (i < t.size() && t[i] == '.')
        i = scan_digits(t, i + 1, frac);
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        // strtod does not take D as an exponent letter: "1.5D+03" becomes "1.5E+03" and gives
        // 1500. tok keeps the text as written for the messages.
        t[i] = 'E';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        i = scan_digits(t, i, expo);
    }
    if (i != t.size() || !(whole || frac) || !expo)
        return fail(Status::bad, "\"" + tok + "\" is not a number");
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // ERANGE can also mean a value too close to zero, which is kept as strtod returns it; just an
    // overflow is refused.
    if (errno == ERANGE && (d > 1.0 || d < -1.0))
        return fail(Status::bad, "\"" + tok + "\" is out of the real range");
    v = d;
    return Status::ok;
}
