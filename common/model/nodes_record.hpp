// "t-nodes-struct.tmp": one 32-byte record per node line in input order,
// ending with a record whose node number is 0 (coordinates 0.0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "struct_io.hpp"

struct t_nodes {
    std::int32_t nog;    // node number; 0 in the end record
    std::int32_t pad;    // written as 0, never read
    double x;            // global x (r of an axisymmetric model), metres
    double y;            // global y (z of an axisymmetric model)
    double z;
};
static_assert(sizeof(t_nodes) == 32);
static_assert(offsetof(t_nodes, nog) == 0);
static_assert(offsetof(t_nodes, pad) == 4);
static_assert(offsetof(t_nodes, x) == 8);
static_assert(offsetof(t_nodes, y) == 16);
static_assert(offsetof(t_nodes, z) == 24);

inline bool t_read_nodes(FILE* fp, t_nodes& rec) { return t_read_rec(fp, rec); }
inline bool t_write_nodes(FILE* fp, const t_nodes& rec) { return t_write_rec(fp, rec); }
