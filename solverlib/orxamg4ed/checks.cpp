// The entry's checks: null arguments and sizes, values and ranges, then the
// row structure (repeated and diagonal columns, the count).
#include <cstdint>
#include <algorithm>

#include "orx_arena.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"
#include "orxamg4ed.hpp"
#include "orxdat.hpp"

namespace {

const char* const tag = "ORXAMG4ED";

void arguments(const orxamg4ed_call& a)
{
    if (a.X == nullptr) ORX_ERR_C(tag, 20030, "X=NULL");
    if (a.Abrs == nullptr) ORX_ERR_C(tag, 20031, "Abrs=NULL");
    if (a.Nstp == nullptr) ORX_ERR_C(tag, 20032, "Nstp=NULL");
    if (a.AD == nullptr) ORX_ERR_C(tag, 20033, "AD=NULL");
    if (a.ALU == nullptr) ORX_ERR_C(tag, 20034, "ALU=NULL");
    if (a.B == nullptr) ORX_ERR_C(tag, 20035, "B=NULL");
    if (a.LNT == nullptr) ORX_ERR_C(tag, 20036, "LNT=NULL");
    if (a.LND == nullptr) ORX_ERR_C(tag, 20037, "LND=NULL");
    if (a.LH2GS == nullptr) ORX_ERR_C(tag, 20071, "LH2GS=NULL");
    if (a.LH2GE == nullptr) ORX_ERR_C(tag, 20072, "LH2GE=NULL");
    if (a.ELEN == nullptr) ORX_ERR_C(tag, 20073, "ELEN=NULL");
    if (a.Nnode <= 0) ORX_ERR_C(tag, 20070, "Nnode<=0");
    if (a.ND <= 0) ORX_ERR_C(tag, 20002, "ND<=0");
    if (a.NS <= 0) ORX_ERR_C(tag, 20003, "NS<=0");
    if (a.MSTEP <= 0) ORX_ERR_C(tag, 20004, "MSTEP<=0");
    if (isfperrd(&a.EPS) != 0)
        ORX_ERR_C(tag, 20005, "EPS=NaN");
    else if (a.EPS <= 0.0)
        ORX_ERR_C(tag, 20006, "EPS<=0.0");
}

bool bad_doubles(const double* v, int n, double* smallest = nullptr)
{
    double mn = 0.0, mx = 0.0;
    MinMaxDouble(v, &n, &mn, &mx);
    if (smallest != nullptr)
        *smallest = mn;
    return isfperrd(&mx) != 0 || isfperrd(&mn) != 0;
}

bool ints_outside(const int* v, int n, int lo, int hi)
{
    int mn = 0, mx = 0;
    MinMaxInt(v, &n, &mn, &mx);
    return mn < lo || mx > hi;
}

void values(const orxamg4ed_call& a)
{
    double smallest = 0.0;
    if (bad_doubles(a.AD, a.ND, &smallest))
        ORX_ERR_C(tag, 20011, "AD == NaN || AD == INF");
    else if (smallest < 1e-300)
        ORX_ERR_C(tag, 10000, "AD == 0");
    if (bad_doubles(a.ALU, a.NS)) ORX_ERR_C(tag, 20012, "ALU == NaN || ALU == INF");
    if (bad_doubles(a.B, a.ND)) ORX_ERR_C(tag, 20013, "B == NaN || B == INF");
    if (a.LU0SW != 1 && a.LU0SW != 2 && a.LU0SW != 3 && bad_doubles(a.X, a.ND))
        ORX_ERR_C(tag, 20014, "X == NaN || X == INF");
    if (ints_outside(a.LND, a.ND, 0, a.ND - 1)) ORX_ERR_C(tag, 20021, "LND < 0 || ND <= LND");
    if (ints_outside(a.LNT, a.NS, 1, a.ND)) ORX_ERR_C(tag, 20022, "LNT < 1 || ND < LNT");
    if (ints_outside(a.LH2GS, a.ND, 1, a.Nnode))
        ORX_ERR_C(tag, 20074, "LH2GS < 1 || Nnode < LH2GS");
    if (ints_outside(a.LH2GE, a.ND, 1, a.Nnode))
        ORX_ERR_C(tag, 20075, "LH2GE < 1 || Nnode < LH2GE");
    float mn = 0.0f, mx = 0.0f;
    int nd = a.ND;
    MinMaxFloat(a.ELEN, &nd, &mn, &mx);
    const bool elen_bad = isfperrs(&mn) != 0 || isfperrs(&mx) != 0;
    if (elen_bad)
        ORX_ERR_C(tag, 20076, "ELEN == NaN || ELEN == INF");
    if (ORXDAT.ERRORCODE != 20076 && !elen_bad && mn <= 0.0f)
        ORX_ERR_C(tag, 20077, "ELEN <= 0");
}

// The number of entries after j in positions j+1..end-1 with j's column:
// a count per column (seen, zero between rows), or without it every pair.
int later_repeats(const int* LNT, std::int64_t j, std::int64_t end, int* seen)
{
    if (seen != nullptr)
        return --seen[LNT[j]];
    int n = 0;
    for (std::int64_t m = j + 1; m < end; ++m)
        n += LNT[m] == LNT[j];
    return n;
}

// Every entry that names its own row (20041), then one line per later
// entry of the row with the same column (20040), in the order of a pairwise
// scan.
void structure(const orxamg4ed_call& a)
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
            if (col == i)
                orx_errf(tag, 20041, "Duplicate defined A[%d][%d]", i, col);
            const int later = later_repeats(a.LNT, j, end, seen);
            for (int k = 0; k < later; ++k)
                orx_errf(tag, 20040, "Duplicate defined A[%d][%d]", i, col);
        }
        pos = end;
    }
    if (sum != a.NS)
        ORX_ERR_C(tag, 20050, "NS differs from the sum total value of LND");
}

} // namespace

void orxamg4ed_check(const orxamg4ed_call& a)
{
    arguments(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    values(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    structure(a);
}
