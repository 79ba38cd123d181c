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
    // The nodes sorted by cell, each cell's run in cells_.
    std::vector<std::pair<std::pair<long, long>, int>> keyed;
    keyed.reserve(nodes.size());
    for (int n : nodes)
        keyed.push_back({{at(d.x[n]), at(d.y[n])}, n});
    std::sort(keyed.begin(), keyed.end());
    table_ = DmCellTable(keyed.size());
    node_.reserve(keyed.size());
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        node_.push_back(keyed[k].second);
        const auto [i, j] = keyed[k].first;
        if (k == 0 || keyed[k - 1].first != keyed[k].first) {
            table_.add(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(j),
                       static_cast<int>(cells_.size()));
            cells_.push_back({i, j, static_cast<int>(k), 0});
        }
        cells_.back().end = static_cast<int>(k) + 1;
    }
}
