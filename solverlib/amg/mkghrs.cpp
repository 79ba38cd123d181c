// Edges of a node graph: every pair of connected nodes {i, j} becomes one
// edge, numbered by its smaller node and then by the order of the larger
// nodes in that row.
#include <cstdint>

#include "amg.hpp"

void mkghrs(int* LG2H, int* LH2GS, int* LH2GE, const int* LND, const int* LNT, const int* IA,
            int N, int NNZ, int NEDGE, int& IERR)
{
    (void)LND, (void)NNZ;
    // The lists are sized from the counts, so an unbalanced pattern cannot
    // overrun them; NEDGE must still hold every upper entry.
    std::vector<int> ucount, lcount, ustart, lstart, ucol, lcol, ledge;
    if (!amg_take(ucount, N) || !amg_take(lcount, N)) {
        IERR = amg_err_alloc;
        amg_code_line("rcamg_dns22", IERR);
        return;
    }
    std::int64_t nu = 0, nl = 0;
    for (int i = 1; i <= N; ++i)
        for (int k = IA[i - 1]; k < IA[i]; ++k) {
            if (LNT[k - 1] >= i)
                ++ucount[i - 1], ++nu;
            else
                ++lcount[i - 1], ++nl;
        }
    if (!amg_take(ustart, N + 1LL) || !amg_take(lstart, N + 1LL) || !amg_take(ucol, nu) ||
        !amg_take(lcol, nl) || !amg_take(ledge, nl)) {
        IERR = amg_err_alloc;
        amg_code_line("rcamg_dns22", IERR);
        return;
    }
    if (nu > NEDGE || nu != nl) {
        IERR = amg_err_graph;
        amg_code_line("rcamg_dns22", IERR, "unpaired node graph entry");
        return;
    }
    int e = 0, l = 0;
    for (int i = 1; i <= N; ++i)
        for (int k = IA[i - 1]; k < IA[i]; ++k) {
            int j = LNT[k - 1];
            if (j < i) {
                lcol[l++] = j;
            } else {
                ucol[e++] = j;
                LH2GS[e - 1] = i;
                LH2GE[e - 1] = j;
            }
        }
    ustart[0] = lstart[0] = 1;
    for (int i = 1; i <= N; ++i) {
        ustart[i] = ustart[i - 1] + ucount[i - 1];
        lstart[i] = lstart[i - 1] + lcount[i - 1];
    }
    auto find_upper = [&](int row, int col) {
        for (int p = ustart[row - 1]; p < ustart[row]; ++p)
            if (ucol[p - 1] == col)
                return p;
        return 0;
    };
    for (int r = 1; r <= N; ++r)
        for (int p = lstart[r - 1]; p < lstart[r]; ++p) {
            int found = find_upper(lcol[p - 1], r);
            if (found == 0) {
                IERR = amg_err_graph;
                amg_code_line("rcamg_dns22", IERR, "unpaired node graph entry");
                return;
            }
            ledge[p - 1] = found;
        }
    for (int i = 1; i <= N; ++i)
        for (int k = IA[i - 1]; k < IA[i]; ++k) {
            int c = LNT[k - 1];
            if (i <= c) {
                LG2H[k - 1] = find_upper(i, c);
            } else {
                for (int p = lstart[i - 1]; p < lstart[i]; ++p)
                    if (lcol[p - 1] == c) {
                        LG2H[k - 1] = ledge[p - 1];
                        break;
                    }
            }
        }
}
