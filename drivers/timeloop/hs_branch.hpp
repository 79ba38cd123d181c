// The B-H branch one direction of a hysteresis element follows at the next
// step, built from the direction's table curves and its history of fields:
// the virgin curve beyond the largest amplitude reached, inside it a major
// loop scaled to that amplitude and the nested minor branches between the
// remembered return points. Every error logs its lines and ends the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "t_spline.hpp"

// A table point of a hysteresis direction: the virgin curve b and the loop
// curve z over the same h.
struct hs_table_point {
    double h = 0.0;
    double b = 0.0;
    double slope = 0.0;
    double z = 0.0;
};

// A point of a built branch.
struct hs_point {
    double h = 0.0;
    double b = 0.0;
};

// Work arrays of one construction, sized once for maxtdat by hs_alloc_work.
// hhret and hkpnt hold one entry more than the history may have marks.
struct hs_work {
    int maxtdat = 0;
    std::vector<std::int32_t> iswret, ndiv_int;
    std::vector<double> hhret, hkpnt;
    std::vector<t_spline_row> coef_spl;
    std::vector<double> xtmp, ytmp, dtmp, htmp;
};

// Sizes w for maxtdat ("Can't allocate (<array>)" on failure or overflow).
void hs_alloc_work(hs_work& w, int maxtdat, FILE* log);

// The branch for history hh[0..nstep-1] (oldest first) over the table
// tab[0..notd_org-1]. Returns notd_hys, the points written to out (room for
// w.maxtdat points) in increasing H.
int hs_get_hyscurve(int notd_org, const hs_table_point* tab, int nstep, const double* hh,
                    int ndiv_min, double delth_min, hs_point* out, hs_work& w, double eps,
                    FILE* log);

// The curve limits a synthetic loop is drawn between.
struct hs_loop_limits {
    double hhmax, hhmin, bbmax, bbmin, bb08;
};

// Synthetic loop curve: from bbmin at hhmin through bb08 at 0 to bbmax at
// hhmax with a continuous slope.
double hs_synth_branch(double hh, const hs_loop_limits& l);

// B of a branch built on the synthetic curves mapped onto the table's
// virgin and loop curves.
double hs_map_branch(double hh, double bb, const hs_loop_limits& l, int notd_org,
                     const hs_table_point* tab, double eps);

// Kept apart from the nonlinear driver's slope column of the same name: a
// branch of this kind has one steepest part, slopes are interpolated there.
namespace tl {
// Slopes dB/dH (slopes[0..notd-1]) of a built branch.
void hs_set_dbdh_hys(int notd, const hs_point* pts, double* slopes, double eps, FILE* log);
} // namespace tl
