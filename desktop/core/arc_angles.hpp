// Arc angles as the geometric queries read them.
#pragma once

#include <cmath>

// Rotations leave arc angles anywhere; the queries take the start into
// [0, 360) and shift the end by the same turns. Stored angles stay.
inline void ArcAnglesReduced(double start, double end, double& s, double& e)
{
    double turns = std::floor(start / 360.0);
    s = start - 360.0 * turns;
    e = end - 360.0 * turns;
    if (s >= 360.0) {    // rounding of a start just below a whole turn
        s -= 360.0;
        e -= 360.0;
    }
}
