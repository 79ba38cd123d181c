// Nodes by the cell of a grid over their box, so that an edge looks only at
// the nodes of the cells along it: a long straight run of points costs no
// more per edge than a short one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "dm_mesh.hpp"
#include "dm_places.hpp"

class DmGrid {
public:
    // The nodes (of d) in square cells of side `cell` (the edges' mean
    // length: about a node a cell along a run) or the box's area a node if
    // less, none below reach; only the cells that hold nodes are kept.
    DmGrid(const DmMesh& d, const std::vector<int>& nodes, double reach, double cell);
    // The first node q of the cells within reach of the segment a-b, and
    // within reach of its box, for which take(q), else 0. A node may be
    // offered more than once.
    template <class F>
    int along(const DmMesh& d, int a, int b, F take) const
    {
        if (node_.empty())
            return 0;
        const double xa = d.x[a], ya = d.y[a], xb = d.x[b], yb = d.y[b];
        const double len = std::max(std::fabs(xb - xa), std::fabs(yb - ya));
        const long steps = static_cast<long>(std::min(len / cell_, 1e9)) + 1;
        // Only the nodes within reach of the segment's box are offered: a
        // cell of a dense run (a turned comb's teeth) holds many beyond it.
        const double bx0 = std::min(xa, xb) - reach_, bx1 = std::max(xa, xb) + reach_;
        const double by0 = std::min(ya, yb) - reach_, by1 = std::max(ya, yb) + reach_;
        for (long s = 0; s < steps; ++s) {
            const double t0 = static_cast<double>(s) / steps, t1 = static_cast<double>(s + 1) / steps;
            const double px = xa + (xb - xa) * t0, qx = xa + (xb - xa) * t1;
            const double py = ya + (yb - ya) * t0, qy = ya + (yb - ya) * t1;
            const long i0 = at(std::min(px, qx) - reach_), i1 = at(std::max(px, qx) + reach_);
            const long j0 = at(std::min(py, qy) - reach_), j1 = at(std::max(py, qy) + reach_);
            for (long j = j0; j <= j1; ++j)
                for (long i = i0; i <= i1; ++i) {
                    const int c = find(i, j);
                    if (c < 0)
                        continue;
                    for (int k = cells_[c].begin; k < cells_[c].end; ++k) {
                        const int n = node_[k];
                        if (d.x[n] < bx0 || d.x[n] > bx1 || d.y[n] < by0 || d.y[n] > by1)
                            continue;
                        if (take(n))
                            return n;
                    }
                }
        }
        return 0;
    }

private:
    struct Cell {
        long i = 0, j = 0;
        int begin = 0, end = 0;   // its run of node_
    };
    long at(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    // The index in cells_ of cell (i, j), -1 when it holds no node.
    int find(long i, long j) const
    {
        return table_.find(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(j),
                           [&](int c) { return cells_[c].i == i && cells_[c].j == j; });
    }
    double cell_ = 1, reach_ = 0;
    std::vector<Cell> cells_;
    DmCellTable table_{0};   // cells_'s indices by cell
    std::vector<int> node_;
};

// Where q lies from the segment a-b: its distance, and which end (a or b)
// is its nearest point, or 0 when that lies inside the segment.
struct DmNear {
    double distance;
    int end;
};
DmNear dm_near_segment(const DmMesh& d, int a, int b, int q);
// The mean length of the loops' edges: a grid's cell.
double dm_mean_edge(const DmMesh& d, std::span<const std::vector<int>> loops);
