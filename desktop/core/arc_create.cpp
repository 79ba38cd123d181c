// The arc dialogs' computation: the arc from its three defining items, its
// end points found or appended, then the arc line itself. Every record
// appended is counted in the frame and recorded on its own journal entry
// (a point 2, the arc -3), so that undo takes them off one by one; points
// made before a later refusal stay.
#include "arc_create.hpp"

#include <cmath>

#include "append_guard.hpp"
#include "journal_frame.hpp"
#include "view_model.hpp"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNear = 1e-7;
constexpr double kMinSweep = 0.001;    // degrees
constexpr int kStoreLimit = 9998;      // counts above it refuse one more
constexpr int kArcDivision = 10;

struct Place {
    double x, y, z;
};

Place PointOf(const ArcPoints& p, int k) { return {p[k], p[3 + k], p[6 + k]}; }

void PutPoint(ArcPoints& p, int k, const Place& q)
{
    p[k] = q.x;
    p[3 + k] = q.y;
    p[6 + k] = q.z;
}

bool SamePlace(const Place& a, const Place& b)
{
    return std::fabs(a.x - b.x) < kNear && std::fabs(a.y - b.y) < kNear;
}

double Distance(const Place& a, const Place& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Direction of q seen from o in degrees, in [0, 360).
double DirectionAngle(const Place& o, const Place& q)
{
    double a = std::atan2(q.y - o.y, q.x - o.x) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

double ZeroSmall(double v) { return std::fabs(v) < kNear ? 0 : v; }

// The point at angle degrees on the circle about o.
Place OnCircle(const Place& o, double r, double angle)
{
    double t = angle / 180 * kPi;
    return {ZeroSmall(o.x + r * std::cos(t)), ZeroSmall(o.y + r * std::sin(t)), 0};
}

int Count(const ViewModel& v, int kind) { return v.m_Frame ? v.m_Frame->ModelCounts[kind] : 0; }

// The number of the point at q, appended when none stands there (0 when
// the store refused it); false when the point limit is reached.
bool EndPoint(ViewModel& v, const Place& q, int& number)
{
    number = v.DuplicationPointCheck(q.x, q.y, q.z);
    if (number != 0)
        return true;
    if (Count(v, 0) > kStoreLimit)
        return false;
    number = AppendOrTakeBack(v.m_Points, [&] { return v.PointDataSet(q.x, q.y, q.z, -1); });
    if (number != 0) {
        if (v.m_Frame)
            ++v.m_Frame->ModelCounts[0];
        if (v.m_Journal)
            v.m_Journal->HistoryPush(kOpPoint);
    }
    return true;
}

struct ArcPlan {
    Place centre;
    double radius, start_angle, end_angle;
    Place start, end;
};

// The end points and the arc line; the status of the point limit or of the
// line limit when one is reached, else 1.
int AppendArc(ViewModel& v, const ArcPlan& a, int point_limit, int line_limit)
{
    int sn = 0, en = 0;
    if (!EndPoint(v, a.start, sn) || !EndPoint(v, a.end, en))
        return point_limit;
    if (Count(v, 1) > kStoreLimit)
        return line_limit;
    if (sn == 0 || en == 0)
        return 1;    // the store has shown why
    int n = AppendOrTakeBack(v.m_Lines, [&] {
        return v.ArcDataSet(a.centre.x, a.centre.y, a.centre.z, a.radius, a.start_angle,
                            a.end_angle, sn, en, kArcDivision);
    });
    if (n != 0) {
        if (v.m_Frame) {
            ++v.m_Frame->ModelCounts[1];
            ++v.m_Frame->ModelCounts[3];
        }
        if (v.m_Journal)
            v.m_Journal->HistoryPush(kOpArc);
    }
    return 1;
}

bool ArcExists(const ViewModel& v, const ArcPlan& a)
{
    return v.DuplicationArcCheck(a.centre.x, a.centre.y, a.centre.z, a.radius, a.start_angle,
                                 a.end_angle) != 0;
}

// Angles of s and e seen from o, the end beyond the start.
void SweepAngles(ArcPlan& a)
{
    a.start_angle = DirectionAngle(a.centre, a.start);
    a.end_angle = DirectionAngle(a.centre, a.end);
    if (a.start_angle > a.end_angle)
        a.end_angle += 360;
}

}  // namespace

int ArcCreateCentreStartEnd(ViewModel& view, ArcPoints& p)
{
    ArcPlan a{PointOf(p, 0), 0, 0, 0, PointOf(p, 1), PointOf(p, 2)};
    if (SamePlace(a.start, a.end))
        return -7;
    a.radius = Distance(a.centre, a.start);
    if (a.radius < kNear || Distance(a.centre, a.end) < kNear)
        return -2;
    SweepAngles(a);
    if (a.end_angle - a.start_angle < kMinSweep)
        return -3;
    if (ArcExists(view, a))
        return -4;
    // The end point only gives the direction; the arc ends on its circle.
    Place typed_end = a.end;
    a.end = OnCircle(a.centre, a.radius, a.end_angle);
    a.end.z = typed_end.z;
    return AppendArc(view, a, -5, -6);
}

int ArcCreateCentreStartAngle(ViewModel& view, ArcPoints& p, double angle)
{
    if (!(angle >= 0.001 && angle <= 359.999))
        return -1;
    ArcPlan a{PointOf(p, 0), 0, 0, 0, PointOf(p, 1), {}};
    a.radius = Distance(a.centre, a.start);
    if (a.radius < kNear)
        return -2;
    a.start_angle = DirectionAngle(a.centre, a.start);
    a.end_angle = a.start_angle + angle;
    a.end = OnCircle(a.centre, a.radius, a.end_angle);
    PutPoint(p, 2, a.end);
    if (SamePlace(a.end, a.start))
        return -3;
    if (ArcExists(view, a))
        return -4;
    return AppendArc(view, a, -5, -6);
}

int ArcCreateStartEndRadius(ViewModel& view, ArcPoints& p, double radius)
{
    ArcPlan a{{}, radius, 0, 0, PointOf(p, 0), PointOf(p, 1)};
    if (SamePlace(a.start, a.end))
        return -2;
    double mx = (a.start.x + a.end.x) / 2, my = (a.start.y + a.end.y) / 2;
    double hx = a.start.x - mx, hy = a.start.y - my;
    double h = std::hypot(hx, hy);
    if (!(radius >= h))
        return -3;
    // The centre on the left of the chord from start to end: the
    // counter-clockwise arc is the shorter one.
    double d = std::sqrt(radius * radius - h * h);
    a.centre = {ZeroSmall(mx + d / h * hy), ZeroSmall(my - d / h * hx), 0};
    PutPoint(p, 2, a.centre);
    SweepAngles(a);
    if (a.end_angle - a.start_angle < kMinSweep)
        return -4;
    if (ArcExists(view, a))
        return -5;
    return AppendArc(view, a, -6, -7);
}
