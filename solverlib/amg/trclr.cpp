// Second colouring pass: an F-point whose strong F-neighbour shares none of
// its C-points (or has no strong entry) turns that neighbour into a C-point.
#include <algorithm>

#include "amg.hpp"

// Walks the rows in order and, for each F-point, collects its strong C-columns in kept, then tests
// its strong F-neighbours against that list. ICF changes in place, so a point promoted for one row
// counts as a C-point for every later row. The strong entries are read from the first NSTR places
// of a row.
void trclr(const int* LND, const int* LNT, const int* IA, const int* NSTR, int* ICF,
           int ND, int& IERR)
{
    (void)LND;
    int widest = 0;
    for (int i = 0; i < ND; ++i)
        widest = std::max(widest, NSTR[i]);
    std::vector<int> kept;
    if (!amg_take(kept, widest)) {
        IERR = amg_err_alloc;
        amg_code_line("trclr", IERR);
        return;
    }
    for (int i = 1; i <= ND; ++i) {
        if (ICF[i - 1] >= 0)
            continue;
        int nkept = 0;
        int ks = IA[i - 1];
        int ke = ks + NSTR[i - 1] - 1;
        for (int p = ks; p <= ke; ++p)
            if (ICF[LNT[p - 1] - 1] >= 0)
                kept[nkept++] = LNT[p - 1];
        for (int p = ks; p <= ke; ++p) {
            int j = LNT[p - 1];
            if (ICF[j - 1] >= 0)
                continue;
            bool shared = false;
            for (int q = IA[j - 1]; q < IA[j - 1] + std::max(NSTR[j - 1], 0) && !shared; ++q)
                shared = std::find(kept.begin(), kept.begin() + nkept, LNT[q - 1]) !=
                         kept.begin() + nkept;
            if (NSTR[j - 1] <= 0 || !shared) {
                ICF[j - 1] = 1;
                // One promotion per row: the remaining F-neighbours are not tested, though the
                // C-point just gained may not serve them.
                break;
            }
        }
    }
}
