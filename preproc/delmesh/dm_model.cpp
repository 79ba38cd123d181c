// The driver: normalisation, super triangle, the meshing stages in their
// fixed order, the count check and denormalisation.
#include "dm_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

static void log_nodes(DmMesh& d, int n)
{
    for (int i = 1; i <= n; ++i)
        std::fprintf(d.log, "i,px,py =  %d %.9g %.9g\n", i, d.x[i], d.y[i]);
}

void model(DmMesh& d)
{
    // Both counts are cleared before the early return, so an input without nodes leaves an empty
    // mesh.
    d.nnode = 0;
    d.nelem = 0;
    if (d.nob == 0)
        return;
    double xmin = d.x[1], xmax = d.x[1], ymin = d.y[1], ymax = d.y[1];
    for (int i = 2; i <= d.nob; ++i) {
        xmin = std::min(xmin, d.x[i]);
        xmax = std::max(xmax, d.x[i]);
        ymin = std::min(ymin, d.y[i]);
        ymax = std::max(ymax, d.y[i]);
    }
    // One divisor for both axes keeps the shape: a 4 by 2 outline becomes 1 by 0.5.
    double s = std::max(xmax - xmin, ymax - ymin);
    // Finite coordinates can still overflow in the subtraction, and dividing by an infinite span
    // would ruin them.
    if (!std::isfinite(s))
        dm_stop(" ***error in subroutine model***", " ***coordinate span is not finite***");
    if (!(s > 0))
        dm_stop(" ***error in subroutine model***", " ***all nodes coincide***");
    d.span = s;
    for (int i = 1; i <= d.nob; ++i) {
        d.x[i] = (d.x[i] - xmin) / s;
        d.y[i] = (d.y[i] - ymin) / s;
    }
    std::fprintf(d.log, "after inner & normalize nob,nib =  %d 0\n", d.nob);
    log_nodes(d, d.nob);

    // Numbers above cap mark the corners, which poly relies on to tell them from mesh nodes.
    int c1 = d.cap + 1, c2 = d.cap + 2, c3 = d.cap + 3;
    d.x[c1] = -1.23;
    d.y[c1] = -0.5;
    d.x[c2] = 2.23;
    d.y[c2] = -0.5;
    d.x[c3] = 0.5;
    d.y[c3] = 2.5;
    // Counter-clockwise, and wide enough for the unit square: at y = 1 it still spans x from
    // -0.365 to 1.365.
    d.v[1] = {c1, c2, c3};
    d.nb[1] = {0, 0, 0};
    d.reg[1] = 0;
    d.nelem = 1;

    dm_say(d, true, "===start rough routine");
    rough(d);
    for (int i = 1; i <= d.nnode; ++i)
        d.bflag[i] = 1;
    dm_say(d, true, "===start fine routine");
    fine(d);
    // Each node inside the super triangle adds two elements to the first one, so 4 nodes give 9.
    if (d.nelem != 2 * d.nnode + 1)
        dm_stop(" ***error in subroutine model***", " ***incorrect number of elemnts***");
    dm_say(d, true, " ===start laplas routine");
    laplas(d);
    dm_say(d, true, " ===start remove routine");
    remove(d);
    dm_say(d, true, " ===start check routine");
    check(d);
    // Runs before the scaling back, since it multiplies by d.span itself when reporting lengths
    // and areas.
    dm_check_regions(d);
    for (int i = 1; i <= d.nnode; ++i) {
        d.x[i] = s * d.x[i] + xmin;
        d.y[i] = s * d.y[i] + ymin;
        // A generated node beyond the largest finite coordinate.
        if (!std::isfinite(d.x[i]) || !std::isfinite(d.y[i]))
            dm_stop(" ***error in subroutine model***", " ***node coordinate is not finite***");
    }
}
