// The property record of the scalar analysis, one per property in
// "sc-prop-struct.tmp", and its readers and writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "cntl.hpp"
#include "struct_io.hpp"

// No padding: the record is 88 bytes as it lies in memory. The end of a list
// is a record of zeros.
struct sc_prop {
    std::int32_t nop;     // property number; 0 in the end record
    std::int32_t iswtv;   // B-H table number, 0 for a linear material
    double coef;          // material coefficient (diagonal of the material tensor)
    double b0[3];         // flux-density offset B0 (B = B0 + T H)
    double h0[3];         // impressed field H0
    double value2;        // second material value (the volumetric source Q)
    double value3;        // third material value (the heat capacity c)
    std::int32_t lnob;    // local systems of B0 and H0 (0 = global)
    std::int32_t lnoh;
};

static_assert(std::is_trivially_copyable_v<sc_prop> && std::is_standard_layout_v<sc_prop>);
static_assert(sizeof(sc_prop) == 88);
static_assert(offsetof(sc_prop, nop) == 0);
static_assert(offsetof(sc_prop, iswtv) == 4);
static_assert(offsetof(sc_prop, coef) == 8);
static_assert(offsetof(sc_prop, b0) == 16);
static_assert(offsetof(sc_prop, h0) == 40);
static_assert(offsetof(sc_prop, value2) == 64);
static_assert(offsetof(sc_prop, value3) == 72);
static_assert(offsetof(sc_prop, lnob) == 80);
static_assert(offsetof(sc_prop, lnoh) == 84);

// One whole 88-byte record; false on a short read or write.
inline bool sc_read_prop(FILE* in, sc_prop& rec) { return t_read_rec(in, rec); }
inline bool sc_write_prop(FILE* out, const sc_prop& rec) { return t_write_rec(out, rec); }

// As as_rd_prop_struct, for "sc-prop-struct.tmp" (or "sc-prop-struct.org").
std::vector<sc_prop> sc_rd_prop_struct(const cntl& c, FILE* in, FILE* log,
                                       const char* file = "sc-prop-struct.tmp");
