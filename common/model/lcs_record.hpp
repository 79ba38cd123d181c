// "t-lcs-struct.tmp": one 104-byte record per local coordinate system, in
// input order, ending with a record of 104 zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "struct_io.hpp"

// A local coordinate system: origin in metres and the orthonormal axis
// matrix a[3 * i + j], row i the global axis x, y, z, column j the local
// axis u, v, w.
struct t_lcs {
    std::int32_t lno;    // system number 1..maxprp; 0 in the end record
    std::int32_t isw;    // 0 cartesian, 1 cylindrical
    double origin[3];
    double a[9];
};
static_assert(sizeof(t_lcs) == 104);
static_assert(offsetof(t_lcs, lno) == 0);
static_assert(offsetof(t_lcs, isw) == 4);
static_assert(offsetof(t_lcs, origin) == 8);
static_assert(offsetof(t_lcs, a) == 32);

inline bool t_read_lcs(FILE* fp, t_lcs& rec) { return t_read_rec(fp, rec); }
inline bool t_write_lcs(FILE* fp, const t_lcs& rec) { return t_write_rec(fp, rec); }
