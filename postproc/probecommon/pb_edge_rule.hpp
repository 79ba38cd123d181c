// The edge rule of the probe tools' point location, in the working
// precision R of the tool (probeheat 32-bit, probeval2 and probeheat2
// 64-bit).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Whether P, right of the edge a -> b by the edge test s < 0, lies beyond
// the slack of 8 units in the last place of the largest coordinate of a, b
// and P, times the edge's length. Out of line: the searches reach it only
// in their rounded pass, for a point the exact test put in no element.
template <class R>
[[gnu::noinline]] bool pb_beyond_slack(R s, R xa, R ya, R xb, R yb, R px, R py)
{
    const R scale = std::max({std::fabs(xa), std::fabs(ya), std::fabs(xb), std::fabs(yb),
                              std::fabs(px), std::fabs(py)});
    const R unit = R(8) * std::numeric_limits<R>::epsilon() * scale;
    const R ex = xb - xa, ey = yb - ya;
    // Twice |ex| + |ey| is above the length whatever the rounding of hypot:
    // a point beyond that is beyond the rule's slack without the root.
    if (s < -(unit * (R(2) * (std::fabs(ex) + std::fabs(ey)))))
        return true;
    return s < -(unit * std::hypot(ex, ey));
}

// Whether the edge test s (the cross product of the edge a -> b and P - a,
// below 0 when P lies to the right of the edge) puts P outside the edge.
// Rounded: a point on the outline or a corner, which the conversion of
// millimetres to metres may put a few units in the last place outside,
// counts as on the edge (pb_beyond_slack). The sign alone decides wherever
// it is not below 0, and the rounded search takes the root only near an
// edge.
template <class R>
inline bool pb_beyond_edge(R s, R xa, R ya, R xb, R yb, R px, R py, bool rounded)
{
    return s < R(0) && (!rounded || pb_beyond_slack(s, xa, ya, xb, yb, px, py));
}
