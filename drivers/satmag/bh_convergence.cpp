/*
 * Accumulates the misfit dB = B - (mu H + M) element by element and reduces it to one number and a
 * block of log lines. bh_conv_add fills the sums and the worst element of a bh_convergence; the
 * other two functions only read it, so they belong after the last element. Nothing here resets the
 * struct, so each update starts with a fresh one.
 */
#include "bh_convergence.hpp"

#include <cmath>

namespace {

// |v| when the sum of squares exceeds eps, else the sum of squares itself.
double norm_or_square(const double* v, double eps)
{
    const double s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // With eps below 1, a square at or below eps comes back unrooted and so fails the later test
    // bn > eps: a vanishing B counts as zero.
    return s > eps ? std::sqrt(s) : s;
}

} // namespace

void bh_conv_add(bh_convergence& cv, int noe, const double* b, const double* h,
                 const double (*mu)[3], const double* m, double eps)
{
    double db[3];
    for (int i = 0; i < 3; ++i)
        db[i] = b[i] - (mu[i][0] * h[0] + mu[i][1] * h[1] + mu[i][2] * h[2] + m[i]);
    const double a = norm_or_square(db, eps);
    const double bn = norm_or_square(b, eps);
    cv.sum_db += a;
    cv.sum_b += bn;
    // An element without B still adds its misfit to sum_db but has the value 0, so it cannot
    // become the worst one.
    const double val = bn > eps ? a / bn : 0.0;
    if (val > cv.max_val) {
        cv.max_val = val;
        cv.max_noe = noe;
        for (int i = 0; i < 3; ++i) {
            cv.max_db[i] = db[i];
            cv.max_b[i] = b[i];
        }
    }
}

double bh_conv_measure(const bh_convergence& cv, int iswconv, double eps)
{
    // A ratio of sums, not a mean of ratios: |dB| 0.1 and 0.1 with |B| 2 and 0.5 give 0.2 / 2.5 =
    // 0.08, while the largest element value is 0.2.
    const double avg = cv.sum_b > eps ? cv.sum_db / cv.sum_b : 0.0;
    return iswconv == 0 ? cv.max_val : avg;
}

void bh_conv_log(const bh_convergence& cv, int iter, int isw_dim, double eps, FILE* log)
{
    std::fprintf(log, "      === convergence iter no. === %d \n", iter + 1);
    std::fprintf(log, "          eps max       === %le \n", bh_conv_measure(cv, 0, eps));
    std::fprintf(log, "          eps average   === %le \n", bh_conv_measure(cv, 1, eps));
    std::fprintf(log, "          elem no.      === %d  \n", cv.max_noe);
    const double* d = cv.max_db;
    const double* b = cv.max_b;
    if (isw_dim == 0) {
        std::fprintf(log, "          dbx, dby === %le %le \n", d[0], d[1]);
        std::fprintf(log, "          bbx, bby === %le %le \n", b[0], b[1]);
    } else if (isw_dim == 1) {
        std::fprintf(log, "          dbr, dbz === %le %le \n", d[0], d[1]);
        std::fprintf(log, "          bbr, bbz === %le %le \n", b[0], b[1]);
    } else {
        std::fprintf(log, "          dbx, dby, dbz === %le %le %le \n", d[0], d[1], d[2]);
        std::fprintf(log, "          bbx, bby, bbz === %le %le %le \n", b[0], b[1], b[2]);
    }
}
