// The edge rule of the probe tools' point location, in the working
// precision R of the tool (probeheat 32-bit, probeval2 and probeheat2
// 64-bit).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Whether the edge test s (the cross product of the edge a -> b and P - a,
// below 0 when P lies to the right of the edge) puts P outside the edge.
// Rounded: a point on the outline or a corner, which the conversion of
// millimetres to metres may put a few units in the last place outside,
// counts as on the edge; s must fall below the slack of 8 units in the last
// place of the largest coordinate of a, b and P, times the edge's length.
template <class R>
bool pb_beyond_edge(R s, R xa, R ya, R xb, R yb, R px, R py, bool rounded)
{
    if (!(s < R(0)))
        return false;
    if (!rounded)
        return true;
    const R scale = std::max({std::fabs(xa), std::fabs(ya), std::fabs(xb), std::fabs(yb),
                              std::fabs(px), std::fabs(py)});
    return s < -(R(8) * std::numeric_limits<R>::epsilon() * scale * std::hypot(xb - xa, yb - ya));
}
