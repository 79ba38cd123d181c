/*
 * Turns a surface's boundary into points and tests positions against it. Boundary entry k pairs
 * vertex k with the line that leads to the next vertex, the last one leading back to the first,
 * and SurfaceOutline and PointInSurface both rely on that pairing. The inside test works on the
 * true arcs, not on the outline's division points, and sums signed crossings of a ray running
 * right from the point. SurfaceLabelPoint joins the two: the outline supplies candidate positions
 * and PointInSurface accepts or rejects them.
 */
#include "surface_outline.hpp"

#include <algorithm>
#include <cmath>

#include "arc_angles.hpp"

namespace {

constexpr double kOnBoundary = 1e-6;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

bool point_of(const ViewModel& v, int number, OutlinePoint& p)
{
    int b, i;
    if (!v.PointNumberSearch(number, b, i))
        return false;
    p = {v.m_Points.at(b, i).x, v.m_Points.at(b, i).y};
    return true;
}

const LineRecord* line_of(const ViewModel& v, int number)
{
    int b, i;
    if (!v.LineNumberSearch(number, b, i))
        return nullptr;
    return &v.m_Lines.at(b, i);
}

// Crossing of the rightward ray at height py by a piece from height y1 to
// y2: +1 downwards, -1 upwards; a piece starting at py counts below it.
int crossing(double py, double y1, double y2)
{
    // The half-open rule counts a vertex lying on the ray once. With py 0, heights 1 to 0 give 0
    // and the following 0 to -1 gives +1, so passing through makes one crossing. A peak touching
    // the ray, -1 to 0 to -1, gives -1 and +1, which cancel.
    bool at_start = std::fabs(py - y1) < kOnBoundary;
    if ((py < y1 || at_start) && py > y2)
        return 1;
    if (py > y1 && !at_start && py <= y2)
        return -1;
    return 0;
}

double segment_distance(OutlinePoint a, OutlinePoint b, double x, double y)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // With a equal to b the length is zero and t stays 0, giving the plain distance to a;
    // arc_piece uses this to test its end vertices.
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// Adds the straight piece's crossings right of (x, y); true when the
// point lies on it.
bool straight_piece(OutlinePoint a, OutlinePoint b, double x, double y, int& sum)
{
    if (segment_distance(a, b, x, y) < kOnBoundary)
        return true;
    // Skipping nearly level pieces also keeps the division below away from a zero height
    // difference.
    if (std::fabs(b.y - a.y) < kOnBoundary)
        return false;
    double cross_x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    // cross_x may lie on the line's extension beyond the piece; crossing() then returns 0 because
    // the heights do not enclose y.
    if (cross_x > x)
        sum += crossing(y, a.y, b.y);
    return false;
}

// atan2 gives -180 to 180 while a span may run past 360, so the angle is also tried one turn up
// and down. In a span of 300 to 390, -45 is found as 315 and 10 as 370.
bool in_span(double a, double s, double e, double& on_arc)
{
    for (double turn : {0.0, 360.0, -360.0}) {
        if (a + turn >= s && a + turn <= e) {
            on_arc = a + turn;
            return true;
        }
    }
    return false;
}

// The arc piece from vertex a to vertex b, run forward (start to end
// angle) or reversed.
bool arc_piece(const LineRecord& l, OutlinePoint a, OutlinePoint b, bool forward, double x,
               double y, int& sum)
{
    double s, e;
    ArcSpan(l, s, e);
    double on_arc;
    double angle = std::atan2(y - l.centre_y, x - l.centre_x) / kDegree;
    if (std::fabs(std::hypot(x - l.centre_x, y - l.centre_y) - l.radius) < kOnBoundary &&
        in_span(angle, s, e, on_arc))
        return true;
    // The stored vertices are tested apart from the circle, since rounding can put a point at the
    // arc's end just outside the angle span.
    if (segment_distance(a, a, x, y) < kOnBoundary || segment_distance(b, b, x, y) < kOnBoundary)
        return true;
    double dy = y - l.centre_y;
    if (std::fabs(dy) > l.radius)
        return false;
    double dx = std::sqrt(std::fmax(0.0, l.radius * l.radius - dy * dy));
    // Where the ray touches the circle's top or bottom both roots have the same angle, and last
    // stops the second from counting again. The start value lies below the -540 that in_span can
    // return.
    double last = -1000;
    for (double root : {l.centre_x - dx, l.centre_x + dx}) {
        double r_angle = std::atan2(dy, root - l.centre_x) / kDegree;
        if (!in_span(r_angle, s, e, on_arc) || std::fabs(on_arc - last) < 1e-9 || root <= x)
            continue;
        last = on_arc;
        // The arc near the root as a short chord in the boundary's
        // direction; at an end of the arc its vertex stands in.
        OutlinePoint before = std::fabs(on_arc - s) < 1e-9 ? (forward ? a : b)
                                                           : ArcPointAt(l, on_arc - 1.0);
        OutlinePoint after = std::fabs(on_arc - e) < 1e-9 ? (forward ? b : a)
                                                          : ArcPointAt(l, on_arc + 1.0);
        // A reversed arc swaps the chord's ends, so the sign follows the boundary's direction and
        // not the arc's own.
        sum += forward ? crossing(y, before.y, after.y) : crossing(y, after.y, before.y);
    }
    return false;
}

}  // namespace

OutlinePoint ArcPointAt(const LineRecord& arc, double degrees)
{
    return {arc.centre_x + arc.radius * std::cos(degrees * kDegree),
            arc.centre_y + arc.radius * std::sin(degrees * kDegree)};
}

void ArcSpan(const LineRecord& arc, double& s, double& e)
{
    ArcAnglesReduced(arc.start_angle, arc.end_angle, s, e);
    // Reduced angles of 300 and 30 become 300 to 390, a sweep of 90 degrees.
    if (e < s)
        e += 360.0;
}

bool SurfaceOutline(const ViewModel& v, int block, int index, std::vector<OutlinePoint>& out,
                    std::vector<int>* first_of_vertex)
{
    out.clear();
    if (first_of_vertex)
        first_of_vertex->clear();
    const SurfaceRecord& s = v.m_Surfaces.at(block, index);
    int count = std::min(s.boundary_count, kSurfaceMaxLines);
    for (int k = 0; k < count; ++k) {
        OutlinePoint p;
        if (!point_of(v, s.vertices[k], p))
            return false;
        if (first_of_vertex)
            first_of_vertex->push_back(static_cast<int>(out.size()));
        out.push_back(p);
        const LineRecord* l = line_of(v, s.lines[k]);
        if (!l)
            return false;
        if (l->kind != kLineArc || l->division < 2)
            continue;
        double a0, a1;
        ArcSpan(*l, a0, a1);
        // The line's start point tells the direction: if it is not this vertex, the boundary runs
        // along the arc from its end angle.
        bool forward = l->start == s.vertices[k];
        int n = l->division;
        for (int j = 1; j < n; ++j) {
            // An arc from 0 to 90 with 3 divisions adds 30 and 60 degrees forward, 60 and 30
            // reversed. The far vertex is left to the next k.
            int step = forward ? j : n - j;
            out.push_back(ArcPointAt(*l, a0 + step * (a1 - a0) / n));
        }
    }
    return true;
}

int PointInSurface(const ViewModel& v, int block, int index, double x, double y)
{
    const SurfaceRecord& s = v.m_Surfaces.at(block, index);
    int count = std::min(s.boundary_count, kSurfaceMaxLines);
    if (count <= 0)
        return 1;
    int sum = 0;
    for (int k = 0; k < count; ++k) {
        OutlinePoint a, b;
        const LineRecord* l = line_of(v, s.lines[k]);
        // Pieces are looked up as they are reached, so a point already found on an earlier piece
        // returns 1 even if a later line is missing.
        if (!l || !point_of(v, s.vertices[k], a) || !point_of(v, s.vertices[(k + 1) % count], b))
            return -1;
        bool on = l->kind == kLineArc ? arc_piece(*l, a, b, l->start == s.vertices[k], x, y, sum)
                                      : straight_piece(a, b, x, y, sum);
        if (on)
            return 1;
    }
    // Either boundary direction works: around an inside point one gives +1 and the other -1, and
    // only 0 means outside.
    return sum == 0 ? 1 : 0;
}

bool SurfaceLabelPoint(const ViewModel& v, int block, int index, double& x, double& y)
{
    const SurfaceRecord& s = v.m_Surfaces.at(block, index);
    std::vector<OutlinePoint> outline;
    std::vector<int> first;
    if (!SurfaceOutline(v, block, index, outline, &first) || first.empty())
        return false;
    // Arc midpoints are averaged with the vertices to pull the centre towards the bulge. A half
    // disc with vertices (-1, 0) and (1, 0) and arc midpoint (0, 1) gets y = 1/3, not 0 on its
    // straight edge.
    double sx = 0, sy = 0;
    int n = 0;
    for (int k = 0; k < static_cast<int>(first.size()); ++k) {
        sx += outline[first[k]].x;
        sy += outline[first[k]].y;
        ++n;
        const LineRecord* l = line_of(v, s.lines[k]);
        if (l && l->kind == kLineArc) {
            double a0, a1;
            ArcSpan(*l, a0, a1);
            OutlinePoint m = ArcPointAt(*l, (a0 + a1) / 2);
            sx += m.x;
            sy += m.y;
            ++n;
        }
    }
    x = sx / n;
    y = sy / n;
    if (PointInSurface(v, block, index, x, y) == 0)
        return true;
    int size = static_cast<int>(outline.size());
    if (size < 3)
        return false;
    // In a concave surface the average can fall outside, so small triangles along the outline are
    // tried. x and y serve as the trial position and hold the last rejected one when this returns
    // false.
    for (int start : first) {
        const OutlinePoint& p0 = outline[start];
        const OutlinePoint& p1 = outline[(start + 1) % size];
        const OutlinePoint& p2 = outline[(start + 2) % size];
        x = (p0.x + p1.x + p2.x) / 3;
        y = (p0.y + p1.y + p2.y) / 3;
        if (PointInSurface(v, block, index, x, y) == 0)
            return true;
    }
    return false;
}
