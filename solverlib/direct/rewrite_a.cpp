// The core matrix with each row scaled to an absolute sum of 1, and the
// folding of a diagonal into the off-diagonals.
#include <cmath>

#include "direct_work.hpp"
#include "setup_routines.hpp"

// Builds the core in compressed rows, numbered by core position: prow gives the source row of a
// position and colpos the position of a source column. Each row is gathered, summed and scaled
// before the next one starts, because its end is the next row's beginning. rowsum keeps the sums
// from before the scaling, while colsum adds up the scaled magnitudes.
void rewrite_a(const double* AD_, const double* ALU_, const int* iptr_, const int* LNT_,
               double* rowsum_, double* colsum_, double* acore_, int* iacore_, int* jacore_,
               const int* prow_, const int* colpos_, int ntot)
{
    one_based AD{AD_}; one_based ALU{ALU_}; one_based iptr{iptr_}; one_based LNT{LNT_};
    one_based rowsum{rowsum_}; one_based colsum{colsum_};
    one_based acore{acore_}; one_based iacore{iacore_}; one_based jacore{jacore_};
    one_based prow{prow_}; one_based colpos{colpos_};
    iacore(1) = 1;
    for (int p = 1; p <= ntot; ++p)
        colsum(p) = 0.0;
    for (int p = 1; p <= ntot; ++p) {
        int i = prow(p);
        int e = iacore(p);
        double s = 0.0;
        // Entries in columns outside the core are dropped.
        if (colpos(i) <= ntot) {
            // The diagonal, when kept, is stored first in its row.
            acore(e) = AD(i);
            jacore(e) = colpos(i);
            s += std::fabs(AD(i));
            ++e;
        }
        for (int k = iptr(i); k < iptr(i + 1); ++k) {
            int c = colpos(LNT(k));
            if (c <= ntot) {
                acore(e) = ALU(k);
                jacore(e) = c;
                s += std::fabs(ALU(k));
                ++e;
            }
        }
        rowsum(p) = s;
        iacore(p + 1) = e;
        double r = 1.0 / s;
        // Signs survive the scaling: -2, 1, 1 has the sum 4 and becomes -0.5, 0.25, 0.25.
        for (int f = iacore(p); f < e; ++f) {
            acore(f) *= r;
            colsum(jacore(f)) += std::fabs(acore(f));
        }
    }
}

// Multiplies the off-diagonals of row i by D(i), so D = 0.5 turns a 4 into 2.
void refactor_a(double* D_, double* ALU_, const int* iptr_, int n)
{
    one_based D{D_}; one_based ALU{ALU_}; one_based iptr{iptr_};
    for (int i = 1; i <= n; ++i) {
        for (int k = iptr(i); k < iptr(i + 1); ++k)
            ALU(k) *= D(i);
    }
    // With D back at 1, a repeated call leaves ALU unchanged.
    for (int i = 1; i <= n; ++i)
        D(i) = 1.0;
}
