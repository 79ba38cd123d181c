// Whether a candidate surface boundary encloses a line that touches it:
// the automatic surface search rejects such loops as not minimal. A test
// point of every touching line is classified by a crossing sum along a ray
// towards increasing x.
#include <algorithm>
#include <cmath>
#include <new>
#include <set>
#include <vector>

#include "arc_angles.hpp"
#include "view_model.hpp"

namespace {

constexpr double kTol = 1e-7;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

struct Xy {
    double x, y;
};

bool within(double v, double a, double b)
{
    return v >= std::fmin(a, b) - kTol && v <= std::fmax(a, b) + kTol;
}

// Contribution of a crossing at height py of an edge running from height
// y1 to y2.
int crossing(double py, double y1, double y2)
{
    bool at_start = std::fabs(py - y1) < kTol;
    if ((py < y1 || at_start) && py > y2)
        return 1;
    if (py > y1 && !at_start && py <= y2)
        return -1;
    return 0;
}

// One boundary edge: a straight line from a to b, or an arc line run in
// its own direction (forward) or reversed.
struct Edge {
    Xy a, b;
    const LineRecord* line;
    bool forward;
};

// Adds the edge's crossings right of p to sum; true when p lies on it.
bool straight_edge(const Edge& edge, Xy p, int& sum)
{
    double x1 = edge.a.x, y1 = edge.a.y, x2 = edge.b.x, y2 = edge.b.y;
    if (std::fabs(y2 - y1) < kTol)
        return std::fabs(p.y - y1) < kTol && within(p.x, x1, x2);
    double cross_x;
    if (std::fabs(x2 - x1) < kTol) {
        cross_x = x1;
        if (std::fabs(x1 - p.x) < kTol && within(p.y, y1, y2))
            return true;
    } else {
        cross_x = x1 + (p.y - y1) * (x2 - x1) / (y2 - y1);
        if (std::fabs(cross_x - p.x) < kTol && within(p.y, y1, y2))
            return true;
    }
    if (cross_x > p.x)
        sum += crossing(p.y, y1, y2);
    return false;
}

Xy on_circle(const LineRecord& l, double degrees)
{
    return {l.centre_x + l.radius * std::cos(degrees * kDegree),
            l.centre_y + l.radius * std::sin(degrees * kDegree)};
}

bool arc_edge(const Edge& edge, Xy p, int& sum)
{
    const LineRecord& l = *edge.line;
    double dy = p.y - l.centre_y;
    if (std::fabs(dy) > l.radius)
        return false;
    double s, e;
    ArcAnglesReduced(l.start_angle, l.end_angle, s, e);
    double dx = std::sqrt(std::fmax(0.0, l.radius * l.radius - dy * dy));
    double roots[2] = {l.centre_x - dx, l.centre_x + dx};
    double last_angle = -1000.0;
    for (double root : roots) {
        double a = std::atan2(dy, root - l.centre_x) / kDegree;
        if (a < 0)
            a += 360.0;
        // The angle on the arc's own range, if the root lies on the arc.
        double on_arc;
        if (a >= s && a <= e)
            on_arc = a;
        else if (a + 360.0 >= s && a + 360.0 <= e)
            on_arc = a + 360.0;
        else
            continue;
        if (std::fabs(a - last_angle) < kTol)
            continue;    // tangent: the two roots are one
        last_angle = a;
        if (std::fabs(root - p.x) < kTol)
            return true;
        if (root <= p.x)
            continue;
        // The arc near the root as a short chord in the boundary's
        // direction; at an end of the arc its vertex stands for the chord end.
        Xy before = std::fabs(on_arc - s) < kTol ? edge.forward ? edge.a : edge.b
                                                 : on_circle(l, on_arc - 1.0);
        Xy after = std::fabs(on_arc - e) < kTol ? edge.forward ? edge.b : edge.a
                                                : on_circle(l, on_arc + 1.0);
        if (edge.forward)
            sum += crossing(p.y, before.y, after.y);
        else
            sum += crossing(p.y, after.y, before.y);
    }
    return false;
}

}  // namespace

int ViewModel::OverLapCheck()
{
    int count = std::min(m_SurfaceCreateList.count,
                         static_cast<int>(m_SurfaceCreateList.entries.size()));
    if (count <= 0)
        return 0;
    auto point_xy = [&](int number, Xy& out) {
        int b, i;
        if (!PointNumberSearch(number, b, i))
            return false;
        out = {m_Points.at(b, i).x, m_Points.at(b, i).y};
        return true;
    };

    std::vector<const LineRecord*> boundary;
    std::vector<int> vertex;
    std::vector<Edge> edges;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        boundary.reserve(count);
        vertex.reserve(count + 1);
        edges.reserve(count);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrOverLapCheck);
        return -1;
    }
    for (int k = 0; k < count; ++k) {
        const PickEntry& pick = m_SurfaceCreateList.entries[k];
        if (pick.block < 0 || pick.index < 0 ||
            pick.block * kStoreBlockSize + pick.index >= m_Lines.size())
            return 0;
        boundary.push_back(&m_Lines.at(pick.block, pick.index));
    }

    // Vertex sequence: the first line ordered so that its second point is
    // the one it shares with the second line, then each line's other end.
    const LineRecord& first = *boundary[0];
    bool flip = count > 1 && (first.start == boundary[1]->start || first.start == boundary[1]->end);
    vertex.push_back(flip ? first.end : first.start);
    vertex.push_back(flip ? first.start : first.end);
    for (int k = 1; k < count; ++k) {
        const LineRecord& l = *boundary[k];
        vertex.push_back(l.start == vertex.back() ? l.end : l.start);
    }
    for (int k = 0; k < count; ++k) {
        Edge edge{};
        int to = k + 1 < count ? vertex[k + 1] : vertex[0];
        if (!point_xy(vertex[k], edge.a) || !point_xy(to, edge.b))
            return 0;
        edge.line = boundary[k];
        edge.forward = boundary[k]->end == to;
        edges.push_back(edge);
    }

    std::set<int> in_boundary, corners(vertex.begin(), vertex.end());
    for (const LineRecord* l : boundary)
        in_boundary.insert(l->number);

    for (int pos = 0; pos < m_Lines.size(); ++pos) {
        const LineRecord& l = m_Lines.at_pos(pos);
        if (in_boundary.count(l.number) || (!corners.count(l.start) && !corners.count(l.end)))
            continue;
        Xy p;
        if (l.kind == kLineArc) {
            p = on_circle(l, (l.start_angle + l.end_angle) / 2);
        } else {
            Xy a, b;
            if (!point_xy(l.start, a) || !point_xy(l.end, b))
                continue;
            p = {(a.x + b.x) / 2, (a.y + b.y) / 2};
        }
        int sum = 0;
        bool on_edge = false;
        for (const Edge& edge : edges) {
            on_edge = edge.line->kind == kLineArc ? arc_edge(edge, p, sum)
                                                  : straight_edge(edge, p, sum);
            if (on_edge)
                break;
        }
        if (!on_edge && sum != 0)
            return 1;
    }
    return 0;
}
