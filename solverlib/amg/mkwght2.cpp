// Transfers of one coarsening step: Tcf by the chosen rule and its
// transpose, assembled into P (every point) and R = P^T (every C-point).
#include <algorithm>
#include <cstdint>

#include "amg.hpp"
#include "orx_util.hpp"

namespace {

// SEL 2 takes the classical rule, 1 equal weights over the strong C-points, and any other value no
// interpolation to F-points at all. The size of V picks the overload at compile time, so the other
// call is not compiled for the wrong type.
template <class V>
void build_tcf(int SEL, const V* AD, const V* ALU, double* TCFW, double THLUMP, const int* LND,
               const int* LNT, const int* IA, int* JTCF, const int* NSTR, int* ITCF, int N,
               int NC, int& NF, int* ICF, int& IERR)
{
    if (SEL == 2) {
        if constexpr (sizeof(V) == sizeof(double))
            mktcf(AD, ALU, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF, IERR);
        else
            mktcf_sns(AD, ALU, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF,
                      IERR);
    } else if (SEL == 1) {
        mktcf_sm(TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF, IERR);
    } else {
        mktcf_sm0(LND, LNT, IA, ITCF, N, NC, NF, ICF, IERR);
    }
}

// Checks the room, builds Tcf, transposes it, then merges both with the unit entries of the
// C-points in one walk. ICF comes in with signs only and leaves with the C and F numbers.
template <class V>
void mkwght2(const char* tag, const char* nan_tag, const V* AD, const V* ALU, float* PV,
             float* RV, const double* param, const int* LNT, const int* LND, const int* IA,
             int* PC, int* PN, int* RC, int* RN, int* ICF, const int* NSTR, int N, int NC,
             int& NF, int& NP, int& NR, int SEL, int& IERR)
{
    // The builders write one entry per strong entry of an F-point at most:
    // a smaller room would be overrun.
    std::int64_t needed = NC;
    for (int i = 0; i < N; ++i)
        if (ICF[i] < 0)
            needed += NSTR[i];
    // NP is the room on entry and the number of entries on return. With NC = 3 and two F-points of
    // 4 and 2 strong entries, 9 places are needed.
    if (NP < needed) {
        IERR = amg_err_capacity;
        amg_code_line(tag, IERR, "too small room of the interpolation");
        return;
    }
    // Each C-point uses one place of P for its unit entry; the rest is what Tcf and its transpose
    // may fill.
    std::int64_t NT = std::max<std::int64_t>(0, static_cast<std::int64_t>(NP) - NC);
    std::vector<double> TCFW, TFCW;
    std::vector<int> JTCF, ITCF, JTFC, ITFC;
    if (!amg_take(TCFW, NT) || !amg_take(JTCF, NT) || !amg_take(ITCF, N + 1LL) ||
        !amg_take(TFCW, NT) || !amg_take(JTFC, NT) || !amg_take(ITFC, NC + 1LL)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return;
    }
    build_tcf(SEL, AD, ALU, TCFW.data(), param[26], LND, LNT, IA, JTCF.data(), NSTR,
              ITCF.data(), N, NC, NF, ICF, IERR);
    if (IERR >= amg_err_fatal)
        return;
    mktfc(TCFW.data(), TFCW.data(), ITCF.data(), ITFC.data(), JTCF.data(), JTFC.data(), N, NC,
          NF, ICF, IERR);
    if (IERR >= amg_err_fatal)
        return;
    NP = 0;
    NR = 0;
    // Plain running positions are enough, because the builders numbered the F and C rows in the
    // same point order as this walk.
    int t = 0, u = 0, k = 0;
    for (int i = 1; i <= N; ++i) {
        int mark = ICF[i - 1];
        if (mark < 0) {
            ++k;
            PN[i - 1] = ITCF[k] - ITCF[k - 1];
            for (int e = 0; e < PN[i - 1]; ++e) {
                ++t;
                ++NP;
                PC[NP - 1] = JTCF[t - 1];
                PV[NP - 1] = static_cast<float>(TCFW[t - 1]);
                // Tested after the narrowing, so that the stored float is judged and not the
                // double it came from.
                if (isfperrs(&PV[NP - 1])) {
                    IERR = amg_err_nan_weight;
                    amg_code_line(nan_tag, IERR);
                    return;
                }
            }
        } else if (mark > 0) {
            PN[i - 1] = 1;
            ++NP;
            PC[NP - 1] = mark;
            PV[NP - 1] = 1.0f;
            ++NR;
            // The unit entry must come first in the row of R, since mkac2 skips the first entry of
            // each coarse row.
            RC[NR - 1] = i;
            RV[NR - 1] = 1.0f;
            int count = ITFC[mark] - ITFC[mark - 1];
            for (int e = 0; e < count; ++e) {
                ++u;
                ++NR;
                RC[NR - 1] = JTFC[u - 1];
                RV[NR - 1] = static_cast<float>(TFCW[u - 1]);
            }
            RN[mark - 1] = count + 1;
        } else {
            // A point marked 0 gets an empty row in P and appears nowhere in R.
            PN[i - 1] = 0;
        }
    }
}

}  // namespace

void mkwght2_dns2(AMG_MKWGHT2_ARGS(double))
{
    (void)unused;
    mkwght2<double>("mkwght2_dns2", "rcamg_dns22", AD, ALU, PV, RV, param, LNT, LND, IA, PC,
                    PN, RC, RN, ICF, NSTR, N, NC, NF, NP, NR, SEL, IERR);
}

void mkwght2_sdns2(AMG_MKWGHT2_ARGS(float))
{
    (void)unused;
    mkwght2<float>("mkwght2_sDNS2", "mkwght2_sDNS2", AD, ALU, PV, RV, param, LNT, LND, IA, PC,
                   PN, RC, RN, ICF, NSTR, N, NC, NF, NP, NR, SEL, IERR);
}

void MKWGHT2_DNS2(AMG_MKWGHT2_ARGS(double))
{
    (void)unused;
    mkwght2<double>("mkwght2_DNS2", "mkwght2_DNS2", AD, ALU, PV, RV, param, LNT, LND, IA, PC,
                    PN, RC, RN, ICF, NSTR, N, NC, NF, NP, NR, SEL, IERR);
}
