// One coarsening step of a system grouped by variables: every group is
// split and interpolated on its own diagonal block, the transfers are
// joined block-diagonally and one Galerkin product gives the coarse level.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "amg_mlt.hpp"

namespace {
constexpr const char* core_tag = "AMGSETUPCORE_sDNS2";

// Gives mkac3_sns the signature of the product slot in the form. The marks passed in the unnamed
// argument are not needed by this product and are dropped.
void galerkin(AMG_MKAC3_ARGS(float), const int*, int& IERR)
{
    mkac3_sns(AD, ALU, ADC, ALUC, PV, RV, LND, LNT, IA, LNDC, LNTC, PN, RN, PC, RC, ND, NC, mmsw,
              IERR);
}

// Picks the length of a group's transfer lists. A positive p adds p entries per row to CAP:
// NL=100, CAP=250, p=3 gives 550. A negative p does the same with its magnitude but grants at
// least seven entries per row: p=-2 gives the larger of 700 and 450, so 700. Zero gives CAP
// itself.
long long group_room(int NL, long long CAP, double p)
{
    long double v;
    if (p < 0)
        v = std::max(7.0L * NL, CAP + std::trunc(-static_cast<long double>(NL) * p));
    else
        v = std::trunc(static_cast<long double>(NL) * p + CAP);
    if (!(v >= CAP))
        v = CAP;   // a NaN slot, or a room below the entries the weights need
    // Capped because the lists are indexed by int; the long double sum can exceed that range
    // without overflowing.
    return v > 2147483647.0L ? 2147483647LL : static_cast<long long>(v);
}
}  // namespace

// Works through the groups bounded by LPVP, appending each group's transfers to the joined lists,
// and multiplies once at the end. The form supplies the splitting, the weights and the product, so
// one body serves several variants. ALU and LNT are changed in place: entries within a group may
// come back in another order. LPVP enters with the finer bounds and leaves with the coarse ones.
template <class V>
void amgsetupcore_mlt(const amg_mlt_form<V>& form, const V* AD, V* ALU, float* ADC,
                      float* ALUC, float* PV, float* RV, const double* param, int* LNT,
                      const int* LND, int* LNTC, int* LNDC, int* PC, int* PN, int* RC, int* RN,
                      int* IMARK, int ND, int& NDC, int& NSC, int& NP, int& NR, int NV,
                      int* LPVP, int mmsw, int NPCAP, int& IERR)
{
    // The block copies are sized for the largest group and reused by the others. Counting whole
    // rows, couplings to other groups included, gives an upper bound for the entries of a block.
    int maxnd = 0;
    std::int64_t maxns = 0;
    for (int g = 1; g <= NV; ++g) {
        int nl = LPVP[g] - LPVP[g - 1];
        maxnd = std::max(maxnd, nl);
        std::int64_t ns = 0;
        for (int i = LPVP[g - 1]; i < LPVP[g]; ++i)
            ns += LND[i - 1];
        maxns = std::max(maxns, ns);
    }
    std::vector<V> ADw, ALUw;
    std::vector<int> LNDw, LNTw, BS, ICF, NSTR, IA, CS;
    if (!amg_take(ADw, maxnd) || !amg_take(LNDw, maxnd) || !amg_take(ALUw, maxns) ||
        !amg_take(LNTw, maxns) || !amg_take(BS, ND + 1LL) || !amg_take(ICF, ND) ||
        !amg_take(NSTR, ND) || !amg_take(IA, ND + 1LL) || !amg_take(CS, NV + 1LL)) {
        IERR = amg_err_alloc;
        amg_code_line(form.tag, IERR);
        return;
    }
    IA[0] = 1;
    for (int i = 0; i < ND; ++i)
        IA[i + 1] = IA[i] + LND[i];
    CS[0] = 1;
    NDC = NP = NR = NSC = 0;
    int nfoff = 0;
    const int SEL = amg_param_int(param, 19);
    for (int g = 1; g <= NV; ++g) {
        // Bounds count from 1 and i1 is inclusive: LPVP = 1, 5, 9 gives the second group i0 = 5,
        // i1 = 8 and NL = 4.
        const int i0 = LPVP[g - 1], i1 = LPVP[g] - 1, NL = i1 - i0 + 1;
        // An empty group still needs its coarse bound. Setting it to the next free row gives it
        // zero coarse rows and keeps the bounds in order.
        if (NL < 1) {
            CS[g] = NDC + 1;
            continue;
        }
        int nsl = 0;
        for (int r = 1; r <= NL; ++r) {
            int i = i0 + r - 1;
            int kept = 0;
            for (int k = IA[i - 1]; k < IA[i]; ++k) {
                int j = LNT[k - 1];
                // Couplings to other groups are left out of the block, and the rest are renumbered
                // from 1: with i0 = 5, column 7 becomes 3.
                if (j >= i0 && j <= i1) {
                    ALUw[nsl] = ALU[k - 1];
                    LNTw[nsl++] = j - i0 + 1;
                    ++kept;
                }
            }
            LNDw[r - 1] = kept;
            ADw[r - 1] = AD[i - 1];
        }
        BS[0] = 1;
        for (int r = 0; r < NL; ++r)
            BS[r + 1] = BS[r] + LNDw[r];
        int ncb = 0;
        form.split(ADw.data(), ALUw.data(), LNDw.data(), LNTw.data(), BS.data(), ICF.data(),
                       NL, nsl, ncb, NSTR.data(), param, IERR);
        if (IERR >= amg_err_fatal)
            return;
        // Puts the block back in the order the splitting left it. The same test over the same rows
        // as in the extraction makes t meet the entries in step; j is read before its slot is
        // overwritten. Couplings to other groups keep their places.
        int t = 0;
        for (int r = 1; r <= NL; ++r) {
            int i = i0 + r - 1;
            for (int k = IA[i - 1]; k < IA[i]; ++k) {
                int j = LNT[k - 1];
                if (j >= i0 && j <= i1) {
                    ALU[k - 1] = ALUw[t];
                    LNT[k - 1] = i0 + LNTw[t++] - 1;
                }
            }
        }
        // The weights need one entry per coarse row of the group and NSTR for each row marked
        // negative.
        std::int64_t cap = ncb;
        for (int r = 0; r < NL; ++r)
            if (ICF[r] < 0)
                cap += NSTR[r];
        long long gcap = group_room(NL, cap, param[21]);
        std::vector<float> gpv, grv;
        std::vector<int> gpc, grc, gpn, grn;
        if (!amg_take(gpv, gcap) || !amg_take(grv, gcap) || !amg_take(gpc, gcap) ||
            !amg_take(grc, gcap) || !amg_take(gpn, NL) || !amg_take(grn, ncb)) {
            IERR = amg_err_alloc;
            amg_code_line(form.tag, IERR);
            return;
        }
        // Both counts go in as cap, although the lists may be longer because of param(22).
        int npg = static_cast<int>(cap), nrg = static_cast<int>(cap), nfg = 0;
        form.weights(ADw.data(), ALUw.data(), gpv.data(), grv.data(), param, LNTw.data(),
                      LNDw.data(), BS.data(), gpc.data(), gpn.data(), grc.data(), grn.data(),
                      ICF.data(), NSTR.data(), NL, ncb, nfg, nsl, npg, nrg, SEL, IERR);
        // A failed weight driver leaves its counts unset: nothing of the
        // group may be appended then.
        if (IERR >= amg_err_fatal)
            return;
        // With a single group the line is not printed.
        if (NV >= 2) {
            char line[110];
            std::snprintf(line, sizeof line, form.group_line, g, NL, ncb, nsl, npg);
            amg_text_line(line);
        }
        // Tested before anything is appended, in 64 bits so that the sums cannot wrap. With NP =
        // 900, npg = 200 and NPCAP = 1000 the group is refused, and at least 1100 is reported as
        // needed if the form has a room line.
        if (static_cast<std::int64_t>(NR) + nrg > NPCAP ||
            static_cast<std::int64_t>(NP) + npg > NPCAP) {
            IERR = amg_err_capacity;
            const long long needed = std::max<long long>(1LL * NR + nrg, 1LL * NP + npg);
            if (form.room_line != nullptr)
                form.room_line(needed, NPCAP);
            else
                amg_code_line(form.tag, IERR);
            return;
        }
        // The totals before this group are the offsets that turn its local numbers into joined
        // ones.
        const int ndc0 = NDC, np0 = NP, nr0 = NR;
        // PN, like RN below, is copied without a shift; only row and column numbers depend on the
        // position of the group.
        for (int r = 1; r <= NL; ++r)
            PN[i0 + r - 2] = gpn[r - 1];
        // Coarse numbers move by the coarse rows of earlier groups: with ndc0 = 10, local 3
        // becomes 13.
        for (int q = 0; q < npg; ++q) {
            PC[np0 + q] = gpc[q] + ndc0;
            PV[np0 + q] = gpv[q];
        }
        // Fine numbers move by the start of the group: with i0 = 5, local row 2 becomes 6.
        for (int q = 0; q < nrg; ++q) {
            RV[nr0 + q] = grv[q];
            RC[nr0 + q] = i0 + grc[q] - 1;
        }
        for (int q = 0; q < ncb; ++q)
            RN[ndc0 + q] = grn[q];
        // Positive marks are shifted up by the earlier coarse rows, negative ones down by nfoff,
        // and zero stays zero. With ndc0 = 10 and nfoff = 7, a mark of 3 becomes 13 and -2 becomes
        // -9, so numbers from different groups do not collide.
        for (int r = 0; r < NL; ++r)
            IMARK[i0 + r - 1] = ICF[r] > 0 ? ICF[r] + ndc0 : ICF[r] < 0 ? ICF[r] - nfoff : 0;
        NDC = ndc0 + ncb;
        CS[g] = NDC + 1;
        NR = nr0 + nrg;
        nfoff += nfg;
        NP = np0 + npg;
    }
    // The product runs over the whole matrix, so the couplings between groups, left out of the
    // splitting and the weights, do enter the coarse level.
    form.product(AD, ALU, ADC, ALUC, PV, RV, LND, LNT, IA.data(), LNDC, LNTC, PN, RN, PC, RC,
                 ND, NDC, mmsw, IMARK, IERR);
    if (IERR >= amg_err_fatal)
        return;   // the counts of the unfinished rows are not set
    std::int64_t nsc = 0;
    for (int k = 0; k < NDC; ++k)
        nsc += LNDC[k];
    NSC = static_cast<int>(nsc);
    // Done last, because the loop over the groups reads the finer bounds; after an error LPVP is
    // still the one passed in.
    for (int g = 0; g <= NV; ++g)
        LPVP[g] = CS[g];
}

// The body is visible in this file alone, so both precisions are instantiated here for callers
// elsewhere.
template void amgsetupcore_mlt<float>(const amg_mlt_form<float>&, const float*, float*, float*,
                                      float*, float*, float*, const double*, int*, const int*,
                                      int*, int*, int*, int*, int*, int*, int*, int, int&, int&,
                                      int&, int&, int, int*, int, int, int&);
template void amgsetupcore_mlt<double>(const amg_mlt_form<double>&, const double*, double*,
                                       float*, float*, float*, float*, const double*, int*,
                                       const int*, int*, int*, int*, int*, int*, int*, int*, int,
                                       int&, int&, int&, int&, int, int*, int, int, int&);

void amgsetupcore_mlt_sdns2(const float* AD, float* ALU, float* ADC, float* ALUC, float* PV,
                            float* RV, const double* param, int* LNT, const int* LND,
                            int* LNTC, int* LNDC, int* PC, int* PN, int* RC, int* RN,
                            int* IMARK, int ND, int& NDC, int, int& NSC, int& NP, int& NR,
                            int NV, int* LPVP, int mmsw, int NPCAP, int& IERR)
{
    // With a null room line, lack of capacity is reported by the code alone. The form holds no
    // state of a call, so one static object serves them all.
    static const amg_mlt_form<float> form{core_tag, srtandclr2_sns, mkwght2_sdns2, galerkin,
                                          nullptr, amg_group_line_blank};
    amgsetupcore_mlt(form, AD, ALU, ADC, ALUC, PV, RV, param, LNT, LND, LNTC, LNDC, PC, PN, RC,
                     RN, IMARK, ND, NDC, NSC, NP, NR, NV, LPVP, mmsw, NPCAP, IERR);
}
