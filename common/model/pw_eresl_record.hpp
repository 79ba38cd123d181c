// "pw-eresl-struct.tmp" and its variants: the element power record that
// losscalc writes and modelprep, reswrite, powscale and losssum read.
// A list ends with a record whose element number is 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "struct_io.hpp"

// 56 bytes, packed: element number, element type, property number, a
// reserved word (0), then the power densities em, pm, pe, pj and p0.
struct pw_eresl {
    std::int32_t noe = 0;
    std::int32_t itype = 0;
    std::int32_t nop = 0;
    std::int32_t pad0 = 0;
    double em = 0.0;
    double pm = 0.0;
    double pe = 0.0;
    double pj = 0.0;   // Joule power density
    double p0 = 0.0;
};
static_assert(sizeof(pw_eresl) == 56);
static_assert(offsetof(pw_eresl, itype) == 4 && offsetof(pw_eresl, nop) == 8 &&
              offsetof(pw_eresl, pad0) == 12 && offsetof(pw_eresl, em) == 16 &&
              offsetof(pw_eresl, pm) == 24 && offsetof(pw_eresl, pe) == 32 &&
              offsetof(pw_eresl, pj) == 40 && offsetof(pw_eresl, p0) == 48);
