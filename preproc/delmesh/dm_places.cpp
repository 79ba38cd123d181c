#include "dm_places.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

DmCellTable::DmCellTable(std::size_t count)
{
    // At most three quarters full.
    std::size_t size = 16;
    while (3 * size < 4 * count)
        size *= 2;
    id_.assign(size, -1);
    mask_ = size - 1;
}

std::size_t DmCellTable::slot(std::uint64_t a, std::uint64_t b) const
{
    // The bits of a place's coordinates vary at the top (a whole number
    // has no low bits), a cell's at the bottom: both are mixed through.
    std::uint64_t h = a ^ (b * 0x9E3779B97F4A7C15u + (b >> 32));
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBu;
    h ^= h >> 31;
    return static_cast<std::size_t>(h) & mask_;
}

void DmCellTable::add(std::uint64_t a, std::uint64_t b, int id)
{
    std::size_t s = slot(a, b);
    while (id_[s] >= 0)
        s = (s + 1) & mask_;
    id_[s] = id;
}

std::uint64_t dm_place_key(double v)
{
    return std::bit_cast<std::uint64_t>(v + 0.0);
}

namespace {

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string place(double x, double y)
{
    std::string s = "(";
    s += number(x);
    s += ", ";
    s += number(y);
    s += ')';
    return s;
}

// "points 1 and 5 of loop 1" or "point 2 of loop 1 and point 5 of loop 2".
std::string both(const DmMesh& d, const std::vector<int>& loop_of, int m, int n)
{
    const int pm = d.point[m], pn = d.point[n];
    if (loop_of[m] == loop_of[n])
        return "points " + std::to_string(std::min(pm, pn)) + " and " +
               std::to_string(std::max(pm, pn)) + " of loop " + std::to_string(loop_of[n]);
    return "point " + std::to_string(pm) + " of loop " + std::to_string(loop_of[m]) +
           " and point " + std::to_string(pn) + " of loop " + std::to_string(loop_of[n]);
}

// What to do about points m and n of one loop at one place: a repeat of a
// point, or a loop that passes the place twice and touches itself there.
std::string pinch(const DmMesh& d, int loop, int m, int n)
{
    const std::vector<int>& w = d.loops[static_cast<std::size_t>(loop) - 1];
    const std::size_t size = w.size();
    auto i = static_cast<std::size_t>(std::find(w.begin(), w.end(), m) - w.begin());
    auto j = static_cast<std::size_t>(std::find(w.begin(), w.end(), n) - w.begin());
    if (i > j)
        std::swap(i, j);
    // Neighbours in the loop, or a part of one point between them (out to
    // it and back): a point repeated.
    if (j - i <= 2 || size - (j - i) <= 2)
        return "a place is one point, listed once in its loop (the last point joins the first "
               "without a repeat)";
    if (dm_pinch_hole(d, w, i, j))
        return "the loop touches itself there, so the region it bounds has a hole that meets "
               "its outline; every loop is a region without holes, so draw the region around "
               "the hole as pieces that share their cut edges";
    return "the loop touches itself there, so it bounds two regions joined at a point; draw "
           "them as two loops that share one point there";
}

} // namespace

std::string dm_check_places(const DmMesh& d, const std::string& file,
                            const std::vector<int>& loop_of, const std::vector<long>& line_of)
{
    auto at = [&](int m, int n) {
        return " at " + file + ", line " + std::to_string(std::max(line_of[m], line_of[n])) + ": ";
    };
    std::vector<double> wx(static_cast<std::size_t>(d.nob) + 1), wy(wx.size());
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    int placed = 0;
    DmCellTable written(static_cast<std::size_t>(d.nob));
    for (int n = 1; n <= d.nob; ++n) {
        // A node without a point has its own warning.
        if (line_of[n] == 0)
            continue;
        wx[n] = dm_written(d.x[n]);
        wy[n] = dm_written(d.y[n]);
        const std::uint64_t a = dm_place_key(wx[n]), b = dm_place_key(wy[n]);
        const int m = written.find(a, b, [&](int k) { return wx[k] == wx[n] && wy[k] == wy[n]; });
        if (m >= 0) {
            const std::string who = both(d, loop_of, m, n);
            if (d.x[m] == d.x[n] && d.y[m] == d.y[n])
                return who + " lie at one place " + place(d.x[n], d.y[n]) + at(m, n) +
                       (loop_of[m] != loop_of[n]
                            ? "a place is one point, and the loops that meet there list its "
                              "number"
                            : pinch(d, loop_of[n], m, n));
            return who + " lie at " + place(d.x[m], d.y[m]) + " and " + place(d.x[n], d.y[n]) +
                   ", one place in the seven digits of the mesh text," + at(m, n) +
                   "move the model nearer the origin or the points apart";
        }
        written.add(a, b, n);
        x0 = placed ? std::min(x0, d.x[n]) : d.x[n];
        x1 = placed ? std::max(x1, d.x[n]) : d.x[n];
        y0 = placed ? std::min(y0, d.y[n]) : d.y[n];
        y1 = placed ? std::max(y1, d.y[n]) : d.y[n];
        ++placed;
    }
    // The meshing scales the model to a span of 1; its tolerances there
    // (a point on an edge, a flat triangle) cannot part points closer than
    // this, which then stop it without a word on them.
    const double span = std::max(x1 - x0, y1 - y0);
    const double close = dm_on_edge * span;
    if (!(close > 0) || !std::isfinite(close))
        return {};
    DmCellTable cells(static_cast<std::size_t>(placed));
    auto cell = [&](double v, double lo) {
        return static_cast<std::int64_t>(std::floor((v - lo) / close));
    };
    for (int n = 1; n <= d.nob; ++n) {
        if (line_of[n] == 0)
            continue;
        const std::int64_t cx = cell(d.x[n], x0), cy = cell(d.y[n], y0);
        auto near = [&](int m) { return std::hypot(d.x[m] - d.x[n], d.y[m] - d.y[n]) < close; };
        for (std::int64_t i = cx - 1; i <= cx + 1; ++i)
            for (std::int64_t j = cy - 1; j <= cy + 1; ++j) {
                const int m = cells.find(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(j), near);
                if (m < 0)
                    continue;
                return both(d, loop_of, m, n) + " lie " +
                       dm_g3(std::hypot(d.x[m] - d.x[n], d.y[m] - d.y[n])) +
                       " apart, closer than the meshing tells points apart (" +
                       dm_g3(close) + ", 1e-07 of the model's extent " + number(span) +
                       ")," + at(m, n) +
                       "make them one point, listed by every loop that meets there, or move "
                       "them apart";
            }
        cells.add(static_cast<std::uint64_t>(cx), static_cast<std::uint64_t>(cy), n);
    }
    return {};
}
