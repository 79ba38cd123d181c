// "t-felms-struct.tmp": one 92-byte record per finite element in input order,
// ending with a record of 92 zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "struct_io.hpp"

inline constexpr int t_felm_max_nodes = 20;

struct t_felms {
    std::int32_t noe;                     // element number; 0 in the end record
    std::int32_t type;                    // element type code (203 ... 320)
    std::int32_t nop;                     // property number 0..maxprp
    std::int32_t node[t_felm_max_nodes];  // node numbers in input order, then 0
};
static_assert(sizeof(t_felms) == 92);
static_assert(offsetof(t_felms, noe) == 0);
static_assert(offsetof(t_felms, type) == 4);
static_assert(offsetof(t_felms, nop) == 8);
static_assert(offsetof(t_felms, node) == 12);

inline bool t_read_felms(FILE* fp, t_felms& rec) { return t_read_rec(fp, rec); }
inline bool t_write_felms(FILE* fp, const t_felms& rec) { return t_write_rec(fp, rec); }
