// "t-felm-cntr.tmp": one 28-byte record per element record of
// "t-felms-struct.tmp", in the same order, ending with a lone int32 0.
// The record has no padding; it is written as the element number and then
// the three coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct __attribute__((packed)) t_felm_cntr {
    std::int32_t noe;    // element number
    double x;            // centre, global coordinates in metres
    double y;
    double z;            // 0.0 for the two-dimensional types
};
static_assert(sizeof(t_felm_cntr) == 28);
static_assert(offsetof(t_felm_cntr, noe) == 0);
static_assert(offsetof(t_felm_cntr, x) == 4);
static_assert(offsetof(t_felm_cntr, y) == 12);
static_assert(offsetof(t_felm_cntr, z) == 20);

// Which part of a centre record failed to transfer.
enum class t_felm_cntr_io { ok, noe, coords };

t_felm_cntr_io t_read_felm_cntr(FILE* fp, t_felm_cntr& rec);
t_felm_cntr_io t_write_felm_cntr(FILE* fp, const t_felm_cntr& rec);

// Reads the next centre record for element `noe` as the element-structure,
// coupling and result steps do: a short read of the number logs
// "t-felm-cntr.tmp(r1)", a different number adds "finite element no. is
// different." and both numbers, a short read of the coordinates logs
// "(r2)"; each ends the run. xyz: output, size 3.
void t_rd_felm_cntr_next(FILE* fp, int noe, double* xyz, FILE* log);
