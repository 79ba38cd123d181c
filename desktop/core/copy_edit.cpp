// Copies of listed points, lines and surfaces, each copy moved by a fixed
// offset from the one before or turned about a base point by a fixed
// angle. Copies that exist already are skipped (points, lines) or reused
// (the lines of a surface copy); one journal entry counts what was
// appended at the store ends, so that undo takes it off again.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "append_guard.hpp"
#include "decimal_text.hpp"
#include "journal_frame.hpp"
#include "view_model.hpp"

namespace {

constexpr int kErrCopySurface = 48;
constexpr double kToRadians = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

struct CopyMotion {
    double a, b;    // move: offset per copy; rotate: base point
    double turn;    // rotate: degrees per copy, negative clockwise
    bool rotate;
};

CopyMotion MotionOf(double a, double b, double c, double d, int mode)
{
    return {a, b, c < 0 ? -d : d, mode == 2};
}

// A place stepped from copy to copy.
struct SteppedPoint {
    double x, y;
    double r = 0, angle = 0;    // rotate: about the base point, degrees

    SteppedPoint(double x0, double y0, const CopyMotion& m) : x(x0), y(y0)
    {
        if (!m.rotate)
            return;
        double dx = x0 - m.a, dy = y0 - m.b;
        r = std::sqrt(dx * dx + dy * dy);
        if (r >= 1e-7) {
            angle = std::atan2(dy, dx) * 180 / kPi;
            if (angle < 0)
                angle += 360;
        }
    }
    void step(const CopyMotion& m)
    {
        if (!m.rotate) {
            x += m.a;
            y += m.b;
            return;
        }
        angle += m.turn;
        x = m.a + r * std::cos(angle * kToRadians);
        y = m.b + r * std::sin(angle * kToRadians);
    }
};

struct CopyTally {
    int points = 0, lines = 0, arcs = 0, surfaces = 0;
};

// Store positions of the listed records in store order, a record once per
// list entry naming it; only records present at the start are listed.
template <class Rec>
std::vector<int> ListedPositions(const RecordStore<Rec>& store, const std::vector<std::string>& list,
                                 int count)
{
    std::vector<int> numbers;
    for (int k = 0; k < count && k < static_cast<int>(list.size()); ++k)
        numbers.push_back(DecimalTextValue(list[k]));
    std::vector<int> positions;
    for (int pos = 0; pos < store.size(); ++pos) {
        int n = store.at_pos(pos).number;
        for (int want : numbers) {
            if (want == n)
                positions.push_back(pos);
        }
    }
    return positions;
}

int AppendPoint(ViewModel& v, const SteppedPoint& p, double z, CopyTally& t)
{
    int n = AppendOrTakeBack(v.m_Points, [&] { return v.PointDataSet(p.x, p.y, z, -1); });
    t.points += n != 0 ? 1 : 0;
    return n;
}

// Copies one line `copies` times. put(k, number) receives for copy k the
// number of the line appended, or of the existing equal line (0 when
// reuse is off). False when an append failed.
template <class Put>
bool CopyLineTimes(ViewModel& v, const LineRecord& src, const CopyMotion& m, int copies,
                   bool reuse, CopyTally& t, Put put)
{
    int sb, si, eb, ei;
    if (!v.PointNumberSearch(src.start, sb, si) || !v.PointNumberSearch(src.end, eb, ei))
        return true;    // a line without its points has nothing to copy
    const PointRecord ps = v.m_Points.at(sb, si);
    const PointRecord pe = v.m_Points.at(eb, ei);
    SteppedPoint s(ps.x, ps.y, m), e(pe.x, pe.y, m), centre(src.centre_x, src.centre_y, m);
    double start_angle = src.start_angle, end_angle = src.end_angle;
    bool arc = src.kind == kLineArc;
    for (int k = 1; k <= copies; ++k) {
        s.step(m);
        e.step(m);
        int sn = v.DuplicationPointCheck(s.x, s.y, ps.z);
        int en = v.DuplicationPointCheck(e.x, e.y, pe.z);
        int existing = 0;
        if (arc) {
            centre.step(m);
            if (m.rotate) {
                start_angle += m.turn;
                end_angle += m.turn;
            }
            existing = v.DuplicationArcCheck(centre.x, centre.y, src.centre_z, src.radius,
                                             start_angle, end_angle);
        } else if (sn != 0 && en != 0) {
            existing = v.DuplicationLineCheck(sn, en);
        }
        if (existing != 0) {
            put(k, reuse ? existing : 0);
            continue;
        }
        if (sn == 0 && (sn = AppendPoint(v, s, ps.z, t)) == 0)
            return false;
        if (en == 0 && (en = AppendPoint(v, e, pe.z, t)) == 0)
            return false;
        int made = AppendOrTakeBack(v.m_Lines, [&] {
            return arc ? v.ArcDataSet(centre.x, centre.y, src.centre_z, src.radius, start_angle,
                                      end_angle, sn, en, src.division)
                       : v.LineDataSet(sn, en);
        });
        if (made == 0)
            return false;
        ++t.lines;
        t.arcs += arc ? 1 : 0;
        put(k, made);
    }
    return true;
}

// The counts, the extents and the journal entry, also when nothing was
// appended.
void FinishCopy(ViewModel& v, int code, HistoryStack<AppendCountPayload>* stack,
                const CopyTally& t)
{
    if (v.m_Frame) {
        std::array<int, 4>& counts = v.m_Frame->ModelCounts;
        counts[0] += t.points;
        counts[1] += t.lines;
        counts[2] += t.surfaces;
        counts[3] += t.arcs;
    }
    v.SetModelRange();
    v.m_LabelScale = -1;
    if (stack) {
        stack->entries[stack->count] = {t.points, t.lines, t.arcs, t.surfaces};
        v.m_Journal->HistoryPush(code);
    }
}

// The stack of code when the view records, after making room for one entry
// on it; false when it cannot grow.
bool OpenCopyEntry(ViewModel& v, int code, HistoryStack<AppendCountPayload>*& stack)
{
    stack = nullptr;
    if (!v.m_Journal)
        return true;
    EditHistory& h = v.m_Journal->m_History;
    stack = code == kOpCopyPoints ? &h.copy_points : code == kOpCopyLines ? &h.copy_lines
                                                                          : &h.copy_surfaces;
    return v.m_Journal->OpenEntry(code, *stack) != nullptr;
}

}  // namespace

int ViewModel::CopyPointEdit(const std::vector<std::string>& list, int count, double a, double b,
                             double c, double d, int copies, int mode)
{
    HistoryStack<AppendCountPayload>* stack;
    if (!OpenCopyEntry(*this, kOpCopyPoints, stack))
        return -1;
    CopyMotion m = MotionOf(a, b, c, d, mode);
    CopyTally t;
    bool going = true;
    for (int pos : ListedPositions(m_Points, list, count)) {
        const PointRecord src = m_Points.at_pos(pos);
        SteppedPoint p(src.x, src.y, m);
        for (int k = 1; k <= copies && going; ++k) {
            p.step(m);
            if (DuplicationPointCheck(p.x, p.y, src.z) == 0)
                going = AppendPoint(*this, p, src.z, t) != 0;
        }
        if (!going)
            break;
    }
    FinishCopy(*this, kOpCopyPoints, stack, t);
    return t.points;
}

int ViewModel::CopyLineEdit(const std::vector<std::string>& list, int count, double a, double b,
                            double c, double d, int copies, int mode)
{
    HistoryStack<AppendCountPayload>* stack;
    if (!OpenCopyEntry(*this, kOpCopyLines, stack))
        return -1;
    CopyMotion m = MotionOf(a, b, c, d, mode);
    CopyTally t;
    for (int pos : ListedPositions(m_Lines, list, count)) {
        const LineRecord src = m_Lines.at_pos(pos);
        if (!CopyLineTimes(*this, src, m, copies, false, t, [](int, int) {}))
            break;
    }
    FinishCopy(*this, kOpCopyLines, stack, t);
    return t.lines;
}

int ViewModel::CopySurfaceEdit(const std::vector<std::string>& list, int count, double a,
                               double b, double c, double d, int copies, int mode)
{
    HistoryStack<AppendCountPayload>* stack;
    if (!OpenCopyEntry(*this, kOpCopySurfaces, stack))
        return -1;
    // One boundary list per copy.
    std::vector<std::vector<std::string>> work;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        work.assign(static_cast<std::size_t>(std::max(copies, 0)),
                    std::vector<std::string>(kSurfaceMaxLines));
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrCopySurface);
        return -1;
    }
    CopyMotion m = MotionOf(a, b, c, d, mode);
    CopyTally t;
    for (int pos : ListedPositions(m_Surfaces, list, count)) {
        const SurfaceRecord src = m_Surfaces.at_pos(pos);
        int n = std::clamp(src.boundary_count, 0, kSurfaceMaxLines);
        if (n == 0)
            continue;
        for (auto& w : work)
            std::fill(w.begin(), w.end(), std::string("0"));
        bool going = true;
        for (int j = 0; j < n && going; ++j) {
            int lb, li;
            if (!LineNumberSearch(src.lines[j], lb, li))
                continue;
            const LineRecord line = m_Lines.at(lb, li);
            going = CopyLineTimes(*this, line, m, copies, true, t, [&](int k, int number) {
                work[k - 1][j] = std::to_string(number);
            });
        }
        // A failed append leaves the current surface without copies.
        if (!going)
            break;
        for (const auto& w : work) {
            bool complete = std::none_of(w.begin(), w.begin() + n,
                                         [](const std::string& s) { return s == "0"; });
            if (!complete || DuplicationSurfaceCheck(w, n) != 0)
                continue;
            if (AppendOrTakeBack(m_Surfaces, [&] { return SurfaceDataSet(w, n, 1); }) == 0) {
                going = false;
                break;
            }
            ++t.surfaces;
        }
        if (!going)
            break;
    }
    FinishCopy(*this, kOpCopySurfaces, stack, t);
    return t.surfaces;
}
