// Nodes by the cell of a grid over their box, so that an edge looks only at
// the nodes of the cells along it: a long straight run of points costs no
// more per edge than a short one.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "dm_mesh.hpp"

class DmGrid {
public:
    // The nodes (of d) in cells of about one node each, none below reach.
    DmGrid(const DmMesh& d, const std::vector<int>& nodes, double reach);
    // The first node q of the cells within reach of the segment a-b for
    // which take(q), else 0. A node may be offered more than once.
    template <class F>
    int along(const DmMesh& d, int a, int b, F take) const
    {
        if (node_.empty())
            return 0;
        const double xa = d.x[a], ya = d.y[a], xb = d.x[b], yb = d.y[b];
        const double len = std::max(std::fabs(xb - xa), std::fabs(yb - ya));
        const int steps = std::clamp(static_cast<int>(len / cell_) + 1, 1, nx_ + ny_);
        for (int s = 0; s < steps; ++s) {
            const double t0 = static_cast<double>(s) / steps, t1 = static_cast<double>(s + 1) / steps;
            const double px = xa + (xb - xa) * t0, qx = xa + (xb - xa) * t1;
            const double py = ya + (yb - ya) * t0, qy = ya + (yb - ya) * t1;
            const int i0 = cell(std::min(px, qx) - reach_ - x0_, nx_);
            const int i1 = cell(std::max(px, qx) + reach_ - x0_, nx_);
            const int j0 = cell(std::min(py, qy) - reach_ - y0_, ny_);
            const int j1 = cell(std::max(py, qy) + reach_ - y0_, ny_);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    const int c = j * nx_ + i;
                    for (int k = start_[c]; k < start_[c + 1]; ++k)
                        if (take(node_[k]))
                            return node_[k];
                }
        }
        return 0;
    }

private:
    int cell(double v, int count) const
    {
        const double c = std::floor(v / cell_);
        return c < 0 ? 0 : c >= count - 1 ? count - 1 : static_cast<int>(c);
    }
    double x0_ = 0, y0_ = 0, cell_ = 1, reach_ = 0;
    int nx_ = 1, ny_ = 1;
    std::vector<int> start_, node_;
};

// Where q lies from the segment a-b: its distance, and which end (a or b)
// is its nearest point, or 0 when that lies inside the segment.
struct DmNear {
    double distance;
    int end;
};
DmNear dm_near_segment(const DmMesh& d, int a, int b, int q);
