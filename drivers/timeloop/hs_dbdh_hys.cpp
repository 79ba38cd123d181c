/*
 * Derives the slopes of a built branch from chords around a pivot, the start of its steepest
 * chord. Chords from the pivot give a first slope on both sides, then the stretch between the
 * steepest of them is overwritten by a linear run in H. Fields closer than eps end the run.
 */
#include <cmath>

#include "fatal.hpp"
#include "hs_branch.hpp"

namespace {

[[noreturn]] void fail_slopes(FILE* log, const char* what)
{
    std::fputs("\n      ... in func. hs_set_dbdh_hys ...\n", log);
    std::fputs(what, log);
    t_exit_fatal();
}

double chord(const hs_point& a, const hs_point& b, double eps, const char* what, FILE* log)
{
    const double dh = b.h - a.h;
    // Written as a negated comparison so that a NaN fails too.
    if (!(std::fabs(dh) >= eps))
        fail_slopes(log, what);
    return (b.b - a.b) / dh;
}

} // namespace

// Chord slopes from the start of the branch's steepest chord to every
// other point; between the steepest chords on either side of it the slope
// runs linearly.
void tl::hs_set_dbdh_hys(int notd, const hs_point* pts, double* slopes, double eps, FILE* log)
{
    if (notd <= 1)
        fail_slopes(log, "      Error. notd_hys <= 1.\n");
    int ipnt_max = 0;
    double s_max = 0.0;
    // Compares all pairs, not just neighbours; on a tie the first pair found keeps the pivot.
    for (int i = 0; i < notd - 1; ++i)
        for (int j = i + 1; j < notd; ++j) {
            const double s =
                chord(pts[i], pts[j], eps, "      Error. fabs(dh) = 0.0 in setting ipnt_max. \n", log);
            if (s > s_max) {
                s_max = s;
                ipnt_max = i;
            }
        }
    const hs_point& pmax = pts[ipnt_max];
    // The pivot itself keeps the steepest chord unless it is interpolated.
    slopes[ipnt_max] = s_max;

    int ipnt_m = 0;
    double s_m = 0.0;
    // A pivot at the first point has no left side and serves as the left end itself.
    if (ipnt_max == 0)
        s_m = s_max;
    for (int i = 0; i < ipnt_max; ++i) {
        slopes[i] = chord(pts[i], pmax, eps, "      Error. fabs(dh) = 0.0 in setting ipnt_m. \n", log);
        if (slopes[i] > s_m) {
            s_m = slopes[i];
            ipnt_m = i;
        }
    }
    int ipnt_p = 0;
    double s_p = 0.0;
    if (ipnt_max == notd - 1) {
        ipnt_p = notd - 1;
        s_p = s_max;
    }
    for (int j = ipnt_max + 1; j < notd; ++j) {
        slopes[j] = chord(pmax, pts[j], eps, "      Error. fabs(dh) = 0.0 in setting ipnt_p. \n", log);
        if (slopes[j] > s_p) {
            s_p = slopes[j];
            ipnt_p = j;
        }
    }
    if (ipnt_m > ipnt_p)
        return;
    // If no chord rises, both indices are still 0 and the run ends here.
    if (ipnt_m == ipnt_p)
        fail_slopes(log, "      Error. ipnt_m = ipnt_p \n");
    const double dh = pts[ipnt_p].h - pts[ipnt_m].h;
    if (!(std::fabs(dh) >= eps))
        fail_slopes(log, "      Error. fabs(dh) = 0.0 in setting dbdh_hys[j] from j=ipnt_m to "
                         "ipnt_p\n");
    // Replaces the pivot's slope as well. For points (0,0), (1,1), (2,4), (3,5) the steepest chord
    // is 3 from the second point; the left end has slope 1, the right end 3, so the slopes become
    // 1, 2, 3, and the last point keeps its chord slope 2.
    for (int k = ipnt_m; k <= ipnt_p; ++k)
        slopes[k] = s_m + (s_p - s_m) * (pts[k].h - pts[ipnt_m].h) / dh;
}
