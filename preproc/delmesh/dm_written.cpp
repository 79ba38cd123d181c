// The mesh as its text holds it: coordinates of seven digits. Nodes near
// one another far from the origin can round to one place, and the sliver of
// three points of a finely divided arc to one line; a triangle written with
// no area (or turned over) breaks every solver downstream, so the run stops
// before the mesh is written.
#include "dm_mesh.hpp"

#include "mt_fields.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

double dm_written(double v)
{
    return std::strtod(mt_real_field(v).c_str(), nullptr);
}

void dm_check_written(const DmMesh& d)
{
    std::vector<double> x(static_cast<std::size_t>(d.nnode) + 1), y(x.size());
    for (int i = 1; i <= d.nnode; ++i) {
        x[i] = dm_written(d.x[i]);
        y[i] = dm_written(d.y[i]);
    }
    for (int e = 1; e <= d.nelem; ++e) {
        const auto [a, b, c] = d.v[e];
        const double turn = (x[b] - x[a]) * (y[c] - y[a]) - (x[c] - x[a]) * (y[b] - y[a]);
        if (turn > 0)
            continue;
        char second[96], cause[400];
        std::snprintf(second, sizeof second,
                      " ***element %d has no area in the seven digits of the mesh text***", e);
        if (dm_turn(d, a, b, c) > 0)
            std::snprintf(cause, sizeof cause,
                          " ***its nodes %d, %d, %d are written (%.7g, %.7g), (%.7g, %.7g), "
                          "(%.7g, %.7g), on one line in seven digits: move the model nearer the "
                          "origin, or space its boundary points wider***",
                          a, b, c, x[a], y[a], x[b], y[b], x[c], y[c]);
        else
            std::snprintf(cause, sizeof cause,
                          " ***its nodes %d, %d, %d at (%.7g, %.7g), (%.7g, %.7g), (%.7g, %.7g) "
                          "lie on one line: an edge of a loop runs through another point of the "
                          "model***",
                          a, b, c, x[a], y[a], x[b], y[b], x[c], y[c]);
        dm_stop(" ***error in subroutine data***", second, cause);
    }
}
