// The entry's checks: null arguments and sizes, values and ranges, then the
// row structure (repeated columns, the count).
#include <algorithm>
#include <cstdint>

#include "amgd.hpp"
#include "orx_arena.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"

namespace {

const char* const tag = "ORXAMGD";

void arguments(const amgd_call& a)
{
    if (a.X == nullptr) ORX_ERR_C(tag, 20030, "X=NULL");
    if (a.Abrs == nullptr) ORX_ERR_C(tag, 20031, "Abrs=NULL");
    if (a.Nstp == nullptr) ORX_ERR_C(tag, 20032, "Nstp=NULL");
    if (a.AD == nullptr) ORX_ERR_C(tag, 20033, "AD=NULL");
    if (a.ALU == nullptr) ORX_ERR_C(tag, 20034, "ALU=NULL");
    if (a.B == nullptr) ORX_ERR_C(tag, 20035, "B=NULL");
    if (a.LNT == nullptr) ORX_ERR_C(tag, 20036, "LNT=NULL");
    if (a.LND == nullptr) ORX_ERR_C(tag, 20037, "LND=NULL");
    if (a.LPV == nullptr) ORX_ERR_C(tag, 20038, "LPV=NULL");
    if (a.LPM == nullptr) ORX_ERR_C(tag, 20039, "LPM=NULL");
    if (a.NV <= 0) ORX_ERR_C(tag, 20001, "NV<=0");
    if (a.NV > a.ND) ORX_ERR_C(tag, 20001, "NV>ND");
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

void values(const amgd_call& a)
{
    double smallest = 0.0;
    if (bad_doubles(a.AD, a.ND, &smallest))
        ORX_ERR_C(tag, 20011, "AD == NaN || AD == INF");
    else if (smallest < 1e-300)
        ORX_ERR_C(tag, 10000, "AD == 0");
    if (bad_doubles(a.ALU, a.NS)) ORX_ERR_C(tag, 20012, "ALU == NaN || ALU == INF");
    if (bad_doubles(a.B, a.ND)) ORX_ERR_C(tag, 20013, "B == NaN || B == INF");
    if ((a.LU0SW <= 0 || a.LU0SW > 3) && bad_doubles(a.X, a.ND))
        ORX_ERR_C(tag, 20014, "X == NaN || X == INF");
    if (ints_outside(a.LND, a.ND, 0, a.ND - 1)) ORX_ERR_C(tag, 20021, "LND < 0 || ND <= LND");
    if (ints_outside(a.LNT, a.NS, 1, a.ND)) ORX_ERR_C(tag, 20022, "LNT < 1 || ND < LNT");
    if (ints_outside(a.LPV, a.ND, 1, a.NV)) ORX_ERR_C(tag, 20023, "LPV < 1 || NV < LPV");
    if (ints_outside(a.LPM, a.ND, 1, 2147483647)) ORX_ERR_C(tag, 20024, "LPM < 1");
}

// One line per later entry of a row with the same column, in the order of
// a pairwise scan (a count per column when its storage can be had).
void structure(const amgd_call& a)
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
            int later = 0;
            if (seen != nullptr)
                later = --seen[a.LNT[j]];
            else
                for (std::int64_t m = j + 1; m < end; ++m)
                    later += a.LNT[m] == a.LNT[j];
            for (int k = 0; k < later; ++k)
                orx_errf(tag, 20040, "Duplicate defined A[%d][%d]", i, a.LNT[j]);
        }
        pos = end;
    }
    if (sum != a.NS)
        ORX_ERR_C(tag, 20050, "NS differs from the sum total value of LND");
}

} // namespace

void amgd_check(const amgd_call& a)
{
    arguments(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    values(a);
    if (ORXDAT.ERRORCODE > 999)
        return;
    structure(a);
}
