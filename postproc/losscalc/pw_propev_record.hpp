// Impressed electric fields: "pw-propev-struct.tmp" per property (ended by an
// all-zero record) and "pw-e0vect-struct.tmp" per element. Complex values
// are (real, imaginary) pairs.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>

#include "struct_io.hpp"

// 64 bytes: the property's impressed field in components of local system
// lnoe (0: global components).
struct pw_propev {
    std::int32_t nop = 0;    // property number; 0 in the end record
    std::int32_t isw = 0;    // 1: an element's pw_e0vect record may replace e0
    std::complex<double> e0[3] = {};
    std::int32_t lnoe = 0;
    std::int32_t pad0 = 0;
};
static_assert(sizeof(pw_propev) == 64);
static_assert(offsetof(pw_propev, isw) == 4 && offsetof(pw_propev, e0) == 8 &&
              offsetof(pw_propev, lnoe) == 56 && offsetof(pw_propev, pad0) == 60);

// 56 bytes: one element's impressed field in global components.
struct pw_e0vect {
    std::int32_t noe = 0;
    std::int32_t isw = 0;    // 1: use this vector
    std::complex<double> e0[3] = {};
};
static_assert(sizeof(pw_e0vect) == 56);
static_assert(offsetof(pw_e0vect, isw) == 4 && offsetof(pw_e0vect, e0) == 8);
