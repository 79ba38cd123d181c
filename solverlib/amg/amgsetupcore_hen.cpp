// One coarsening step of the edge hierarchy: split and aggregate the node
// matrix, form the coarse node matrix, number its connections as the coarse
// edges, and form the +-1 edge transfers and the coarse edge matrix.
#include <algorithm>
#include <cstdint>

#include "amg.hpp"
#include "amg_aggregate.hpp"

namespace {
constexpr const char* core_tag = "AMGSETUPCORE_sDNS2";

// Returns false for symmetry with the allocation helpers; the callers here ignore it and leave
// with a plain return.
bool fail_alloc(int& IERR)
{
    IERR = amg_err_alloc;
    amg_code_line(core_tag, IERR);
    return false;
}

// Turns row lengths into starts counted from 1, with one extra value that closes the last row:
// lengths 2, 0, 3 give 1, 3, 3, 6. An empty row has equal start and end.
bool row_starts(std::vector<int>& ia, const int* count, int n)
{
    if (!amg_take(ia, n + 1LL))
        return false;
    ia[0] = 1;
    for (int i = 0; i < n; ++i)
        ia[i + 1] = ia[i] + count[i];
    return true;
}
}  // namespace

// Several arguments change meaning during the call. ADX, ALUX, LNDX and LNTX bring the finer node
// matrix and return the coarse one; LG2H, LH2GS and LH2GE bring the numbering of the finer edges
// and return that of the coarse edges. The edge matrix AD, ALU itself is only read.
void amgsetupcore_hen_sdns2(
    const std::vector<float>& AD, const std::vector<float>& ALU, std::vector<float>& ADC,
    std::vector<float>& ALUC, std::vector<float>& PV, std::vector<float>& RV,
    const double* param, std::vector<float>& ADX, std::vector<float>& ALUX,
    std::vector<int>& LNDX, std::vector<int>& LNTX, const std::vector<int>& LNT,
    const std::vector<int>& LND, std::vector<int>& LNTC, std::vector<int>& LNDC,
    std::vector<int>& PC, std::vector<int>& PN, std::vector<int>& RC, std::vector<int>& RN,
    std::vector<int>* AGG, std::vector<int>& LG2H, std::vector<int>& LH2GS, std::vector<int>& LH2GE,
    int ND, int& NDC, int NS, int& NSC, int& NP, int& NR, int NDX, int& NDXC, int NSX,
    int& NSXC, int NV, int* LPVP, int& mmsw, int unused37, int& IERR)
{
    (void)unused37, (void)NV;
    // Cleared first, so that an early exit does not hand back counts of an earlier level.
    NP = NR = NDC = NSC = 0;
    // The node copies are sized from the node matrix itself, which need not
    // fit the sizes of the edge system.
    std::vector<float> ADw, ALUw, npv, nrv;
    std::vector<int> LNDw, LNTw, IA, ICF, NSTR, IAE, npc, npn, nrc, nrn;
    if (!amg_take(ADw, NDX) || !amg_take(LNDw, NDX) || !amg_take(ALUw, NSX) ||
        !amg_take(LNTw, NSX) || !amg_take(IA, NDX + 1LL) || !amg_take(ICF, NDX) ||
        !amg_take(NSTR, NDX) || !row_starts(IAE, LND.data(), ND)) {
        fail_alloc(IERR);
        return;
    }
    // The originals are about to be resized for the coarse node matrix, while the finer one is
    // still needed for the product and the edge transfers.
    std::copy_n(ADX.begin(), NDX, ADw.begin());
    std::copy_n(LNDX.begin(), NDX, LNDw.begin());
    std::copy_n(ALUX.begin(), NSX, ALUw.begin());
    std::copy_n(LNTX.begin(), NSX, LNTw.begin());
    IA[0] = 1;
    for (int i = 0; i < NDX; ++i)
        IA[i + 1] = IA[i] + LNDX[i];

    srtandclr2_sns(ADw.data(), ALUw.data(), LNDw.data(), LNTw.data(), IA.data(), ICF.data(),
                   NDX, NSX, NDXC, NSTR.data(), param, IERR);
    if (IERR >= amg_err_fatal)
        return;
    // One entry per coarse node plus NSTR for each negative node, summed in 64 bits so that the
    // test against the int limit below is meaningful.
    std::int64_t cap = NDXC;
    for (int i = 0; i < NDX; ++i)
        if (ICF[i] < 0)
            cap += NSTR[i];
    if (cap > 2147483647 || !amg_take(npv, cap) || !amg_take(nrv, cap) ||
        !amg_take(npc, cap) || !amg_take(nrc, cap) || !amg_take(npn, NDX) ||
        !amg_take(nrn, NDXC)) {
        fail_alloc(IERR);
        return;
    }
    int CAP = static_cast<int>(cap);
    int nf = 0, nr_node = 0;
    mkwght2_sdns2(ADw.data(), ALUw.data(), npv.data(), nrv.data(), param, LNTw.data(),
                  LNDw.data(), IA.data(), npc.data(), npn.data(), nrc.data(), nrn.data(),
                  ICF.data(), NSTR.data(), NDX, NDXC, nf, NSX, CAP, nr_node,
                  amg_param_int(param, 19), IERR);
    if (IERR >= amg_err_fatal)
        return;

    // LG2H follows the stored order of the node matrix.
    std::copy_n(ALUX.begin(), NSX, ALUw.begin());
    std::copy_n(LNTX.begin(), NSX, LNTw.begin());
    // The coarse node matrix is given as many entries as the finer edge matrix holds; the product
    // receives this limit.
    int node_room = NS;
    // From this point the finer node matrix survives in the work copies alone.
    if (!amg_take(ADX, NDXC) || !amg_take(LNDX, NDXC) || !amg_take(ALUX, node_room) ||
        !amg_take(LNTX, node_room)) {
        fail_alloc(IERR);
        return;
    }
    mkac3_sns(ADw.data(), ALUw.data(), ADX.data(), ALUX.data(), npv.data(), nrv.data(),
              LNDw.data(), LNTw.data(), IA.data(), LNDX.data(), LNTX.data(), npn.data(),
              nrn.data(), npc.data(), nrc.data(), NDX, NDXC, node_room, IERR);
    if (IERR >= amg_err_fatal)
        return;
    std::int64_t nsxc = 0;
    for (int k = 0; k < NDXC; ++k)
        nsxc += LNDX[k];
    NSXC = static_cast<int>(nsxc);
    // Both directions of a connection are stored, so two entries make one coarse edge: NSXC = 12
    // gives NDC = 6.
    NDC = NSXC / 2;

    std::vector<int> cg2h, cgs, cge, IAX;
    // The first list has one value per entry of the coarse node matrix, the other two have one per
    // coarse edge.
    if (!amg_take(cg2h, NSXC) || !amg_take(cgs, NDC) || !amg_take(cge, NDC) ||
        !row_starts(IAX, LNDX.data(), NDXC)) {
        fail_alloc(IERR);
        return;
    }
    // ICF becomes the aggregate of every node.
    if (!amg_aggregate(npn.data(), npc.data(), LNDw.data(), NDX, ICF.data(), core_tag, IERR))
        return;
    // Copied at once, and only for a caller that asked for the map; ICF itself goes on to the edge
    // transfers.
    if (AGG != nullptr)
        *AGG = ICF;
    mkghrs(cg2h.data(), cgs.data(), cge.data(), LNDX.data(), LNTX.data(), IAX.data(), NDXC,
           NSXC, NDC, IERR);
    if (IERR >= amg_err_fatal)
        return;
    // The edge transfers get room for one entry per finer edge. PN has a value for each finer
    // edge, RN for each coarse edge.
    if (!amg_take(PV, ND) || !amg_take(RV, ND) || !amg_take(PC, ND) || !amg_take(RC, ND) ||
        !amg_take(PN, ND) || !amg_take(RN, NDC)) {
        fail_alloc(IERR);
        return;
    }
    int np = 0, nr = 0;
    // Needs both numberings together: LG2H, LH2GS and LH2GE of the finer edges, and cg2h, cgs and
    // cge of the coarse ones. The exchange at the end of the function therefore cannot be made
    // earlier.
    mkwght_h(PV.data(), RV.data(), PN.data(), RN.data(), PC.data(), RC.data(), LNDw.data(),
             LNTw.data(), IA.data(), LNDX.data(), LNTX.data(), IAX.data(), ICF.data(),
             LG2H.data(), LH2GS.data(), LH2GE.data(), cg2h.data(), cgs.data(), cge.data(), NDX,
             NSX, NDXC, NSXC, ND, NDC, np, nr, IERR);
    NP = np;
    NR = nr;
    if (IERR >= amg_err_fatal)
        return;

    long long room = amg_mmsw(ND, NS, param[20], true);
    // Hands back the room taken, not the number of entries used; that is NSC.
    mmsw = static_cast<int>(room);
    if (!amg_take(ADC, NDC) || !amg_take(LNDC, NDC) || !amg_take(ALUC, mmsw) ||
        !amg_take(LNTC, mmsw)) {
        fail_alloc(IERR);
        return;
    }
    mkac3_sns(AD.data(), ALU.data(), ADC.data(), ALUC.data(), PV.data(), RV.data(), LND.data(),
              LNT.data(), IAE.data(), LNDC.data(), LNTC.data(), PN.data(), RN.data(), PC.data(),
              RC.data(), ND, NDC, mmsw, IERR);
    if (IERR >= amg_err_fatal)
        return;
    // The row lengths give the true count. ALUC and LNTC stay at their full room, and entries
    // beyond NSC have no meaning.
    std::int64_t nsc = 0;
    for (int k = 0; k < NDC; ++k)
        nsc += LNDC[k];
    NSC = static_cast<int>(nsc);
    // The coarse edges are again one group, rows 1 to NDC.
    LPVP[0] = 1;
    LPVP[1] = NDC + 1;
    // Reached on success only; an earlier exit leaves the finer numbering in the caller's lists.
    LG2H = std::move(cg2h);
    LH2GS = std::move(cgs);
    LH2GE = std::move(cge);
}
