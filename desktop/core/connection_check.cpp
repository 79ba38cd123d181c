// Whether the lines of the surface-creation pick list form one simple
// closed loop that may become a surface: joined end to end without a
// point visited twice, closed, its polygon (arcs by their dividing points)
// free of zero-length edges, crossings and collinear overlaps, and sharing
// a line with an existing surface once there is one.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "view_model.hpp"

namespace {

constexpr double kEps = 1e-7;
constexpr int kErrConnectionCheck = 52;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct Pt {
    double x, y;
};

bool coincide(Pt a, Pt b) { return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps; }

// Signed distance of p from the line through a and b (a != b).
double side(Pt a, Pt b, Pt p)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    return (dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

bool outside_box(Pt p, Pt a, Pt b)
{
    return p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) ||
           p.y > std::max(a.y, b.y);
}

// Collinear edges: ends shared count 2 each, ends outside the other's box
// 1 each; edges that are disjoint or meet end to end total 4.
bool overlap(Pt p1, Pt p2, Pt q1, Pt q2)
{
    int count = 0;
    if (coincide(p1, q1) || coincide(p1, q2))
        count += 2;
    if (coincide(p2, q1) || coincide(p2, q2))
        count += 2;
    count += outside_box(p1, q1, q2) + outside_box(p2, q1, q2);
    count += outside_box(q1, p1, p2) + outside_box(q2, p1, p2);
    return count != 4;
}

// 2 when two edges of the closed polygon cross or overlap or one edge has
// no length, else 0. Crossing means each edge's ends lie strictly on
// opposite sides of the other's line, beyond the margin.
int polygon_touches(const std::vector<Pt>& poly)
{
    std::size_t n = poly.size();
    for (std::size_t a = 0; a < n; ++a) {
        if (coincide(poly[a], poly[(a + 1) % n]))
            return 2;
    }
    for (std::size_t a = 0; a < n; ++a) {
        Pt a1 = poly[a], a2 = poly[(a + 1) % n];
        for (std::size_t b = a + 1; b < n; ++b) {
            Pt b1 = poly[b], b2 = poly[(b + 1) % n];
            double s1 = side(a1, a2, b1), s2 = side(a1, a2, b2);
            if (std::fabs(s1) < kEps && std::fabs(s2) < kEps) {
                if (overlap(a1, a2, b1, b2))
                    return 2;
                continue;
            }
            double t1 = side(b1, b2, a1), t2 = side(b1, b2, a2);
            bool b_split = (s1 > kEps && s2 < -kEps) || (s1 < -kEps && s2 > kEps);
            bool a_split = (t1 > kEps && t2 < -kEps) || (t1 < -kEps && t2 > kEps);
            if (a_split && b_split)
                return 2;
        }
    }
    return 0;
}

}  // namespace

int ViewModel::ConnectionCheck()
{
    const PickList& list = m_SurfaceCreateList;
    int n = list.count;
    // One closed arc (or nothing) makes no chain of two lines.
    if (n < 2)
        return 1;
    std::vector<const LineRecord*> lines;
    std::vector<Pt> poly;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        lines.reserve(n);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrConnectionCheck);
        return -1;
    }
    for (int k = 0; k < n; ++k)
        lines.push_back(&m_Lines.at(list.entries[k].block, list.entries[k].index));

    // Chain: the walk enters each line at entry[k].
    const LineRecord& l0 = *lines[0];
    const LineRecord& l1 = *lines[1];
    auto touches = [](const LineRecord& l, int p) { return l.start == p || l.end == p; };
    auto other = [](const LineRecord& l, int p) { return l.start == p ? l.end : l.start; };
    int shared;
    if (touches(l1, l0.end))
        shared = l0.end;
    else if (touches(l1, l0.start))
        shared = l0.start;
    else
        return 1;
    int start = other(l0, shared);
    if (touches(l1, start))    // two lines joining both ends
        start = l0.start, shared = l0.end;
    std::vector<int> entry{start, shared};
    std::vector<int> reached{start, shared};
    int current = other(l1, shared);
    for (int k = 2; k < n; ++k) {
        if (std::find(reached.begin(), reached.end(), current) != reached.end())
            return 1;
        if (!touches(*lines[k], current))
            return 1;
        reached.push_back(current);
        entry.push_back(current);
        current = other(*lines[k], current);
    }
    if (current != start)
        return 1;

    // Polygon: loop vertices with the dividing points of every arc.
    for (int k = 0; k < n; ++k) {
        int b = -1, i = -1;
        if (!PointNumberSearch(entry[k], b, i))
            return 1;
        const PointRecord& p = m_Points.at(b, i);
        poly.push_back({p.x, p.y});
        const LineRecord& l = *lines[k];
        if (l.kind != kLineArc || l.division < 2)
            continue;
        double step = (l.end_angle - l.start_angle) / l.division;
        bool forward = l.start == entry[k];
        for (int j = 1; j < l.division; ++j) {
            int m = forward ? j : l.division - j;
            double ang = (l.start_angle + m * step) * kDegree;
            poly.push_back({l.centre_x + l.radius * std::cos(ang),
                            l.centre_y + l.radius * std::sin(ang)});
        }
    }
    if (polygon_touches(poly) != 0)
        return 2;

    if (m_Surfaces.size() == 0)
        return 0;
    for (int pos = 0; pos < m_Surfaces.size(); ++pos) {
        const SurfaceRecord& s = m_Surfaces.at_pos(pos);
        for (int k = 0; k < s.boundary_count; ++k) {
            for (const LineRecord* l : lines) {
                if (l->number == s.lines[k])
                    return 0;
            }
        }
    }
    return 3;
}
