// The checks both multigrid entries make of the row system they are given:
// null arguments, sizes, values and ranges, and the row structure. The
// entries add their own arguments between these, in their own order, so the
// first failing code is the one each documents.
#pragma once

#include <algorithm>
#include <cstdint>

#include "orx_arena.hpp"
#include "orx_checks.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"

namespace amg_entry {

template <class Call>
void size_arguments(const char* tag, const Call& a)
{
    if (a.ND <= 0) ORX_ERR_C(tag, 20002, "ND<=0");
    if (a.NS <= 0) ORX_ERR_C(tag, 20003, "NS<=0");
    if (a.MSTEP <= 0) ORX_ERR_C(tag, 20004, "MSTEP<=0");
    if (isfperrd(&a.EPS) != 0)
        ORX_ERR_C(tag, 20005, "EPS=NaN");
    else if (a.EPS <= 0.0)
        ORX_ERR_C(tag, 20006, "EPS<=0.0");
}

inline bool bad_doubles(const double* v, int n, double* smallest = nullptr)
{
    double mn = 0.0, mx = 0.0;
    MinMaxDouble(v, &n, &mn, &mx);
    if (smallest != nullptr)
        *smallest = mn;
    return isfperrd(&mx) != 0 || isfperrd(&mn) != 0;
}

inline bool ints_outside(const int* v, int n, int lo, int hi)
{
    int mn = 0, mx = 0;
    MinMaxInt(v, &n, &mn, &mx);
    return mn < lo || mx > hi;
}

// AD, ALU, B, X (when it is the start vector) and the row pattern's ranges.
template <class Call>
void system_values(const char* tag, const Call& a)
{
    const int ns = orx_stored_entries(a);
    double smallest = 0.0;
    if (bad_doubles(a.AD, a.ND, &smallest))
        ORX_ERR_C(tag, 20011, "AD == NaN || AD == INF");
    else if (smallest < 1e-300)
        ORX_ERR_C(tag, 10000, "AD == 0");
    if (bad_doubles(a.ALU, ns)) ORX_ERR_C(tag, 20012, "ALU == NaN || ALU == INF");
    if (bad_doubles(a.B, a.ND)) ORX_ERR_C(tag, 20013, "B == NaN || B == INF");
    if (a.LU0SW != 1 && a.LU0SW != 2 && a.LU0SW != 3 && bad_doubles(a.X, a.ND))
        ORX_ERR_C(tag, 20014, "X == NaN || X == INF");
    if (ints_outside(a.LND, a.ND, 0, a.ND - 1)) ORX_ERR_C(tag, 20021, "LND < 0 || ND <= LND");
    if (ns > 0 && ints_outside(a.LNT, ns, 1, a.ND)) ORX_ERR_C(tag, 20022, "LNT < 1 || ND < LNT");
}

// One line per later entry of a row with the same column (20040), in the
// order of a pairwise scan, with a count per column when its storage can be
// had; with own_row, an entry naming its own row first (20041). Then the
// count against NS (20050).
template <class Call>
void row_structure(const char* tag, const Call& a, bool own_row)
{
    auto* seen = static_cast<int*>(orx_arena_alloc(static_cast<std::size_t>(a.ND) + 1, sizeof(int)));
    std::int64_t pos = 0, sum = 0;
    for (int i = 1; i <= a.ND; ++i) {
        sum += a.LND[i - 1];
        const std::int64_t end = std::min<std::int64_t>(pos + a.LND[i - 1], a.NS);
        if (seen != nullptr)
            for (std::int64_t j = pos; j < end; ++j)
                ++seen[a.LNT[j]];
        for (std::int64_t j = pos; j < end; ++j) {
            const int col = a.LNT[j];
            if (own_row && col == i)
                orx_errf(tag, 20041, "Duplicate defined A[%d][%d]", i, col);
            int later = 0;
            if (seen != nullptr)
                later = --seen[col];
            else
                for (std::int64_t m = j + 1; m < end; ++m)
                    later += a.LNT[m] == col;
            for (int k = 0; k < later; ++k)
                orx_errf(tag, 20040, "Duplicate defined A[%d][%d]", i, col);
        }
        pos = end;
    }
    if (sum != a.NS)
        ORX_ERR_C(tag, 20050, "NS differs from the sum total value of LND");
}

} // namespace amg_entry
