// "t-kind-struct.tmp": one 24-byte record naming the analysis for the
// programs outside the suite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "struct_io.hpp"

struct dt_kind_rec {
    std::int32_t isw_analysis;   // 0 scalar, 1 transient, 2 harmonic
    std::int32_t isw_dim;        // 0 planar, 1 axisymmetric, 2 three-dimensional
    std::int32_t isw_subkind;    // line 1 value 3 of a scalar analysis, else 0
    std::int32_t pad;            // always 0
    double freq;                 // frequency in hertz
};
static_assert(sizeof(dt_kind_rec) == 24);
static_assert(offsetof(dt_kind_rec, isw_analysis) == 0);
static_assert(offsetof(dt_kind_rec, isw_dim) == 4);
static_assert(offsetof(dt_kind_rec, isw_subkind) == 8);
static_assert(offsetof(dt_kind_rec, pad) == 12);
static_assert(offsetof(dt_kind_rec, freq) == 16);

inline bool dt_read_kind(FILE* fp, dt_kind_rec& rec) { return t_read_rec(fp, rec); }
inline bool dt_write_kind(FILE* fp, const dt_kind_rec& rec) { return t_write_rec(fp, rec); }
