// The property data the material update needs: which properties exist, their
// B-H table numbers and the direction of a signed table ("bh-prop-iswtv.tmp").
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"

// In memory, indexed by property number - 1, maxprp entries, zero-filled.
struct bh_prop_store {
    std::vector<std::int32_t> idefprp;   // 1: the property is defined
    std::vector<std::int32_t> iswtvp;    // B-H table number, 0: linear
    std::vector<std::int32_t> lnomprp;   // local system of the direction
    std::vector<double> vecmprp;         // 3 per property, unit or zero
};

// Extracts the store from the kind's property struct file (prop, read) and
// writes "bh-prop-iswtv.tmp" (out). Uses isw_analysis, maxprp, eps_zero.
void bh_rd_prop_struct(cntl c, FILE* prop, FILE* out, FILE* log);

// Sizes the store for maxprp properties under the names `first`, then the
// three integer arrays; each failure logs its "Can't allocate" line.
void bh_alloc_prop_vecmprp(bh_prop_store& p, int maxprp, FILE* log);
void bh_alloc_prop_switches(bh_prop_store& p, int maxprp, FILE* log);

// Reads "bh-prop-iswtv.tmp" (fp) into a store sized for maxprp.
void bh_rd_prop_iswtv(bh_prop_store& p, int maxprp, FILE* fp, FILE* log);
