// The three builds of the free-format reader: one scanner, set by a small
// traits struct each.
#pragma once

#include <cstdint>

// probeval's control lines: 12 parameters, 64-bit reals, two exponent
// digits, whole values only below 1e10.
struct ff_std {
    using real = double;
    static constexpr int nprm = 12;
    static constexpr int exp_digits = 2;
    static constexpr bool whole_bound = true;
    static constexpr const char* table = "1234567890+-.edED ";
};

// coilcalc's parameter line: the same scanner with 16 parameters.
struct ff_coil {
    using real = double;
    static constexpr int nprm = 16;
    static constexpr int exp_digits = 2;
    static constexpr bool whole_bound = true;
    static constexpr const char* table = "1234567890+-.ed ED";
};

// elmorient's mesh lines: 32-bit reals accumulated in 32-bit arithmetic,
// three exponent digits, whole values at every magnitude.
struct ff_orient {
    using real = float;
    static constexpr int nprm = 12;
    static constexpr int exp_digits = 3;
    static constexpr bool whole_bound = false;
    static constexpr const char* table = "1234567890+-.ed ED";
};
