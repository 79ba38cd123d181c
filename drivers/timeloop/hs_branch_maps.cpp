/*
 * Provides an analytic loop curve and carries a branch built on it over to the table's curves. A
 * point keeps its relative position between the virgin curve and the loop.
 */
#include <cmath>

#include "bh_table_segment.hpp"
#include "hs_branch.hpp"

namespace {

// Linear interpolation of column `col` of the table at hh, along the end
// segments outside it.
template <class Col>
double table_line(int n, const hs_table_point* tab, double hh, Col col)
{
    const int i = bh_interval(n, hh, [&](int k) { return tab[k].h; });
    const double h0 = tab[i - 1].h, h1 = tab[i].h;
    return col(tab[i - 1]) + (col(tab[i]) - col(tab[i - 1])) * (hh - h0) / (h1 - h0);
}

} // namespace

double hs_synth_branch(double hh, const hs_loop_limits& l)
{
    if (hh >= 0.0) {
        const double r = (l.hhmax - hh) / l.hhmax;
        return l.bbmax + (l.bb08 - l.bbmax) * r * r * r * r;
    }
    // The term k matches the slope at 0 to the other side's 4 (bbmax - bb08) / hhmax; at g = 1 it
    // cancels and leaves bbmin.
    const double g = hh / l.hhmin;
    const double k = 4.0 * l.hhmin * (l.bbmax - l.bb08) / l.hhmax;
    return l.bb08 + (l.bbmin - k - l.bb08) * g * g + k * g;
}

double hs_map_branch(double hh, double bb, const hs_loop_limits& l, int notd_org,
                     const hs_table_point* tab, double eps)
{
    auto virgin = [](const hs_table_point& p) { return p.b; };
    auto loop = [](const hs_table_point& p) { return p.z; };
    const double y = table_line(notd_org, tab, hh, virgin);
    // Below the virgin curve the limit is the loop's lower side, got by turning the upper one
    // through the origin.
    if (y > bb) {
        const double zr = -table_line(notd_org, tab, -hh, loop);
        const double t = -hs_synth_branch(-hh, l);
        return y - t > eps ? y + (zr - y) * (bb - y) / (t - y) : y;
    }
    const double z = table_line(notd_org, tab, hh, loop);
    const double m = hs_synth_branch(hh, l);
    // A gap of eps or less gives the virgin value, which avoids dividing by it.
    return m - y > eps ? y + (z - y) * (bb - y) / (m - y) : y;
}
