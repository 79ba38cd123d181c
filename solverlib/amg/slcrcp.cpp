// Point selection of the SOR family: a regular stride of points and, for a
// stride above 1, ten more points of largest ratio |SNUM/SDEN|.
#include <cfloat>
#include <cmath>
#include <vector>

#include "amg_sor.hpp"
#include "amg_work.hpp"
#include "kit_sort.hpp"

namespace {

// |num/den| + 1e-300 of a ranked point, computed without a division by zero
// or an overflow, so an armed trap stays silent: 0/0 ranks lowest, a
// non-zero over 0 or beyond the range highest. A NaN value stays a NaN and
// sorts last.
double rank_key(double num, double den)
{
    const double a = std::fabs(num), d = std::fabs(den);
    if (std::isnan(a) || std::isnan(d))
        return a + d;
    if (d == 0.0)
        return a == 0.0 ? 1e-300 : DBL_MAX;
    if (d < 1.0 && a > d * DBL_MAX)
        return DBL_MAX;
    return a / d + 1e-300;
}

} // namespace

void slcrcp_dns22(int& NSEL, int* LSEL, const double* SDEN, const double* SNUM, const int* IFLG,
                  int N, int ISTEP, int& IERR)
{
    if (ISTEP < 1)
        ISTEP = 1;
    const int extra = ISTEP == 1 ? 0 : 10;
    NSEL = (N - 1) / ISTEP + extra + 1;
    std::vector<int> mark, isrt;
    std::vector<double> key;
    if (!amg_take(mark, N) || !amg_take(key, N) || !amg_take(isrt, N)) {
        IERR = amg_err_alloc;
        amg_code_line("slcrcp_dns22", IERR);
        return;
    }
    for (int i = 0; i < N; ++i) {
        key[i] = IFLG[i] == 0 ? 0.0 : rank_key(SNUM[i], SDEN[i]);
        isrt[i] = i + 1;
    }
    const int one = 1;
    if (N >= 1)
        qsort_di(key.data(), isrt.data(), &N, &one, &N);
    for (int i = 1; i <= N; i += ISTEP)
        mark[i - 1] = 1;
    int added = 0;
    for (int q = N; q >= 1 && added < extra; --q) {
        int& m = mark[isrt[q - 1] - 1];
        if (m == 0) {
            m = 1;
            ++added;
        }
    }
    int n = 0;
    for (int i = 1; i <= N; ++i)
        if (mark[i - 1] != 0)
            LSEL[n++] = i;
    LSEL[n] = 0;
    // With fewer than ten points left to add, the target would count
    // entries LSEL does not hold.
    NSEL = n;
}
