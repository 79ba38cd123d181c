// "n-fixc-data.tmp": written field by field without padding, two lists one
// after the other, each ended by a lone int32 0:
//   fixed-condition record, 40 bytes: nog, ic, a0 (real, imaginary), noind,
//   icind, acoef;
//   per-node system record, 8 bytes: nog, lnoc.
// The layouts below are those bytes; the writer puts each field on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "struct_io.hpp"

struct __attribute__((packed)) n_fixc_rec {
    std::int32_t nog;     // node number 1..maxnog
    std::int32_t ic;      // component 1..3
    double a0_re;         // fixed value, amplitude and phase as a complex number
    double a0_im;
    std::int32_t noind;   // independent node, 0 = none
    std::int32_t icind;   // its component
    double acoef;         // coefficient of the dependency
};
static_assert(sizeof(n_fixc_rec) == 40);
static_assert(offsetof(n_fixc_rec, nog) == 0);
static_assert(offsetof(n_fixc_rec, ic) == 4);
static_assert(offsetof(n_fixc_rec, a0_re) == 8);
static_assert(offsetof(n_fixc_rec, a0_im) == 16);
static_assert(offsetof(n_fixc_rec, noind) == 24);
static_assert(offsetof(n_fixc_rec, icind) == 28);
static_assert(offsetof(n_fixc_rec, acoef) == 32);

struct n_nclcs_rec {
    std::int32_t nog;     // node number 1..maxnog
    std::int32_t lnoc;    // local coordinate system of the node, 0 = global
};
static_assert(sizeof(n_nclcs_rec) == 8);
static_assert(offsetof(n_nclcs_rec, nog) == 0);
static_assert(offsetof(n_nclcs_rec, lnoc) == 4);

// Whole records, for the readers of the file.
inline bool n_read_fixc(FILE* fp, n_fixc_rec& rec) { return t_read_rec(fp, rec); }
inline bool n_read_nclcs(FILE* fp, n_nclcs_rec& rec) { return t_read_rec(fp, rec); }

// Field-by-field writers; each returns nullptr, or the tag of the first field
// that was not written ("w-nog1", "w-ic", "w-a0", "w-noind", "w-icind",
// "w-acoef"; "w-nog2", "w-lnoc").
const char* n_write_fixc(FILE* fp, const n_fixc_rec& rec);
const char* n_write_nclcs(FILE* fp, const n_nclcs_rec& rec);
