// Model extents, centre and drawing scale from the points and from the
// extreme points of the arc lines.
#include <algorithm>

#include "arc_angles.hpp"
#include "view_model.hpp"

namespace {

// The arc from s to e (degrees, s in [0, 360)) passes angle a or a + 360.
bool passes(double s, double e, double a)
{
    // Strict comparison is enough, because an arc's ends are stored points and already in the
    // extents. For an arc from 300 to 400, angle 0 passes by the second test: 300 < 360 < 400.
    return (s < a && a < e) || (s < a + 360.0 && a + 360.0 < e);
}

}  // namespace

void ViewModel::SetModelRange()
{
    int n = m_Points.size();
    // With no points the minimum and maximum members keep their earlier values.
    if (n == 0) {
        m_ModelCentreX = 0;
        m_ModelCentreY = 0;
        m_ModelScale = 1;
        return;
    }
    const PointRecord& first = m_Points.at_pos(0);
    double min_x = first.x, max_x = first.x, min_y = first.y, max_y = first.y;
    for (int pos = 1; pos < n; ++pos) {
        const PointRecord& p = m_Points.at_pos(pos);
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    for (int pos = 0; pos < m_Lines.size(); ++pos) {
        const LineRecord& l = m_Lines.at_pos(pos);
        if (l.kind != kLineArc)
            continue;
        double s, e;
        ArcAnglesReduced(l.start_angle, l.end_angle, s, e);
        // An arc can reach beyond its end points, and its extreme in an axis direction lies on it
        // where it passes 0, 90, 180 or 270 degrees.
        if (passes(s, e, 0.0))
            max_x = std::max(max_x, l.centre_x + l.radius);
        if (passes(s, e, 90.0))
            max_y = std::max(max_y, l.centre_y + l.radius);
        if (passes(s, e, 180.0))
            min_x = std::min(min_x, l.centre_x - l.radius);
        if (passes(s, e, 270.0))
            min_y = std::min(min_y, l.centre_y - l.radius);
    }
    m_ModelMinX = min_x;
    m_ModelMaxX = max_x;
    m_ModelMinY = min_y;
    m_ModelMaxY = max_y;
    m_ModelCentreX = (min_x + max_x) / 2;
    m_ModelCentreY = (min_y + max_y) / 2;
    double wx = max_x - min_x, wy = max_y - min_y;
    // Half the larger side: 40 by 10 gives 20. Extents of no size give 0, which is replaced by 1.
    m_ModelScale = (wx > wy ? wx : wy) / 2;
    if (m_ModelScale == 0)
        m_ModelScale = 1;
}
