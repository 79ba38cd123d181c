#include <cmath>

#include "bh_tables.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"

namespace {

[[noreturn]] void fail_slopes(FILE* log, const char* what)
{
    std::fprintf(log, "\n      ... in func. hs_set_dbdh_hys ...\n");
    std::fprintf(log, "%s", what);
    t_exit_fatal();
}

// Slopes of the branch a..b: the chord slope from the pivot, the start of
// the branch's steepest chord, to every other point; the pivot takes its
// neighbours' value.
void branch_slopes(const bh_point* pts, int a, int b, double* s, double eps,
                   const char* pivot_msg, FILE* log)
{
    int p = a;
    double best = 0.0;
    for (int i = a; i < b; ++i)
        for (int j = i + 1; j <= b; ++j) {
            double dh = pts[j].h - pts[i].h;
            if (!(std::fabs(dh) >= eps))
                fail_slopes(log, "      Error. fabs(dh) = 0.0 in setting ipnt_max. \n");
            double slope = (pts[j].b - pts[i].b) / dh;
            if (slope > best) {
                best = slope;
                p = i;
            }
        }
    for (int k = a; k <= b; ++k) {
        if (k == p)
            continue;
        double dh = pts[k].h - pts[p].h;
        if (!(std::fabs(dh) >= eps))
            fail_slopes(log, pivot_msg);
        s[k] = (pts[k].b - pts[p].b) / dh;
    }
    s[p] = p == a ? s[p + 1] : 0.5 * (s[p - 1] + s[p + 1]);
}

} // namespace

// Slope column of one point block. A block crossing H = 0 (a point at or
// below 0 followed by one above it, the lower part holding 2 points or
// more) is split there into two branches with a pivot each.
//   notd: input, number of points (2 or more)
//   pts: input, notd points (H, B)
//   slopes: output, notd values, the new mu column
void hs_set_dbdh_hys(int notd, const bh_point* pts, double* slopes, double eps, FILE* log)
{
    if (notd < 2)
        fail_slopes(log, "      Error. notd_hys <= 1.\n");

    int k0 = 0;
    for (int i = 0; i <= notd - 3; ++i)
        if (pts[i].h <= 0.0 && pts[i + 1].h > 0.0) {
            k0 = i;
            break;
        }
    const char* only_msg = "      Error. fabs(dh) = 0.0 in setting ipnt_p. \n";
    if (k0 > 0) {
        branch_slopes(pts, 0, k0, slopes, eps,
                      "      Error. fabs(dh) = 0.0 in setting ipnt_m. \n", log);
        branch_slopes(pts, k0 + 1, notd - 1, slopes, eps, only_msg, log);
    } else {
        branch_slopes(pts, 0, notd - 1, slopes, eps, only_msg, log);
    }
}
