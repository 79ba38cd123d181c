// Whether an equal point, line, arc line or surface already exists. Each
// search walks the store in order and returns the first match's number.
#include <cmath>

#include "decimal_text.hpp"
#include "view_model.hpp"

namespace {

// Arc values compare with a fixed bound, whatever m_Tolerance is.
constexpr double kArcTolerance = 1e-7;

// The bound is strict, so a tolerance of 0 matches nothing, not even equal values.
bool near(double a, double b, double tol) { return std::fabs(a - b) < tol; }

// First record after position `from` (-1: from the start) that matches.
template <class Rec, class Match>
int first_match(const RecordStore<Rec>& store, int from, Match match)
{
    // Starting one past `from` lets a caller hand in the position of a hit and get the next one.
    for (int pos = from + 1; pos < store.size(); ++pos) {
        const Rec& rec = store.at_pos(pos);
        if (match(rec))
            return rec.number;
    }
    // 0 stands for "no match", so callers can test the returned number directly.
    return 0;
}

// Block 0 with index -1 gives -1, the value that makes first_match begin at the first record.
int position_of(int block, int index) { return block * kStoreBlockSize + index; }

bool same_arc(const LineRecord& a, double cx, double cy, double r, double s, double e)
{
    // Angles compare as plain numbers: 350 to 370 does not match -10 to 10, so both sides must use
    // the same form.
    return near(a.centre_x, cx, kArcTolerance) && near(a.centre_y, cy, kArcTolerance) &&
           near(a.radius, r, kArcTolerance) && near(a.start_angle, s, kArcTolerance) &&
           near(a.end_angle, e, kArcTolerance);
}

bool joins(const LineRecord& l, int a, int b)
{
    // Direction does not matter: a line from 4 to 9 also joins 9 and 4.
    return (l.start == a && l.end == b) || (l.start == b && l.end == a);
}

bool same_boundary(const SurfaceRecord& s, const std::vector<int>& lines, int count)
{
    // With equal counts and no repeated number, finding each wanted line in the surface is enough.
    // Order is free: 3, 1, 2 matches a boundary of 1, 2, 3.
    if (s.boundary_count != count)
        return false;
    for (int want : lines) {
        bool found = false;
        for (int k = 0; k < s.boundary_count && !found; ++k)
            found = s.lines[k] == want;
        if (!found)
            return false;
    }
    return true;
}

std::vector<int> line_numbers(const std::vector<std::string>& texts, int count)
{
    std::vector<int> numbers;
    for (int k = 0; k < count && k < static_cast<int>(texts.size()); ++k)
        numbers.push_back(DecimalTextValue(texts[k]));
    return numbers;
}

}  // namespace

int ViewModel::DuplicationPointCheck(double x, double y, double z) const
{
    return DuplicationPointNext(x, y, z, 0, -1);
}

int ViewModel::DuplicationPointNext(double x, double y, double, int block, int index) const
{
    // x and y are tested separately, so the match area is a square around the point; z takes no
    // part.
    double tol = m_Tolerance;
    return first_match(m_Points, position_of(block, index), [&](const PointRecord& p) {
        return near(p.x, x, tol) && near(p.y, y, tol);
    });
}

int ViewModel::DuplicationLineCheck(int start, int end) const
{
    // An arc between the same two points is no duplicate of a straight line.
    return first_match(m_Lines, -1, [&](const LineRecord& l) {
        return l.kind == kLineStraight && joins(l, start, end);
    });
}

int ViewModel::DuplicationArcCheck(double cx, double cy, double, double radius,
                                   double start_angle, double end_angle) const
{
    return first_match(m_Lines, -1, [&](const LineRecord& l) {
        return l.kind == kLineArc && same_arc(l, cx, cy, radius, start_angle, end_angle);
    });
}

int ViewModel::DuplicationLineNext(int a, int b, int block, int index) const
{
    int from = position_of(block, index);
    // The record at `from` is read as the reference below, so unlike the point and surface
    // searches this one cannot start from -1.
    if (from < 0 || from >= m_Lines.size())
        return 0;
    // The reference supplies the kind and the arc values, while a and b supply the end points to
    // look for.
    const LineRecord& ref = m_Lines.at_pos(from);
    return first_match(m_Lines, from, [&](const LineRecord& l) {
        if (l.kind != ref.kind || !joins(l, a, b))
            return false;
        return l.kind != kLineArc ||
               same_arc(l, ref.centre_x, ref.centre_y, ref.radius, ref.start_angle, ref.end_angle);
    });
}

int ViewModel::DuplicationSurfaceCheck(const std::vector<std::string>& lines, int count) const
{
    return DuplicationSurfaceNext(lines, count, 0, -1);
}

int ViewModel::DuplicationSurfaceNext(const std::vector<std::string>& lines, int count,
                                      int block, int index) const
{
    std::vector<int> numbers = line_numbers(lines, count);
    return first_match(m_Surfaces, position_of(block, index), [&](const SurfaceRecord& s) {
        return same_boundary(s, numbers, count);
    });
}
