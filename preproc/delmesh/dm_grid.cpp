#include "dm_grid.hpp"

DmGrid::DmGrid(const DmMesh& d, const std::vector<int>& nodes, double reach, double cell)
    : reach_(reach)
{
    // A mean over edges of two lengths (a comb's teeth and tops, a star's
    // spikes) is no spacing of the points: then the box's share a node.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const double x = d.x[nodes[k]], y = d.y[nodes[k]];
        x0 = k ? std::min(x0, x) : x;
        x1 = k ? std::max(x1, x) : x;
        y0 = k ? std::min(y0, y) : y;
        y1 = k ? std::max(y1, y) : y;
    }
    const double share = std::sqrt((x1 - x0) * (y1 - y0) / std::max<double>(1, nodes.size()));
    cell_ = std::max(share > 0 ? std::min(cell, share) : cell, reach);
    if (!(cell_ > 0) || !std::isfinite(cell_))
        cell_ = 1;
    // The nodes counted into their cells' runs, not sorted by cell: a
    // grid is made for every long loop. A cell's end counts its nodes
    // until the runs are laid out.
    table_ = DmCellTable(nodes.size());
    std::vector<int> of(nodes.size());   // the cell of nodes[k]
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const long i = at(d.x[nodes[k]]), j = at(d.y[nodes[k]]);
        int c = find(i, j);
        if (c < 0) {
            c = static_cast<int>(cells_.size());
            table_.add(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(j), c);
            cells_.push_back({i, j, 0, 0});
        }
        ++cells_[c].end;
        of[k] = c;
    }
    int begin = 0;
    for (Cell& c : cells_) {
        const int count = c.end;
        c.begin = c.end = begin;
        begin += count;
    }
    node_.resize(nodes.size());
    for (std::size_t k = 0; k < nodes.size(); ++k)
        node_[cells_[of[k]].end++] = nodes[k];
    // A cell offers its nodes by ascending number, whatever the callers'
    // order: a loop's numbers do not ascend where it meets an earlier
    // loop, and the first node taken is the one a stop names.
    if (!std::is_sorted(nodes.begin(), nodes.end()))
        for (const Cell& c : cells_)
            std::sort(node_.begin() + c.begin, node_.begin() + c.end);
}
