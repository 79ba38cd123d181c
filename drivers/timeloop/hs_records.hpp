// Readers shared by the per-step hysteresis functions: the element switch
// records and the history records. Every error logs its lines and ends the
// run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"

// One record of "hs-fehys-switch.tmp".
struct hs_fehys_rec {
    std::int32_t noe = 0, nop = 0, notbl = 0, iswh = 0, lnoi = 0;
    std::int32_t iswhys[3] = {0, 0, 0};
};

// The next record (false at the end record); `count` counts the records
// read against maxfelm, the end included.
bool hs_rd_fehys_rec(const cntl& c, FILE* fp, hs_fehys_rec& r, int& count, FILE* log);

// Calls step(rec) for each record of "hs-fehys-switch.tmp" (fp) whose
// table is a hysteresis table, in file order.
template <class Step>
void hs_for_each_hys_element(const cntl& c, FILE* fp, FILE* log, Step step)
{
    std::fputs("          Now, reading hs-fehys-switch.tmp. \n", log);
    hs_fehys_rec r;
    int count = 0;
    while (hs_rd_fehys_rec(c, fp, r, count, log))
        if (r.iswh == 1)
            step(static_cast<const hs_fehys_rec&>(r));
}

// The element number of the next history record, checked against noe.
void hs_rd_record_noe(FILE* org, int noe, FILE* log);

// The history of direction k of element noe: nstep in 1..max_nstep, the
// values into hh.
void hs_rd_record_dir(FILE* org, int noe, int k, int max_nstep, std::vector<double>& hh,
                      FILE* log);
