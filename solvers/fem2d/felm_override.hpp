// Per-element input records that override an element's property values,
// read sequentially: one record for every element that qualifies, in element
// order, each opening with the element number and a flag (1 = use).
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "log_lines.hpp"
#include "struct_io.hpp"

// The tensor record shared by "as-proptv-struct.tmp", "at-proptv-struct.tmp"
// and "sc-proptv-struct.tmp" (104 bytes, no padding). A writer puts one
// record for every element whose property has a table number (iswtv >= 1)
// and ends the file with 104 zero bytes, which the solvers never read.
struct as_proptv {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;    // 1: the record applies
    double tens[3][3] = {};      // permeability (or scalar material) tensor
    double vect[3] = {};         // magnetization vector x, y, z (tesla)
};
static_assert(sizeof(as_proptv) == 104);
static_assert(offsetof(as_proptv, tens) == 8 && offsetof(as_proptv, vect) == 80);
using at_proptv = as_proptv;
using sc_proptv = as_proptv;

// "as-propcp-struct.tmp" (200 bytes): a complex permeability tensor and
// magnetization, taken as global.
struct as_propcp {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    std::complex<double> tens[3][3] = {};
    std::complex<double> vect[3] = {};
};
static_assert(sizeof(as_propcp) == 200);
static_assert(offsetof(as_propcp, tens) == 8 && offsetof(as_propcp, vect) == 152);

// "as-j0vect-struct.tmp" (56 bytes): a complex source current density.
struct as_j0vect {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    std::complex<double> j0[3] = {};
};
static_assert(sizeof(as_j0vect) == 56);
static_assert(offsetof(as_j0vect, j0) == 8);

// "at-j0vect-struct.tmp" (32 bytes): a real source current density.
struct at_j0vect {
    std::int32_t noe = 0;
    std::int32_t iswitch = 0;
    double j0[3] = {};
};
static_assert(sizeof(at_j0vect) == 32);
static_assert(offsetof(at_j0vect, j0) == 8);

inline bool t_read_as_proptv(FILE* fp, as_proptv& r) { return t_read_rec(fp, r); }
inline bool t_write_as_proptv(FILE* fp, const as_proptv& r) { return t_write_rec(fp, r); }
inline bool t_read_as_propcp(FILE* fp, as_propcp& r) { return t_read_rec(fp, r); }
inline bool t_write_as_propcp(FILE* fp, const as_propcp& r) { return t_write_rec(fp, r); }
inline bool t_read_as_j0vect(FILE* fp, as_j0vect& r) { return t_read_rec(fp, r); }
inline bool t_write_as_j0vect(FILE* fp, const as_j0vect& r) { return t_write_rec(fp, r); }
inline bool t_read_at_j0vect(FILE* fp, at_j0vect& r) { return t_read_rec(fp, r); }
inline bool t_write_at_j0vect(FILE* fp, const at_j0vect& r) { return t_write_rec(fp, r); }

// Reads the next record of a per-element file for element noe. A short read
// logs "      Error. in <file>(r).\n"; a record of another element logs that
// line, "             finite element no. is illegal.\n" and
// "             noe = %d, noet = %d \n"; each ends the run. Any record that
// opens with int32 noe and int32 iswitch can be read this way.
// Returns true when the record's flag is 1 (its values apply).
template <class Rec>
bool t_rd_felm_override(FILE* fp, const char* file, std::int32_t noe, Rec& rec, FILE* log)
{
    if (!t_read_rec(fp, rec))
        t_fail_struct_io(log, file, "r");
    if (rec.noe != noe)
        t_fail(log,
               "      Error. in %s(r).\n"
               "             finite element no. is illegal.\n"
               "             noe = %d, noet = %d \n",
               file, noe, rec.noe);
    return rec.iswitch == 1;
}

// The source current density of an element from its "as-j0vect-struct.tmp"
// or "at-j0vect-struct.tmp" record (Rec as_j0vect or at_j0vect), read when
// the control switch iswj0vect and the property's flag allow; j0 is replaced
// when the record's flag is 1. j0: input/output, 3 components.
template <class Rec, class V>
void t_felm_j0vect(int iswj0vect, int prop_flag, FILE* fp, const char* file, std::int32_t noe,
                   V j0[3], FILE* log)
{
    Rec rec{};
    if (iswj0vect == 1 && prop_flag >= 1 && t_rd_felm_override(fp, file, noe, rec, log))
        for (int i = 0; i < 3; ++i)
            j0[i] = rec.j0[i];
}
