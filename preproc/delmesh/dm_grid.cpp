#include "dm_grid.hpp"

DmGrid::DmGrid(const DmMesh& d, const std::vector<int>& nodes, double reach) : reach_(reach)
{
    if (nodes.empty())
        return;
    double x1 = d.x[nodes[0]], y1 = d.y[nodes[0]];
    x0_ = x1;
    y0_ = y1;
    for (int n : nodes) {
        x0_ = std::min(x0_, d.x[n]);
        x1 = std::max(x1, d.x[n]);
        y0_ = std::min(y0_, d.y[n]);
        y1 = std::max(y1, d.y[n]);
    }
    const double w = x1 - x0_, h = y1 - y0_, count = static_cast<double>(nodes.size());
    // About one node a cell over the box, or along it when it is a line.
    cell_ = std::max(std::sqrt(w * h / count), std::max(w, h) / count);
    cell_ = std::max(cell_, reach);
    if (!(cell_ > 0) || !std::isfinite(cell_))
        cell_ = 1;
    nx_ = static_cast<int>(std::min(w / cell_, count)) + 1;
    ny_ = static_cast<int>(std::min(h / cell_, count)) + 1;
    start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    auto at = [&](int n) { return cell(d.y[n] - y0_, ny_) * nx_ + cell(d.x[n] - x0_, nx_); };
    for (int n : nodes)
        ++start_[at(n) + 1];
    for (std::size_t c = 1; c < start_.size(); ++c)
        start_[c] += start_[c - 1];
    node_.resize(nodes.size());
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int n : nodes)
        node_[fill[at(n)]++] = n;
}
