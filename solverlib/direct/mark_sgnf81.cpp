// Significance marks: the entries that shape the ordering graph.
#include <cmath>
#include <cstdint>

#include "direct_work.hpp"
#include "setup_routines.hpp"

// Marks entries in four passes that only ever add marks, each continuing from the sums and counts
// left by the earlier ones. rowsrt and colsrt hold entry numbers grouped by row and by column, and
// the passes take them in that order, so heavier entries must come first. sgnf has to arrive
// filled with '0', since it is not reset here.
void mark_sgnf81(const double* acore_, const int* iacore_, const int* jacore_,
                 const int* iccore_, const int* ircore_, const int* rowsrt_, const int* colsrt_,
                 const double* colsum_, int ntot, int* ccount_, double* rsum_, double* csum_,
                 double* ctarget_, char* sgnf_, double dropfrac, int mincnt)
{
    one_based acore{acore_}; one_based iacore{iacore_}; one_based jacore{jacore_};
    one_based iccore{iccore_};
    one_based ircore{ircore_}; one_based rowsrt{rowsrt_}; one_based colsrt{colsrt_};
    one_based colsum{colsum_};
    one_based ccount{ccount_}; one_based rsum{rsum_}; one_based csum{csum_};
    one_based ctarget{ctarget_}; one_based sgnf{sgnf_};
    for (int j = 1; j <= ntot; ++j) {
        rsum(j) = csum(j) = 0.0;
        ccount(j) = 0;
        ctarget(j) = colsum(j) * dropfrac;
    }
    // Every row keeps its mincnt heaviest entries.
    for (int i = 1; i <= ntot; ++i) {
        // Formed in 64 bits so that a large mincnt cannot overflow the sum; a shorter row is
        // simply marked whole.
        std::int64_t last = std::int64_t{iacore(i)} + mincnt;
        for (int p = iacore(i); p < iacore(i + 1) && p < last; ++p) {
            int e = rowsrt(p);
            double v = std::fabs(acore(e));
            // No test for an earlier mark is needed, as each entry occurs once in rowsrt.
            sgnf(e) = '1';
            rsum(i) += v;
            csum(jacore(e)) += v;
            ++ccount(jacore(e));
        }
    }
    // Every column reaches mincnt marked entries.
    for (int j = 1; j <= ntot; ++j) {
        // Marks made by the row pass already count here, so a column may need nothing more; one
        // with fewer than mincnt entries ends up fully marked.
        for (int p = iccore(j); p < iccore(j + 1) && ccount(j) < mincnt; ++p) {
            int e = colsrt(p);
            if (sgnf(e) != '0')
                continue;
            double v = std::fabs(acore(e));
            sgnf(e) = '1';
            ++ccount(j);
            csum(j) += v;
            rsum(ircore(e)) += v;
        }
    }
    // Rows up to the fraction of their weight (each row sums to 1).
    for (int i = 1; i <= ntot; ++i) {
        // With dropfrac 0.75 and mincnt 1, a row 0.5, 0.3, 0.2 enters with 0.5, gains 0.3 and
        // stops at 0.8, leaving 0.2 unmarked.
        for (int p = iacore(i); p < iacore(i + 1) && rsum(i) < dropfrac; ++p) {
            int e = rowsrt(p);
            if (sgnf(e) != '0')
                continue;
            double v = std::fabs(acore(e));
            sgnf(e) = '1';
            rsum(i) += v;
            csum(jacore(e)) += v;
        }
    }
    // Columns up to the fraction of theirs.
    for (int j = 1; j <= ntot; ++j) {
        // Column sums are not normalised, hence the separate target: a colsum of 2.0 at dropfrac
        // 0.75 asks for 1.5. A target of zero adds no marks.
        for (int p = iccore(j); p < iccore(j + 1) && csum(j) < ctarget(j); ++p) {
            int e = colsrt(p);
            if (sgnf(e) != '0')
                continue;
            sgnf(e) = '1';
            csum(j) += std::fabs(acore(e));
        }
    }
}
