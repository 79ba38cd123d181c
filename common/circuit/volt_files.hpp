// The circuit description that the finite-element steps need, loaded from
// "t-volt-data1.tmp" (how each property is coupled) and "t-volt-data2.tmp"
// (the unknown numbers of the grad groups and branches), both written by
// circdrv. Numbers are 1-based: entry k of a table belongs to number k+1.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

#include "circuit/volt_records.hpp"
#include "cntl.hpp"

// Per-property tables have maxprp entries; the per-property-and-branch tables
// maxprp * maxvlt entries, property-major (see t_volt_pb).
struct t_volt_desc {
    int maxprp = 0;
    int maxvlt = 0;
    std::vector<int> iswvlt_prp;            // -1 grad-phi region, 1 branch-driven, 0 none
    std::vector<int> ngrad_prp;             // grad group of the property, 0 = none
    std::vector<int> iswjh_prp;             // coupling switch 1 or 2 of each listed branch
    std::vector<t_volt_nvect> nvect_prp;    // scaled direction and lnon of each listed branch
    std::vector<int> iu_grd;                // maxvlt: unknown number iug of each grad group
    std::vector<int> iu_vlt;                // maxvlt: unknown number iuv of each branch
    int nvoltg = 0;                         // number of grad-phi unknowns
};

// Index of (property nop, branch novlt) in iswjh_prp and nvect_prp.
inline std::size_t t_volt_pb(int maxvlt, int nop, int novlt)
{
    return static_cast<std::size_t>(nop - 1) * static_cast<std::size_t>(maxvlt) +
           static_cast<std::size_t>(novlt - 1);
}

// Allocates the tables of d zero-filled for c.maxprp and c.maxvlt, in the
// order iswvlt_prp, ngrad_prp, iswjh_prp, nvect_prp, iu_grd, iu_vlt; a
// failure logs "      Error. Can't allocate (<table>)." and ends the run.
void t_alloc_volt_desc(t_volt_desc& d, const cntl& c, FILE* log);

// Fills the tables from the two open files, read from their current position
// (the start). The tables are allocated and zero-filled by the caller (sizes
// as in t_volt_desc for c.maxprp and c.maxvlt); only the entries named in the
// files are set. nvolte: the number of unit-source solves the caller plans,
// which must equal nvoltg + nvoltve of "t-volt-data2.tmp". nvoltg: output.
// Every failure logs its lines and ends the run.
void t_rd_volt_files(std::span<int> iswvlt_prp, std::span<int> ngrad_prp,
                     std::span<int> iswjh_prp, std::span<t_volt_nvect> nvect_prp,
                     std::span<int> iu_grd, std::span<int> iu_vlt, int nvolte, int& nvoltg,
                     cntl c, FILE* fp_data1, FILE* fp_data2, FILE* log);

// The same into a t_volt_desc allocated by t_alloc_volt_desc.
void t_rd_volt_files(t_volt_desc& d, int nvolte, const cntl& c, FILE* fp_data1,
                     FILE* fp_data2, FILE* log);
