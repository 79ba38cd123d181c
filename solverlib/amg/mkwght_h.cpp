// Edge transfers from an aggregation of the nodes: a fine edge between two
// aggregates maps with +1 or -1 to the coarse edge joining them, an edge
// inside one aggregate to nothing; the restriction is the transpose.
#include "amg.hpp"

namespace {

// Coarse edge of the pair (ci, cj): the first entry of row ci of the coarse
// node matrix with column cj; 0 when the matrix has none.
int coarse_edge(const int* LNTXC, const int* IAC, const int* LG2HC, int ci, int cj)
{
    for (int p = IAC[ci - 1]; p < IAC[ci]; ++p)
        if (LNTXC[p - 1] == cj)
            return LG2HC[p - 1];
    return 0;
}

bool missing_pair(int& IERR)
{
    IERR = amg_err_graph;
    amg_code_line("rcamg_dns22", IERR, "coarse edge not found");
    return false;
}

// The pair walk: every entry (i, j) of the fine node matrix with j >= i.
template <class Visit>
bool pair_walk(int NDX, const int* LNTX, const int* IA, const int* MKAGG, const int* LG2H,
               int ND, int& IERR, Visit visit)
{
    for (int i = 1; i <= NDX; ++i)
        for (int k = IA[i - 1]; k < IA[i]; ++k) {
            int j = LNTX[k - 1];
            if (j < i)
                continue;
            int e = LG2H[k - 1];
            if (e < 1 || e > ND) {
                IERR = amg_err_graph;
                amg_code_line("rcamg_dns22", IERR, "edge number out of range");
                return false;
            }
            if (!visit(i, j, MKAGG[i - 1], MKAGG[j - 1], e))
                return false;
        }
    return true;
}

// Restriction as the transpose of the interpolation entries 1..NP.
bool transpose(const float* PV, float* RV, const int* PN, int* RN, const int* PC, int* RC,
               int ND, int NDC, int NP, int& NR, int& IERR)
{
    std::vector<int> next;
    if (!amg_take(next, NDC + 1LL)) {
        IERR = amg_err_alloc;
        amg_code_line("rcamg_dns22", IERR);
        return false;
    }
    for (int p = 1; p <= NP; ++p)
        ++next[PC[p - 1]];
    next[0] = 1;
    for (int g = 1; g <= NDC; ++g)
        next[g] += next[g - 1];
    // next[g - 1] is now the start of coarse edge g.
    int t = 0;
    for (int e = 1; e <= ND; ++e)
        for (int c = 0; c < PN[e - 1]; ++c) {
            ++t;
            int g = PC[t - 1];
            ++RN[g - 1];
            int q = next[g - 1]++;
            RV[q - 1] = PV[t - 1];
            RC[q - 1] = e;
        }
    NR = 0;
    for (int g = 0; g < NDC; ++g)
        NR += RN[g];
    return true;
}

void clear(float* PV, float* RV, int* PN, int* RN, int* PC, int* RC, int ND, int NDC, int& NP)
{
    for (int e = 0; e < ND; ++e) {
        PV[e] = RV[e] = 0.0f;
        PN[e] = PC[e] = RC[e] = 0;
    }
    for (int g = 0; g < NDC; ++g)
        RN[g] = 0;
    NP = 0;
}

}  // namespace

void mkwght_h(AMG_MKWGHT_H_ARGS)
{
    (void)LNDX, (void)LNDXC, (void)LH2GS, (void)LH2GE, (void)LH2GSC, (void)LH2GEC, (void)NSX,
        (void)NDXC, (void)NSXC;
    clear(PV, RV, PN, RN, PC, RC, ND, NDC, NP);
    NR = 0;
    bool ok = pair_walk(NDX, LNTX, IA, MKAGG, LG2H, ND, IERR, [&](int, int, int ci, int cj, int e) {
        if (ci == cj)
            return true;
        int g = coarse_edge(LNTXC, IAC, LG2HC, ci, cj);
        if (g < 1 || g > NDC)
            return missing_pair(IERR);
        ++NP;
        PV[NP - 1] = ci > cj ? -1.0f : 1.0f;
        PC[NP - 1] = g;
        PN[e - 1] = 1;
        return true;
    });
    if (ok)
        transpose(PV, RV, PN, RN, PC, RC, ND, NDC, NP, NR, IERR);
}

void mkwght_h2(AMG_MKWGHT_H_ARGS)
{
    (void)LNDX, (void)LNDXC, (void)LH2GSC, (void)LH2GEC, (void)NSX, (void)NDXC, (void)NSXC;
    clear(PV, RV, PN, RN, PC, RC, ND, NDC, NP);
    NR = 0;
    std::vector<int> position;
    if (!amg_take(position, ND)) {
        IERR = amg_err_alloc;
        amg_code_line("rcamg_dns22", IERR);
        return;
    }
    bool ok = pair_walk(NDX, LNTX, IA, MKAGG, LG2H, ND, IERR, [&](int, int, int ci, int cj, int e) {
        if (ci != cj)
            PN[e - 1] = 1;
        return true;
    });
    if (!ok)
        return;
    for (int e = 1; e <= ND; ++e)
        if (PN[e - 1] != 0)
            position[e - 1] = ++NP;
    ok = pair_walk(NDX, LNTX, IA, MKAGG, LG2H, ND, IERR, [&](int, int, int ci, int cj, int e) {
        int s = LH2GS[e - 1], t = LH2GE[e - 1];
        if (s == t) {
            IERR = amg_err_self_loop;
            amg_code_line("rcamg_dns22", IERR);
            return false;
        }
        if (ci == cj)
            return true;
        int g = coarse_edge(LNTXC, IAC, LG2HC, ci, cj);
        if (g < 1 || g > NDC)
            return missing_pair(IERR);
        bool forward = s < t;   // the edge runs from i to j
        PV[position[e - 1] - 1] = (forward == (ci < cj)) ? 1.0f : -1.0f;
        PC[position[e - 1] - 1] = g;
        return true;
    });
    if (ok)
        transpose(PV, RV, PN, RN, PC, RC, ND, NDC, NP, NR, IERR);
}
