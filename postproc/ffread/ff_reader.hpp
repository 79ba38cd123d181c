// Free-format reader of the hand-written control lines: a field scanner
// (getnum), a whole line turned into parameters (getprm) and the next line
// of a control file (rdprm). V is one of the traits of ff_variants.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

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
};

// Scans columns first..last of line (1-based); first <= 0 or last < first
// gives the zero number with code 0.
template <class V>
ff_number<V> getnum(const ff_line& line, int first, int last);

constexpr int ff_text_len = 8;
constexpr int ff_status_eof = 999;

// One line's parameters: fields beyond nprm are ignored, empty and
// non-number fields read as 0; text holds each field's first 8 characters,
// blank filled.
template <class V>
struct ff_params {
    std::array<typename V::real, V::nprm> rval{};
    std::array<std::int32_t, V::nprm> ival{};
    int count = 0;
    std::array<std::array<char, ff_text_len>, V::nprm> text{};
    std::array<bool, V::nprm> bad{};   // a field that is no number (its values 0)
    int status = 0;
};

template <class V>
ff_params<V> getprm(const ff_line& line);

// Reads the next line of fp into p through getprm; at end of file sets
// p.status to 999 and leaves the rest of p as it was. Returns false there.
template <class V>
bool rdprm(FILE* fp, ff_params<V>& p);
