// Pieces shared by the B-H table lookups (tables of the material and the
// per-element hysteresis tables) and the anisotropy grids.
#pragma once

#include <cstdio>

#include "bh_tables.hpp"

// Interval of a list of n ascending values used at x: the first i in 1..n-1
// with value(i) >= x, or n-1 when there is none (x above the list, or not a
// number). value(i) gives entry i.
template <class F>
int bh_interval(int n, double x, F value)
{
    for (int i = 1; i < n - 1; ++i)
        if (value(i) >= x)
            return i;
    return n - 1;
}

// The table law at H = hh on segment i (1..notd-1) of pts: bb and amu
// interpolated (extrapolated along the end segments outside the table, with
// amu then the chord to the far end point), b0 = bb - amu hh.
void bh_segment_eval(int notd, const bh_point* pts, int i, double hh, double eps,
                     double* bb, double* amu, double* b0);

// "hh  = ", "bb  = ", "amu = " lines of a lookup message.
void bh_log_lookup_values(FILE* log, double hh, double bb, double amu);
