// Result records of the three analyses, read by the nonlinear driver and the
// post-processing programs.
//
// Node results: one record per node that carries a value, in node order,
// then an end record with nog 0 and value 0. Element results: one record per
// element in the order of the element records, then an end record of zeros.
// Complex values are (real, imaginary) pairs of doubles.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "struct_io.hpp"

// "as-nresl-struct.tmp" (24 bytes): complex vector potential of a node.
struct as_nresl {
    std::int32_t nog = 0;
    std::int32_t pad0 = 0;
    std::complex<double> aval{};
};
static_assert(sizeof(as_nresl) == 24 && offsetof(as_nresl, aval) == 8);

// "at-nresl-struct.tmp" (16 bytes): the potential of a node; the scalar
// analysis writes the same layout to "sc-nresl-struct.tmp".
struct at_nresl {
    std::int32_t nog = 0;
    std::int32_t pad0 = 0;
    double aval = 0.0;
};
static_assert(sizeof(at_nresl) == 16 && offsetof(at_nresl, aval) == 8);
using sc_nresl = at_nresl;

// "as-eresl-struct.tmp" (256 bytes): fields at the element centre. J and E
// have only their out-of-plane (or azimuthal) component z.
struct as_eresl {
    std::int32_t noe = 0;
    std::int32_t itype = 0;
    std::int32_t nop = 0;
    std::int32_t pad0 = 0;
    std::complex<double> b[3] = {};      // flux density, z = 0
    std::complex<double> h[3] = {};      // field strength
    std::complex<double> j[3] = {};      // current density (0, 0, Jz)
    std::complex<double> zero[3] = {};   // always 0
    std::complex<double> e[3] = {};      // electric field (0, 0, Ez)
};
static_assert(sizeof(as_eresl) == 256);
static_assert(offsetof(as_eresl, itype) == 4 && offsetof(as_eresl, nop) == 8 &&
              offsetof(as_eresl, b) == 16 && offsetof(as_eresl, h) == 64 &&
              offsetof(as_eresl, j) == 112 && offsetof(as_eresl, zero) == 160 &&
              offsetof(as_eresl, e) == 208);

// "at-eresl-struct.tmp" (112 bytes): the real twin of as_eresl.
struct at_eresl {
    std::int32_t noe = 0;
    std::int32_t itype = 0;
    std::int32_t nop = 0;
    std::int32_t pad0 = 0;
    double b[3] = {};
    double h[3] = {};
    double j[3] = {};   // (0, 0, Jz)
    double e[3] = {};   // (0, 0, Ez)
};
static_assert(sizeof(at_eresl) == 112);
static_assert(offsetof(at_eresl, itype) == 4 && offsetof(at_eresl, nop) == 8 &&
              offsetof(at_eresl, b) == 16 && offsetof(at_eresl, h) == 40 &&
              offsetof(at_eresl, j) == 64 && offsetof(at_eresl, e) == 88);

// "sc-eresl-struct.tmp" (64 bytes): B and H of the scalar analysis (z = 0).
struct sc_eresl {
    std::int32_t noe = 0;
    std::int32_t itype = 0;
    std::int32_t nop = 0;
    std::int32_t pad0 = 0;
    double b[3] = {};
    double h[3] = {};
};
static_assert(sizeof(sc_eresl) == 64);
static_assert(offsetof(sc_eresl, itype) == 4 && offsetof(sc_eresl, nop) == 8 &&
              offsetof(sc_eresl, b) == 16 && offsetof(sc_eresl, h) == 40);

inline bool t_read_as_nresl(FILE* fp, as_nresl& r) { return t_read_rec(fp, r); }
inline bool t_write_as_nresl(FILE* fp, const as_nresl& r) { return t_write_rec(fp, r); }
inline bool t_read_at_nresl(FILE* fp, at_nresl& r) { return t_read_rec(fp, r); }
inline bool t_write_at_nresl(FILE* fp, const at_nresl& r) { return t_write_rec(fp, r); }
// sc_nresl records are read and written by the at_nresl pair.
inline bool t_read_as_eresl(FILE* fp, as_eresl& r) { return t_read_rec(fp, r); }
inline bool t_write_as_eresl(FILE* fp, const as_eresl& r) { return t_write_rec(fp, r); }
inline bool t_read_at_eresl(FILE* fp, at_eresl& r) { return t_read_rec(fp, r); }
inline bool t_write_at_eresl(FILE* fp, const at_eresl& r) { return t_write_rec(fp, r); }
inline bool t_read_sc_eresl(FILE* fp, sc_eresl& r) { return t_read_rec(fp, r); }
inline bool t_write_sc_eresl(FILE* fp, const sc_eresl& r) { return t_write_rec(fp, r); }
