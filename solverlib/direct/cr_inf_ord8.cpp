// The entries of every core row and column from the heaviest to the
// lightest: a stable bucket sort on a logarithmic scale, and its self-test.
#include <cmath>
#include <cstdint>
#include <vector>

#include "direct_work.hpp"
#include "setup_routines.hpp"

void cr_inf_ord8(const double* acore_, const int* iacore_, const int* jacore_,
                 const int* iccore_, const int* ircore_, int* rowsrt_, int* colsrt_, int ntot,
                 int& ierr)
{
    one_based acore{acore_}; one_based iacore{iacore_}; one_based jacore{jacore_};
    one_based iccore{iccore_};
    one_based ircore{ircore_}; one_based rowsrt{rowsrt_}; one_based colsrt{colsrt_};
    int nnz = iacore(ntot + 1) - 1;
    int nb = 0;
    if (nnz < 16000)
        nb = 16000;
    else if (nnz < 80000)
        nb = nnz;
    else
        nb = ntot >= 80000 ? ntot + 1 : 80000;

    std::vector<int> bucket_v, sorted_v, start_v;
    if (!direct_alloc(bucket_v, nnz) || !direct_alloc(sorted_v, nnz) ||
        !direct_alloc(start_v, std::int64_t{nb} + 1)) {
        direct_log_code(120, "cr_inf_ord8", direct_no_memory);
        ierr = direct_no_memory;
        return;
    }
    one_based bucket{bucket_v.data()}; one_based sorted{sorted_v.data()};
    one_based start{start_v.data()};

    const double c = (nb - 1) * -0.062499983035291584;
    for (int e = 1; e <= nnz; ++e) {
        double v = std::fabs(acore(e));
        if (v <= 1e-16) {
            // Not counted: nb is the last bucket, so these still find room.
            bucket(e) = nb;
            continue;
        }
        bucket(e) = v > 0.99999 ? 1 : static_cast<int>(std::log10(v) * c + 1.0);
        ++start(bucket(e));
    }
    int place = 1;
    for (int b = 1; b <= nb; ++b) {
        int n = start(b);
        start(b) = place;
        place += n;
    }
    for (int e = 1; e <= nnz; ++e)
        sorted(start(bucket(e))++) = e;

    // Cursors: the bucket starts hold the row starts, the bucket of each
    // entry the column starts (nb and nnz are both at least ntot).
    one_based rcur = start, ccur = bucket;
    for (int i = 1; i <= ntot; ++i) {
        rcur(i) = iacore(i);
        ccur(i) = iccore(i);
    }
    for (int s = 1; s <= nnz; ++s) {
        int e = sorted(s);
        rowsrt(rcur(ircore(e))++) = e;
        colsrt(ccur(jacore(e))++) = e;
    }
}

namespace {

// One family of lists of test_ord8: each list k must hold entries of k
// (owner) in decreasing magnitude, within 1 %.
void test_lists(one_based<const double> acore, one_based<const int> ptr,
                one_based<const int> lists, one_based<const int> owner, int ntot)
{
    for (int k = 1; k <= ntot; ++k) {
        double prev = 2.0;
        for (int p = ptr(k); p < ptr(k + 1); ++p) {
            int e = lists(p);
            if (owner(e) != k)
                direct_logf(120, "Hernya s raspredeleniem ord_l: %d", k);
            double v = std::fabs(acore(e));
            if (v > 1.01 * prev)
                direct_logf(120, "Hernya s uporyadocheniem ord_l: %d", k);
            prev = v;
        }
    }
}

} // namespace

void test_ord8(const double* acore, const int* iacore, const int* jacore, const int* iccore,
               const int* ircore, const int* rowsrt, const int* colsrt, int ntot)
{
    test_lists(one_based{acore}, one_based{iacore}, one_based{rowsrt}, one_based{ircore}, ntot);
    test_lists(one_based{acore}, one_based{iccore}, one_based{colsrt}, one_based{jacore}, ntot);
}
