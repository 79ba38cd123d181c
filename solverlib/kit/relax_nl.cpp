// Unit-diagonal sweeps: r = B(i) - row sum, X(i) += OMG r.
#include <atomic>
#include <cmath>
#include <cstdio>

#include "kit_fortran_unit.hpp"
#include "kit_relax_nl.hpp"
#include "kit_sweep.hpp"
#include "kit_variant.hpp"
#include "kit_work.hpp"

using namespace selka::kit;

namespace {

// Single-precision sweep shared by the routines below. A caller that wants the sweep's residual
// sum passes rr, sets it to zero beforehand and reads it afterwards; the others leave it null.
void forward_nl(float* X, const float* A, const float* B, float omg, int nd, const int* LND,
                const int* LNT, float* rr = nullptr)
{
    forward<float>(X, nullptr, A, nullptr, B, omg, nd, LND, LNT, rr, false);
}

// What the stopping sweeps carry to the next call (their own build keeps
// nothing).
std::atomic<float> last_level{0.0f};
// Both values are shared by every call in the process. The atomics keep each load and store whole,
// but the last call to finish decides what the next one reads.
std::atomic<float> last_sum{0.0f};

// X(p + m) on the straight line between X(p) and X(j), 1-based.
void fill_between(float* X, int p, int j)
{
    // Only the points strictly between p and j are written. With X(2) = 1 and X(5) = 4, g is 3 and
    // the loop sets X(3) = (2*1 + 1*4)/3 = 2 and X(4) = (1*1 + 2*4)/3 = 3. For j = p or j = p + 1
    // the loop does not run, so g = 0 never divides.
    const int g = j - p;
    for (int m = 1; m < g; ++m)
        X[p + m - 1] = (static_cast<float>(g - m) * X[p - 1] + static_cast<float>(m) * X[j - 1]) /
                       static_cast<float>(g);
}

} // namespace

extern "C" {

void sorinnl_sns22(float* X, const float* ALU, const float* B, const float* OMG, const int*,
                   const int* ND, const int*, const int*, const int* LND, const int* LNT,
                   const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward<float>(X, nullptr, ALU, nullptr, B, *OMG, *ND, LND, LNT, nullptr, false, true);
}

void sorinnl_dns22(double* X, const double* ALU, const double* B, const double* OMG, const int*,
                   const int* ND, const int*, const int*, const int* LND, const int* LNT,
                   const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward<double>(X, nullptr, ALU, nullptr, B, *OMG, *ND, LND, LNT, nullptr, false, true);
}

void sorinnl_sns(float* X, const float* A, const float* B, const float* OMG, const int*,
                 const int* ND, const int*, const int*, const int* LND, const int* LNT,
                 const int* NITR)
{
    for (int it = 0; it < *NITR; ++it)
        forward_nl(X, A, B, *OMG, *ND, LND, LNT);
}

void sorinfbnl_sns(float* X, const float* A, const float* B, const float* OMG, const int*,
                   const int* ND, const int*, const int* NS, const int* LND, const int* LNT,
                   const int* NITR, const int* IDIR)
{
    // An unknown direction leaves X untouched.
    if (*IDIR != 0 && *IDIR != 1)
        return;
    for (int it = 0; it < *NITR; ++it) {
        if (*IDIR == 0)
            forward_nl(X, A, B, *OMG, *ND, LND, LNT);
        else
            backward<float>(X, nullptr, A, nullptr, B, *OMG, *ND, LND, LNT, *NS, false);
    }
}

void sorinnlt_sns(float* X, const float* A, const float* B, const float* OMG, const float* EPSD,
                  const int* MD, const int* ND, const int*, const int*, const int* LND,
                  const int* LNT, const int* NITR)
{
    float s0 = 0.0f;
    // B is read up to *MD here, while the sweeps are given *ND.
    for (int i = 0; i < *MD; ++i)
        s0 += B[i];
    const float ref = std::sqrt(s0 * s0);
    // A level is a base-10 logarithm, and ref cancels in l1 - l, which is thus the number of
    // decades the root has dropped since sweep 1. If rr falls from 1 to 1e-4, the root falls from
    // 1 to 0.01 and l1 - l is 2.
    auto level = [&](float rr) { return std::log10(std::sqrt(rr) / ref); };
    float rr = 0.0f;
    forward_nl(X, A, B, *OMG, *ND, LND, LNT, &rr);
    const float l1 = level(rr);
    // Sweeps 2 to 4 are neither measured nor limited by NITR, so a call makes at least four sweeps
    // even with NITR = 1.
    for (int k = 2; k <= 4; ++k)
        forward_nl(X, A, B, *OMG, *ND, LND, LNT);
    // With NITR below 5 the loop does not run, and the report line uses this starting value: the
    // previous call's level or zero, depending on the build.
    float l = stopping_sweeps_keep_state ? last_level.load() : 0.0f;
    for (int k = 5; k <= *NITR; ++k) {
        rr = 0.0f;
        forward_nl(X, A, B, *OMG, *ND, LND, LNT, &rr);
        l = level(rr);
        // A NaN level compares false, so the sweeps then go on to NITR.
        if (l1 - l > *EPSD) {
            std::printf(" nadi=%12d\n", k);
            std::fflush(stdout);
            break;
        }
    }
    last_level = l;
    char line[40];
    std::snprintf(line, sizeof line, " %15.8G", static_cast<double>(l1 - l));
    unit_line(60, line);
}

// TOLR works both ways: on entry it is the limit that the sweep's sum must fall below, on return
// it holds the last sum times FAC. A caller that wants the same limit again must set it again.
void sorinnlkn_sns(float* X, const float* A, const float* B, const float* OMG, float* TOLR,
                   const float* FAC, const int*, const int* ND, const int*, const int*,
                   const int* LND, const int* LNT, const int* NITR)
{
    // This value survives only when NITR is below 1; TOLR is then built from the carried sum, or
    // from zero.
    float ss = stopping_sweeps_keep_state ? last_sum.load() : 0.0f;
    for (int it = 0; it < *NITR; ++it) {
        // Cleared for each sweep so that the test and the returned TOLR reflect the latest sweep
        // alone.
        ss = 0.0f;
        forward_nl(X, A, B, *OMG, *ND, LND, LNT, &ss);
        if (ss < *TOLR)
            break;
    }
    last_sum = ss;
    *TOLR = ss * *FAC;
}

// Relaxes the active rows through all sweeps first and interpolates the other points once at the
// end. mgsorinnl2_sns instead interpolates inside each sweep.
void mgsorinnl_sns(float* X, const float* A, const float* B, const float* OMG, const int* LMG,
                   const int* LMGE, const int*, const int* ND, const int*, const int*,
                   const int* LND, const int* LNT, const int* NITR)
{
    const int nd = *ND;
    for (int it = 0; it < *NITR; ++it) {
        int first = 0;
        for (int i = 0; i < nd; ++i) {
            if (flag_set(LMG[i])) {
                // The residual is gathered in double and rounded once, on the store to X. Later
                // rows in the same sweep already read the new value.
                double r = B[i];
                for (int e = first; e < first + LND[i]; ++e)
                    if (flag_set(LMGE[e]))
                        r -= static_cast<double>(A[e]) * X[LNT[e] - 1];
                X[i] = static_cast<float>(X[i] + static_cast<double>(*OMG) * r);
            }
            // Inactive rows must advance first too, since a row's entries are located only by
            // adding up the counts before it.
            first += LND[i];
        }
    }
    // Every active point is an end point, point 2 included.
    int p = 1;
    // Point 1 is the first left end whether or not it is active. Points beyond the last active one
    // keep their values: with 1, 3 and 5 active and nd = 6, points 2 and 4 are filled and 6 is
    // left alone.
    for (int j = 2; j <= nd; ++j)
        if (flag_set(LMG[j - 1])) {
            fill_between(X, p, j);
            p = j;
        }
}

void mgsorinnl2_sns(float* X, const float* A, const float* B, const float* OMG, const int* LMG,
                    const int*, const int*, const int* ND, const int*, const int*,
                    const int* LND, const int* LNT, const int* NITR)
{
    for (int it = 0; it < *NITR; ++it) {
        int p = 1, first = 0;
        for (int i = 0; i < *ND; ++i) {
            if (flag_set(LMG[i])) {
                update_row<float>(X, nullptr, A, nullptr, B, *OMG, i, first, LND[i], 1, LNT,
                                  nullptr, false);
                // Filling at once lets the next active row read interpolated values from this
                // sweep. If point 1 is active, p equals i + 1 there and nothing is filled.
                fill_between(X, p, i + 1);
                p = i + 1;
            }
            first += LND[i];
        }
    }
}

void jacobiinnl_sns(float* X, const float* A, const float* B, const float* OMG, const int* MD,
                    const int* ND, const int*, const int*, const int* LND, const int* LNT,
                    const int* NITR)
{
    const int nd = *ND;
    // The incoming X is discarded. Setting X = B counts as the first iteration, so NITR = 3 makes
    // two sweeps below, and a failed allocation returns with X = B.
    for (int i = 0; i < nd; ++i)
        X[i] = B[i];
    if (*NITR < 2)
        return;
    auto w = work<float>(static_cast<std::size_t>(*MD > nd ? *MD : nd), "jacobiinnl_sns");
    if (!w)
        return;
    for (int it = 1; it < *NITR; ++it) {
        // Each row must read the previous iterate only, so all of X is copied before any row is
        // updated.
        for (int i = 0; i < nd; ++i)
            w[i] = X[i];
        int first = 0;
        for (int i = 0; i < nd; ++i) {
            double s = B[i];
            for (int e = first; e < first + LND[i]; ++e)
                s -= static_cast<double>(A[e]) * w[LNT[e] - 1];
            X[i] = static_cast<float>(w[i] + static_cast<double>(*OMG) * s);
            first += LND[i];
        }
    }
}

void ctlmg_sns(int* LMG, int* LMGE, const int* LND, const int*, const int* LNT, const int*,
               const int* ND, const int*, const int* NS, const int* NSTEP)
{
    const int nd = *ND, c = *NSTEP;
    for (int i = 0; i < nd; ++i)
        LMG[i] = 0;
    for (int e = 0; e < *NS; ++e)
        LMGE[e] = 0;
    // For each s of 1, 2, 4 and 8, marks every (s*c)-th point starting at s. With c = 3 and nd =
    // 10 this gives 1, 4, 7, 10, then 2, 8, then 4, then 8. The step c must be at least 1 or p
    // would not advance; long long keeps p from overflowing near the int limit.
    for (long long s = 1; s <= 8; s *= 2)
        for (long long p = s; p <= nd; p += s * c)
            LMG[p - 1] = flag_true;
    // Runs after LMG is complete, because a column may point to a later row. Only rows 1, 1 + c, 1
    // + 2c and so on get flagged entries, and only in columns whose point is active.
    int first = 0;
    for (int r = 0; r < nd; ++r) {
        if (r % c == 0)
            for (int e = first; e < first + LND[r]; ++e)
                if (flag_set(LMG[LNT[e] - 1]))
                    LMGE[e] = flag_true;
        first += LND[r];
    }
}

} // extern "C"
