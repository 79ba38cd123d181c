// Element records of the three analyses: one self-contained record per
// finite element, so that assembly, circuit coupling and results read no
// property file.
//
// One record per element in the order of "t-felms-struct.tmp", then an end
// record with noe 0 and every other field 0. Tensors are 3 x 3 row by row;
// vectors are x, y, z in global components.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"
#include "list_read.hpp"
#include "struct_io.hpp"

// "as-felm-struct.tmp", harmonic analysis (408 bytes, complex values as
// (real, imaginary) pairs).
struct as_felm {
    std::int32_t noe = 0;        // element number
    std::int32_t itype = 0;      // 203, 204, 206 or 208
    std::int32_t nop = 0;        // property number
    std::int32_t nodes[20] = {}; // node numbers in element order, unused 0
    std::int32_t pad0 = 0;
    std::complex<double> nu[3][3] = {};   // reluctivity; nu[2][2] = 1/mu0
    std::complex<double> numag[3] = {};   // magnetization field nu.M, z = 0
    std::complex<double> h0[3] = {};      // impressed field H0
    std::complex<double> j0[3] = {};      // source current density J0
    double sigma = 0.0;          // conductivity
    double val3 = 0.0;           // third value of the property's second line
    std::int32_t iswpropsg = 0;  // 1: the element has an as-propsg record
    std::int32_t iswpropep = 0;  // 1: the element has an as-propep record
};
static_assert(sizeof(as_felm) == 408);
static_assert(offsetof(as_felm, itype) == 4 && offsetof(as_felm, nop) == 8 &&
              offsetof(as_felm, nodes) == 12 && offsetof(as_felm, nu) == 96 &&
              offsetof(as_felm, numag) == 240 && offsetof(as_felm, h0) == 288 &&
              offsetof(as_felm, j0) == 336 && offsetof(as_felm, sigma) == 384 &&
              offsetof(as_felm, val3) == 392 && offsetof(as_felm, iswpropsg) == 400 &&
              offsetof(as_felm, iswpropep) == 404);

// "at-felm-struct.tmp", transient analysis (256 bytes).
struct at_felm {
    std::int32_t noe = 0;
    std::int32_t itype = 0;
    std::int32_t nop = 0;
    std::int32_t nodes[20] = {};
    std::int32_t pad0 = 0;
    double nu[3][3] = {};        // reluctivity, inverse of mu with mu[2][2] = mu0
    double numag[3] = {};        // nu.(Mx, My, 0)
    double h0[3] = {};
    double j0[3] = {};
    double sigma = 0.0;
    std::int32_t iswpropsg = 0;  // 1: the element has an at-propsg record
    std::int32_t pad1 = 0;
};
static_assert(sizeof(at_felm) == 256);
static_assert(offsetof(at_felm, nodes) == 12 && offsetof(at_felm, nu) == 96 &&
              offsetof(at_felm, numag) == 168 && offsetof(at_felm, h0) == 192 &&
              offsetof(at_felm, j0) == 216 && offsetof(at_felm, sigma) == 240 &&
              offsetof(at_felm, iswpropsg) == 248);

// "sc-felm-struct.tmp", scalar analysis (232 bytes).
struct sc_felm {
    std::int32_t noe = 0;
    std::int32_t itype = 0;
    std::int32_t nop = 0;
    std::int32_t nodes[20] = {};
    std::int32_t pad0 = 0;
    double tens[3][3] = {};      // material tensor, only the in-plane block non-zero
    double b0[3] = {};           // magnetization vector B0, z = 0
    double h0[3] = {};           // impressed field H0 (z kept)
    double q = 0.0;              // volumetric source
    double cap = 0.0;            // heat capacity per unit volume
};
static_assert(sizeof(sc_felm) == 232);
static_assert(offsetof(sc_felm, nodes) == 12 && offsetof(sc_felm, tens) == 96 &&
              offsetof(sc_felm, b0) == 168 && offsetof(sc_felm, h0) == 192 &&
              offsetof(sc_felm, q) == 216 && offsetof(sc_felm, cap) == 224);

inline bool t_read_as_felm(FILE* fp, as_felm& r) { return t_read_rec(fp, r); }
inline bool t_write_as_felm(FILE* fp, const as_felm& r) { return t_write_rec(fp, r); }
inline bool t_read_at_felm(FILE* fp, at_felm& r) { return t_read_rec(fp, r); }
inline bool t_write_at_felm(FILE* fp, const at_felm& r) { return t_write_rec(fp, r); }
inline bool t_read_sc_felm(FILE* fp, sc_felm& r) { return t_read_rec(fp, r); }
inline bool t_write_sc_felm(FILE* fp, const sc_felm& r) { return t_write_rec(fp, r); }

// Reads an element record file into memory, in file order, without its end
// record: at most maxfelm records; a short read gives "Error. in <file>(r).",
// an element number outside 0..maxfelm
// "Error. finite element no. over the limit.", maxfelm records without the
// end record the three no-end-data lines (noe, maxfelm); each ends the run.
// The element type is left to the caller to check.
template <class Felm>
std::vector<Felm> t_rd_felm_list(const cntl& c, FILE* fp, const char* file, FILE* log)
{
    const t_list_spec spec{file, "noe", "maxfelm",
                           "      Error. finite element no. over the limit.\n", c.maxfelm};
    return t_rd_list_all(fp, spec, &Felm::noe, log);
}
