// One V-cycle: smoothing and restriction down to the coarsest level, its
// solve (or smoothing), then interpolation, scaling and smoothing back up.
// The fine level works in double precision, every coarse level in single.
#include <algorithm>
#include <cmath>
#include <vector>

#include "amg_cycle.hpp"
#include "amg_sor.hpp"
#include "amg_work.hpp"

namespace {

// Null means no counting. The pointer is shared by the cycles in the program and does not own its
// target.
amg_cycle_count* counter = nullptr;

using count_field = int (amg_cycle_count::*)[amg_cycle_levels];

// The field selects which of the per-level arrays to raise; level 0 is the fine one. Levels beyond
// the arrays are silently left out of the counts.
void count(count_field f, int level, int n)
{
    if (counter != nullptr && level < amg_cycle_levels)
        (counter->*f)[level] += n;
}

// The coarsest level solved by the single-precision residual-cutting solver;
// its residual measure and step count are not used.
int coarsest_solve(const amg_level& L, float* XC, float* BC, float* work)
{
    float abrs = 0.0f;
    float eps = 1e-8f;
    int nstp = 0;
    int code = 0;
    rcsor_sns22(XC, abrs, L.AD.data(), L.ALU.data(), BC, eps, work, L.LNT.data(), L.LND.data(),
                L.ND, L.NS, nstp, code);
    return code;
}

} // namespace

// The object must outlive the cycles that count into it; passing null ends the counting. The
// fields are added to, not cleared.
void amg_cycle_count_into(amg_cycle_count* c)
{
    counter = c;
}

// The cycle with the symmetric smoother; other kinds go to amgslv_cycle directly.
void amgslv_dns22(double* X, float* XC, const double* B, float* BC, const double* AD,
                  const float* DINV, const float* DINVC, const double* ALU, const amg_store& st,
                  int LPRESW, int MPOST, int NLEV, const int* LNT, const int* LND, int ND,
                  const int* LVST, const double* param, int& IERR)
{
    amgslv_cycle(amg_smooth::symmetric, X, XC, B, BC, AD, DINV, DINVC, ALU, st, LPRESW, MPOST,
                 NLEV, LNT, LND, ND, LVST, param, IERR);
}

// X is improved in place, while BC and XC hold the right-hand sides and corrections of the coarse
// levels one after another. At least one coarse level is required, since level 1 is read without a
// test. A negative LPRESW asks for that many sweeps before each restriction; otherwise smoothing
// on the way down starts below level LPRESW.
void amgslv_cycle(amg_smooth kind, double* X, float* XC, const double* B, float* BC,
                  const double* AD, const float* DINV, const float* DINVC, const double* ALU,
                  const amg_store& st, int LPRESW, int MPOST, int NLEV, const int* LNT,
                  const int* LND, int ND, const int* LVST, const double* param, int& IERR)
{
    // The kind of smoother is chosen once for both precisions, so fine and coarse levels cannot be
    // mixed.
    const bool both = kind == amg_smooth::symmetric;
    auto* const fine_sweep = both ? sweeps : sweep;
    auto* const coarse_sweep = both ? sweep4s : sweep4;
    // Every coarse level is smaller than the fine one; the bound costs
    // nothing should a hierarchy say otherwise.
    int rows = ND;
    for (int k = 1; k <= NLEV; ++k)
        rows = std::max(rows, st.level[k - 1].ND);
    // The residual of the level being restricted, written before it is read.
    amg_raw<float> work;
    if (!amg_take_raw(work, rows)) {
        IERR = amg_err_alloc;
        amg_code_line("amgslv_dns22", amg_err_alloc);
        return;
    }
    const double OMG = param[29];
    auto lev = [&](int k) -> const amg_level& { return st.level[k - 1]; };
    // LVST holds starts counted from 1: with LVST = 1, 101 the part of level 2 begins at offset
    // 100.
    auto seg = [&](float* v, int k) { return v + (LVST[k - 1] - 1); };
    auto cseg = [&](const float* v, int k) { return v + (LVST[k - 1] - 1); };
    if (counter != nullptr)
        ++counter->cycles;

    // Fine level down: with X zero its right-hand side is its residual.
    const amg_level& L1 = lev(1);
    if (LPRESW < 0) {
        fine_sweep(AD, ALU, X, B, DINV, LNT, LND, ND, -LPRESW, OMG);
        restr(L1.RV.data(), AD, ALU, X, seg(BC, 1), B, work.data(), L1.RC.data(), L1.RN.data(),
              LNT, LND, L1.ND, ND);
        count(&amg_cycle_count::pre, 0, -LPRESW);
        count(&amg_cycle_count::residual, 0, 1);
    } else {
        // No sweep has touched X here, so B is restricted directly and no residual is formed. This
        // holds only for a cycle entered with X zero.
        restr1(L1.RV.data(), seg(BC, 1), B, L1.RC.data(), L1.RN.data(), L1.ND, ND);
    }

    for (int j = 1; j <= NLEV - 1; ++j) {
        const amg_level& L = lev(j);
        const amg_level& next = lev(j + 1);
        // A negative LPRESW gives the same number of sweeps on each level. Otherwise the number
        // grows with depth: LPRESW = 1 gives 0, 1, 2 sweeps on levels 1, 2, 3.
        const int c = LPRESW < 0 ? -LPRESW : std::max(0, j - LPRESW);
        coarse_sweep(L.AD.data(), L.ALU.data(), seg(XC, j), seg(BC, j), cseg(DINVC, j),
                     L.LNT.data(), L.LND.data(), L.ND, c, OMG);
        count(&amg_cycle_count::pre, j, c);
        // True on each level when LPRESW is negative, since j starts at 1. The transfers are those
        // of the next level, which stores its own link to the level above.
        if (j > LPRESW + 1) {
            restr4(next.RV.data(), L.AD.data(), L.ALU.data(), seg(XC, j), seg(BC, j + 1),
                   seg(BC, j), work.data(), next.RC.data(), next.RN.data(), L.LNT.data(),
                   L.LND.data(), next.ND, L.ND);
            count(&amg_cycle_count::residual, j, 1);
        } else {
            restr14(next.RV.data(), seg(BC, j + 1), seg(BC, j), next.RC.data(), next.RN.data(),
                    next.ND, L.ND);
        }
    }

    const amg_level& C = lev(NLEV);
    // The threshold param(35) is the one that ends the set-up, here with equality included. A
    // hierarchy stopped for another reason may end on a larger level, which is smoothed MPOST
    // times instead of solved.
    if (std::islessequal(static_cast<double>(C.ND), param[34])) {
        const int code = coarsest_solve(C, seg(XC, NLEV), seg(BC, NLEV), work.data());
        if (counter != nullptr)
            ++counter->solved;
        // The way up is skipped on a fatal code, so X keeps what the sweeps before the first
        // restriction made of it and gets no coarse correction.
        if (code >= amg_err_fatal) {
            IERR = code;
            return;
        }
    } else {
        coarse_sweep(C.AD.data(), C.ALU.data(), seg(XC, NLEV), seg(BC, NLEV), cseg(DINVC, NLEV),
                     C.LNT.data(), C.LND.data(), C.ND, MPOST, OMG);
        count(&amg_cycle_count::post, NLEV, MPOST);
    }
    // With a single coarse level there is no coarse level above it; its correction goes to X in
    // the last interpolation.
    if (NLEV >= 2)
        intpl4(C.PV.data(), seg(XC, NLEV - 1), seg(XC, NLEV), C.PC.data(), C.PN.data(),
               lev(NLEV - 1).ND);

    // The coarsest level has been dealt with above, so the way up starts one level finer and the
    // loop is empty for NLEV = 1.
    for (int k = NLEV - 1; k >= 1; --k) {
        const amg_level& L = lev(k);
        coarse_sweep(L.AD.data(), L.ALU.data(), seg(XC, k), seg(BC, k), cseg(DINVC, k),
                     L.LNT.data(), L.LND.data(), L.ND, MPOST, OMG);
        count(&amg_cycle_count::post, k, MPOST);
        // With LPRESW = 3, levels 1 and 2 are not scaled. The scaling comes after the sweeps and
        // before the interpolation, so the finer level receives the scaled correction. The factor
        // alpha is not read here.
        if (k >= LPRESW) {
            double alpha = 1.0;
            scal4(L.AD.data(), L.ALU.data(), seg(XC, k), seg(BC, k), L.LNT.data(), L.LND.data(),
                  L.ND, alpha);
            count(&amg_cycle_count::scaled, k, 1);
        }
        // Level 1 is left out because its target is the double-precision X, which needs intpl in
        // place of intpl4.
        if (k > 1)
            intpl4(L.PV.data(), seg(XC, k - 1), seg(XC, k), L.PC.data(), L.PN.data(),
                   lev(k - 1).ND);
    }

    intpl(L1.PV.data(), X, seg(XC, 1), L1.PC.data(), L1.PN.data(), ND);
    // The final sweeps run on the original B and the corrected X, in double precision.
    fine_sweep(AD, ALU, X, B, DINV, LNT, LND, ND, MPOST, OMG);
    count(&amg_cycle_count::post, 0, MPOST);
}
