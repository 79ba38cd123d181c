// "g-belms-struct.tmp": one 44-byte record per boundary element in input
// order, ending with a record of 44 zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "struct_io.hpp"

inline constexpr int g_belm_max_nodes = 8;

struct g_belms {
    std::int32_t nob;                    // boundary-element number; 0 in the end record
    std::int32_t type;                   // 102, 103 (2-D); 203, 204, 206, 208 (3-D)
    std::int32_t nside;                  // side count, 1 unless the header asks for all sides
    std::int32_t node[g_belm_max_nodes]; // node numbers in input order, then 0
};
static_assert(sizeof(g_belms) == 44);
static_assert(offsetof(g_belms, nob) == 0);
static_assert(offsetof(g_belms, type) == 4);
static_assert(offsetof(g_belms, nside) == 8);
static_assert(offsetof(g_belms, node) == 12);

inline bool g_read_belms(FILE* fp, g_belms& rec) { return t_read_rec(fp, rec); }
inline bool g_write_belms(FILE* fp, const g_belms& rec) { return t_write_rec(fp, rec); }
