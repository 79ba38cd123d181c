// Free-format reader of the hand-written control lines: a field scanner
// (getnum), a whole line turned into parameters (getprm) and the next line
// of a control file (rdprm). V is one of the traits of ff_variants.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "ff_line.hpp"
#include "ff_variants.hpp"

// Field classes of getnum.
enum ff_code : int {
    ff_integer = 0,
    ff_real = 1,
    ff_bad_char = -1,   // a character outside the scanner's table
    ff_blank = -2,      // nothing but blanks
};

template <class V>
struct ff_number {
    typename V::real value = 0;
    std::int32_t whole = 0;   // nearest integer, halves away from zero
    int code = ff_integer;
    bool number = true;       // false: a field that is no number, read as 0
    bool in_range = true;     // false: a value beyond the 32-bit whole range,
                              // whose whole value is saturated or 0
    bool integral = true;     // the value is a whole number (to rounding)
};

// Scans columns first..last of line (1-based); first <= 0 or last < first
// gives the zero number with code 0.
template <class V>
ff_number<V> getnum(const ff_line& line, int first, int last);

constexpr int ff_text_len = 8;
constexpr int ff_status_eof = 999;

// One line's parameters: fields beyond nprm are ignored, empty and
// non-number fields read as 0; text holds each field's first 8 characters,
// blank filled; wide marks a number beyond the 32-bit whole range, frac one
// that is no whole number.
template <class V>
struct ff_params {
    std::array<typename V::real, V::nprm> rval{};
    std::array<std::int32_t, V::nprm> ival{};
    int count = 0;
    std::array<std::array<char, ff_text_len>, V::nprm> text{};
    std::array<bool, V::nprm> bad{};   // a field that is no number (its values 0)
    std::array<bool, V::nprm> wide{};
    std::array<bool, V::nprm> frac{};
    int status = 0;
};

template <class V>
ff_params<V> getprm(const ff_line& line);

// Reads the next line of fp into p through getprm; at end of file sets
// p.status to 999 and leaves the rest of p as it was. Returns false there.
template <class V>
bool rdprm(FILE* fp, ff_params<V>& p);

// What keeps a line's fields from being taken as the values they stand
// for: text past column 80, a field that is no number or lies beyond the
// real range, a field taken as a whole number that is not one or lies
// beyond the 32-bit range.
enum ff_fault_kind : int {
    ff_fault_none = 0,
    ff_fault_spill,
    ff_fault_number,
    ff_fault_real_range,
    ff_fault_whole,
    ff_fault_whole_range,
};

struct ff_fault {
    ff_fault_kind kind = ff_fault_none;
    int field = 0;       // 1-based; 0 for a fault of the whole line
    int real_bits = 64;  // the build's reals
};

// The first fault of a line whose fields 1..nfields the caller takes, bit
// k - 1 of whole set for each field k taken as a whole number. Missing and
// empty fields are no fault: they read as 0.
template <class V>
ff_fault ff_check(const ff_line& line, const ff_params<V>& p, int nfields,
                  std::uint32_t whole);

// The fault as the control-line readers log it, e.g.
// "      Error. illegal double parameter. ip = 3 \n".
std::string ff_fault_text(const ff_fault& f);
// The fault in words for a one-line error, e.g. "field 3 is no number".
std::string ff_fault_what(const ff_fault& f);
// The why of a field's fault in the one form of a refused field
// (common/domain_text.hpp), text the field as it stood, line the whole
// line of `file`: "is no number: a unit typed in the cell (...)", "is no
// integer: a decimal number where an integer is due", "beyond the 32-bit
// integer range".
std::string ff_fault_why(const ff_fault& f, std::string_view text, std::string_view line,
                         const char* file);
