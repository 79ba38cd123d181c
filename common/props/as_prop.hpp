// The property record of the harmonic analysis, one per property in
// "as-prop-struct.tmp", and its readers and writers.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "cntl.hpp"
#include "struct_io.hpp"

// Source vectors are complex phasors (real, imaginary) per component x, y, z.
// The end of a list is a record of zeros.
struct as_prop {
    std::int32_t nop;              // property number; 0 in the end record
    std::int32_t iswtv;            // B-H table number, 0 for a linear material
    std::int32_t isw_propsg;       // 1: per-element record in as-propsg-struct.tmp
    std::int32_t isw_j0vect;       // 1: per-element record in as-j0vect-struct.tmp
    std::int32_t isw_propep;       // 1: per-element record in as-propep-struct.tmp
    std::int32_t isw_propcp;       // 1: per-element record in as-propcp-struct.tmp
    double mu_re;                  // real part of the permeability (H/m)
    std::complex<double> m0[3];    // magnetization M
    std::complex<double> h0[3];    // impressed field H0
    std::complex<double> j0[3];    // source current density J0
    double sigma;                  // conductivity
    double value3;                 // third material value (paired with as-propep)
    double mu_im;                  // imaginary part of the permeability
    std::int32_t lnob;             // local systems of M, H0, J0 (0 = global)
    std::int32_t lnoh;
    std::int32_t lnoj;
    std::int32_t pad;              // always 0
};

static_assert(std::is_trivially_copyable_v<as_prop> && std::is_standard_layout_v<as_prop>);
static_assert(sizeof(std::complex<double>) == 16);
static_assert(sizeof(as_prop) == 216);
static_assert(offsetof(as_prop, nop) == 0);
static_assert(offsetof(as_prop, iswtv) == 4);
static_assert(offsetof(as_prop, isw_propsg) == 8);
static_assert(offsetof(as_prop, isw_j0vect) == 12);
static_assert(offsetof(as_prop, isw_propep) == 16);
static_assert(offsetof(as_prop, isw_propcp) == 20);
static_assert(offsetof(as_prop, mu_re) == 24);
static_assert(offsetof(as_prop, m0) == 32);
static_assert(offsetof(as_prop, h0) == 80);
static_assert(offsetof(as_prop, j0) == 128);
static_assert(offsetof(as_prop, sigma) == 176);
static_assert(offsetof(as_prop, value3) == 184);
static_assert(offsetof(as_prop, mu_im) == 192);
static_assert(offsetof(as_prop, lnob) == 200);
static_assert(offsetof(as_prop, lnoh) == 204);
static_assert(offsetof(as_prop, lnoj) == 208);
static_assert(offsetof(as_prop, pad) == 212);

// One whole 216-byte record; false on a short read or write.
inline bool as_read_prop(FILE* in, as_prop& rec) { return t_read_rec(in, rec); }
inline bool as_write_prop(FILE* out, const as_prop& rec) { return t_write_rec(out, rec); }

// Reads a property struct file (default "as-prop-struct.tmp") up to its end
// record into a table indexed by property number.
//   c:    input, uses maxprp
//   in:   input, the open struct file
//   file: input, the name used in messages
// Returns maxprp + 1 records; entry k holds property k when its nop is k, and
// zeros otherwise. At most maxprp records are read, the end record included.
std::vector<as_prop> as_rd_prop_struct(const cntl& c, FILE* in, FILE* log,
                                       const char* file = "as-prop-struct.tmp");
