// The property record of the transient analysis, one per property in
// "at-prop-struct.tmp", and its readers and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "cntl.hpp"
#include "struct_io.hpp"

// Source vectors are real, components x, y, z. The end of a list is a record
// of zeros.
struct at_prop {
    std::int32_t nop;          // property number; 0 in the end record
    std::int32_t iswtv;        // B-H table number, 0 for a linear material
    std::int32_t isw_propsg;   // 1: per-element record in at-propsg-struct.tmp
    std::int32_t isw_j0vect;   // 1: per-element record in at-j0vect-struct.tmp
    double mu;                 // permeability (H/m)
    double m0[3];              // magnetization M
    double h0[3];              // impressed field H0
    double j0[3];              // source current density J0
    double sigma;              // conductivity
    std::int32_t lnob;         // local systems of M, H0, J0 (0 = global)
    std::int32_t lnoh;
    std::int32_t lnoj;
    std::int32_t pad;          // always 0
};

static_assert(std::is_trivially_copyable_v<at_prop> && std::is_standard_layout_v<at_prop>);
static_assert(sizeof(at_prop) == 120);
static_assert(offsetof(at_prop, nop) == 0);
static_assert(offsetof(at_prop, iswtv) == 4);
static_assert(offsetof(at_prop, isw_propsg) == 8);
static_assert(offsetof(at_prop, isw_j0vect) == 12);
static_assert(offsetof(at_prop, mu) == 16);
static_assert(offsetof(at_prop, m0) == 24);
static_assert(offsetof(at_prop, h0) == 48);
static_assert(offsetof(at_prop, j0) == 72);
static_assert(offsetof(at_prop, sigma) == 96);
static_assert(offsetof(at_prop, lnob) == 104);
static_assert(offsetof(at_prop, lnoh) == 108);
static_assert(offsetof(at_prop, lnoj) == 112);
static_assert(offsetof(at_prop, pad) == 116);

// One whole 120-byte record; false on a short read or write.
inline bool at_read_prop(FILE* in, at_prop& rec) { return t_read_rec(in, rec); }
inline bool at_write_prop(FILE* out, const at_prop& rec) { return t_write_rec(out, rec); }

// As as_rd_prop_struct, for "at-prop-struct.tmp".
std::vector<at_prop> at_rd_prop_struct(const cntl& c, FILE* in, FILE* log,
                                       const char* file = "at-prop-struct.tmp");
