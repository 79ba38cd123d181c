// Absolute row and column sums; empty rows and columns, huge or NaN values
// and a very small row against the largest.
#include <cmath>

#include "direct_work.hpp"
#include "setup_routines.hpp"

// Accumulates absolute row and column sums in one pass over the diagonal and the off-diagonal
// entries, then grades them. A vanishing row (10) or a huge or NaN sum (50) ends the checks at
// once. A small row (200) does not, so a vanishing column (60) found later replaces that code. If
// no check fires, info keeps its incoming value.
void test_wosh(const double* AD_, const double* ALU_, const int* iptr_, const int* LNT_,
               double* rowsum_, double* colsum_, int ND, int& info)
{
    one_based AD{AD_}; one_based ALU{ALU_}; one_based iptr{iptr_}; one_based LNT{LNT_};
    one_based rowsum{rowsum_}; one_based colsum{colsum_};
    for (int i = 1; i <= ND; ++i)
        colsum(i) = 0.0;
    double rmin = 1e150, rmax = 0.0;
    bool nan_row = false;
    int imin = 0;
    for (int i = 1; i <= ND; ++i) {
        double s = std::fabs(AD(i));
        colsum(i) += std::fabs(AD(i));
        for (int k = iptr(i); k < iptr(i + 1); ++k) {
            s += std::fabs(ALU(k));
            colsum(LNT(k)) += std::fabs(ALU(k));
        }
        rowsum(i) = s;
        if (s < rmin) {
            rmin = s;
            imin = i;
        }
        // A NaN sum counts as larger than every number.
        if (std::isnan(s))
            nan_row = true;
        else if (s > rmax)
            rmax = s;
    }
    if (rmin < 1e-150) {
        direct_logf(120, "%d zero equation", imin);
        info = 10;
        return;
    }
    // NaN sums never enter rmax, hence the separate flag; an infinite sum fails the comparison.
    if (nan_row || !(rmax < 1e300)) {
        direct_logf(120, "large (NaN) elements!!!");
        info = 50;
        return;
    }
    // Relative test: with a largest sum of 1e4, a row below 1e-12 is reported.
    if (rmin < 1e-16 * rmax) {
        direct_logf(120, "small elements!!!");
        info = 200;
    }
    double cmin = 1e300;
    int jmin = 0;
    for (int j = 1; j <= ND; ++j) {
        if (colsum(j) < cmin) {
            cmin = colsum(j);
            jmin = j;
        }
    }
    if (cmin < 1e-150) {
        direct_logf(120, "%d zero row", jmin);
        info = 60;
    }
}
