#include "dm_grid.hpp"

DmGrid::DmGrid(const DmMesh& d, const std::vector<int>& nodes, double reach, double cell)
    : reach_(reach)
{
    cell_ = std::max(cell, reach);
    if (!(cell_ > 0) || !std::isfinite(cell_))
        cell_ = 1;
    std::size_t size = 16;
    while (size < 2 * nodes.size())
        size *= 2;
    slot_.assign(size, Cell{});
    mask_ = size - 1;
    // The nodes sorted by cell, each cell's run in its slot.
    std::vector<std::pair<std::pair<long, long>, int>> keyed;
    keyed.reserve(nodes.size());
    for (int n : nodes)
        keyed.push_back({{at(d.x[n]), at(d.y[n])}, n});
    std::sort(keyed.begin(), keyed.end());
    node_.reserve(keyed.size());
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        node_.push_back(keyed[k].second);
        const auto [i, j] = keyed[k].first;
        Cell& c = slot_[find(i, j)];
        if (c.end == 0)
            c = {i, j, static_cast<int>(k), 0};
        c.end = static_cast<int>(k) + 1;
    }
}
