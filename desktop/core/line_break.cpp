// Splitting two lines where their carriers (infinite straight lines, full
// circles) meet: the intersection points, the shortened lines and their
// remaining pieces, the pieces in the boundaries of the surfaces that walk
// the lines, one journal group (points, pieces, split) and the merge after
// it.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "append_guard.hpp"
#include "arc_angles.hpp"
#include "decimal_text.hpp"
#include "journal_frame.hpp"
#include "journal_steps.hpp"
#include "view_model.hpp"

namespace {

constexpr double kEps = 1e-7;
constexpr double kPi = 3.141592653589793;
constexpr int kPieceDivision = 10;
constexpr int kLineLimit = 9998;     // counts above this refuse a split
constexpr int kPointLimit = 9998;

enum class Form { vertical, horizontal, general, circle };

// One picked line and what the split works out for it.
struct Carrier {
    int pos = -1;
    LineRecord line{};
    Form form = Form::general;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;    // end points
    double a = 0, b = 0;                      // general: y = a x + b
    int state = -1;                           // -1 none, 0 first, 1 both, 2 second
    std::array<double, 2> split_angle{};      // arcs: per candidate, degrees
};

struct Candidate {
    double x = 0, y = 0;
    int number = -1;    // point number once it has one
};

using Candidates = std::array<Candidate, 2>;

bool IsArc(const Carrier& c) { return c.form == Form::circle; }

// End points looked up by number and the carrier's form; false when the
// line or one of its points is missing.
bool MakeCarrier(const ViewModel& v, int pos, Carrier& c)
{
    c.pos = pos;
    c.line = v.m_Lines.at_pos(pos);
    int sb, si, eb, ei;
    if (!v.PointNumberSearch(c.line.start, sb, si) || !v.PointNumberSearch(c.line.end, eb, ei))
        return false;
    const PointRecord& s = v.m_Points.at(sb, si);
    const PointRecord& e = v.m_Points.at(eb, ei);
    c.x1 = s.x;
    c.y1 = s.y;
    c.x2 = e.x;
    c.y2 = e.y;
    if (c.line.kind == kLineArc)
        c.form = Form::circle;
    else if (std::fabs(c.x2 - c.x1) < kEps)
        c.form = Form::vertical;
    else if (std::fabs(c.y2 - c.y1) < kEps)
        c.form = Form::horizontal;
    else {
        c.form = Form::general;
        c.a = (c.y2 - c.y1) / (c.x2 - c.x1);
        c.b = c.y1 - c.a * c.x1;
    }
    return true;
}

// Two straight carriers: one candidate, false when they cannot meet.
bool MeetStraight(const Carrier& p, const Carrier& q, Candidate& c)
{
    if (p.form == q.form && p.form != Form::general)
        return false;
    const Carrier* v = p.form == Form::vertical ? &p : q.form == Form::vertical ? &q : nullptr;
    const Carrier* h =
        p.form == Form::horizontal ? &p : q.form == Form::horizontal ? &q : nullptr;
    const Carrier* g = p.form == Form::general ? &p : &q;
    if (v && h) {
        c.x = v->x1;
        c.y = h->y1;
    } else if (v) {
        c.x = v->x1;
        c.y = g->a * v->x1 + g->b;
    } else if (h) {
        c.x = (h->y1 - g->b) / g->a;
        c.y = h->y1;
    } else {
        if (p.a == q.a)    // equal slopes: no finite point
            return false;
        c.x = (q.b - p.b) / (p.a - q.a);
        c.y = p.a * c.x + p.b;
    }
    return true;
}

// A straight carrier and a circle: two candidates (+ root first), false
// for a tangent or a line passing by.
bool MeetCircle(const Carrier& s, const LineRecord& arc, Candidates& c)
{
    double cx = arc.centre_x, cy = arc.centre_y, r = arc.radius;
    if (s.form == Form::vertical || s.form == Form::horizontal) {
        bool vertical = s.form == Form::vertical;
        double fixed = vertical ? s.x1 : s.y1;
        double along = vertical ? cy : cx;     // centre along the line
        double across = vertical ? cx : cy;
        if (std::fabs(fixed - across) >= r - kEps)
            return false;
        double k1 = -2 * along;
        double k0 = along * along + (fixed - across) * (fixed - across) - r * r;
        double root = std::sqrt(std::max(0.0, k1 * k1 - 4 * k0));
        double t[2] = {(-k1 + root) / 2, (-k1 - root) / 2};
        for (int k = 0; k < 2; ++k) {
            c[k].x = vertical ? fixed : t[k];
            c[k].y = vertical ? t[k] : fixed;
        }
        return true;
    }
    double a = s.a, b = s.b;
    if (std::fabs(a * cx - cy + b) / std::sqrt(a * a + 1) >= r - kEps)
        return false;
    double k2 = 1 + a * a;
    double k1 = 2 * a * b - 2 * cx - 2 * a * cy;
    double k0 = cx * cx + b * b + cy * cy - r * r - 2 * b * cy;
    double root = std::sqrt(std::max(0.0, k1 * k1 - 4 * k2 * k0));
    c[0].x = (-k1 + root) / (2 * k2);
    c[1].x = (-k1 - root) / (2 * k2);
    for (Candidate& p : c)
        p.y = a * p.x + b;
    return true;
}

// Two circles: two candidates, false when concentric, apart, touching or
// one inside the other.
bool MeetCircles(const LineRecord& p, const LineRecord& q, Candidates& c)
{
    double dx = q.centre_x - p.centre_x, dy = q.centre_y - p.centre_y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d < kEps || d >= p.radius + q.radius - kEps)
        return false;
    double theta;
    if (std::fabs(dx) < kEps)
        theta = dy < 0 ? 4.71238898038469 : 1.5707963267948966;
    else
        theta = std::atan(dy / dx) + (dx < 0 ? kPi : 0);
    double cosine = (d * d + p.radius * p.radius - q.radius * q.radius) / (2 * d * p.radius);
    if (!(cosine >= -1 && cosine <= 1))
        return false;
    double alpha = std::acos(cosine);
    c[0].x = p.centre_x + p.radius * std::cos(theta + alpha);
    c[0].y = p.centre_y + p.radius * std::sin(theta + alpha);
    c[1].x = p.centre_x + p.radius * std::cos(theta - alpha);
    c[1].y = p.centre_y + p.radius * std::sin(theta - alpha);
    return true;
}

// The candidates of the two carriers; 0 when there is none.
int Intersections(const Carrier& A, const Carrier& B, Candidates& c)
{
    bool met;
    int n = 2;
    if (!IsArc(A) && !IsArc(B)) {
        met = MeetStraight(A, B, c[0]);
        n = 1;
    } else if (IsArc(A) && IsArc(B)) {
        met = MeetCircles(A.line, B.line, c);
    } else {
        met = IsArc(A) ? MeetCircle(B, A.line, c) : MeetCircle(A, B.line, c);
    }
    if (!met)
        return 0;
    for (int k = 0; k < n; ++k) {
        if (std::fabs(c[k].x) < kEps)
            c[k].x = 0;
        if (std::fabs(c[k].y) < kEps)
            c[k].y = 0;
    }
    return n;
}

// Whether the candidate lies on the line itself; for an arc also its split
// angle, in the turn of the arc's stored angles.
bool OnLine(const Carrier& L, const Candidate& c, double& angle)
{
    if (!IsArc(L)) {
        return c.x >= std::min(L.x1, L.x2) - kEps && c.x <= std::max(L.x1, L.x2) + kEps &&
               c.y >= std::min(L.y1, L.y2) - kEps && c.y <= std::max(L.y1, L.y2) + kEps;
    }
    double t = std::atan2(c.y - L.line.centre_y, c.x - L.line.centre_x) * 180 / kPi;
    if (t < 0)
        t += 360;
    if (t >= 360)
        t -= 360;
    // Copies and repairs turn arcs past a whole turn; the test runs on the
    // angles taken into [0, 360) and the split angle goes back by the same
    // turns.
    double start, end;
    ArcAnglesReduced(L.line.start_angle, L.line.end_angle, start, end);
    bool on = (start - kEps <= t && t <= end + kEps) ||
              (start - kEps <= t + 360 && t + 360 <= end + kEps);
    if (!on)
        return false;
    angle = (t < start ? t + 360 : t) + (L.line.start_angle - start);
    return true;
}

bool Near(const Candidate& c, double x, double y)
{
    return std::fabs(c.x - x) < kEps && std::fabs(c.y - y) < kEps;
}

// The line's state; a candidate at one of its end points takes that
// point's number and does not split it.
void Classify(Carrier& L, Candidates& c, int n)
{
    bool on[2] = {false, false};
    for (int k = 0; k < n; ++k) {
        double angle = 0;
        if (!OnLine(L, c[k], angle))
            continue;
        if (Near(c[k], L.x1, L.y1)) {
            c[k].number = L.line.start;
            continue;
        }
        if (Near(c[k], L.x2, L.y2)) {
            c[k].number = L.line.end;
            continue;
        }
        on[k] = true;
        L.split_angle[k] = angle;
    }
    L.state = on[0] && on[1] ? 1 : on[0] ? 0 : on[1] ? 2 : -1;
}

int PieceCount(int state) { return state == -1 ? 0 : state == 1 ? 2 : 1; }

// Positions of the first two surfaces whose boundary holds the line.
std::vector<int> SurfacesOf(const ViewModel& v, int number)
{
    std::vector<int> found;
    for (int pos = 0; pos < v.m_Surfaces.size() && found.size() < 2; ++pos) {
        const SurfaceRecord& s = v.m_Surfaces.at_pos(pos);
        if (std::find(s.lines, s.lines + s.boundary_count, number) != s.lines + s.boundary_count)
            found.push_back(pos);
    }
    return found;
}

// Whether every surface that gains pieces stays within its 250 lines.
bool BoundariesHoldPieces(const ViewModel& v, const Carrier& A, const Carrier& B)
{
    std::map<int, int> added;
    for (const Carrier* L : {&A, &B}) {
        if (L->state == -1)
            continue;
        for (int pos : SurfacesOf(v, L->line.number))
            added[pos] += PieceCount(L->state);
    }
    for (auto [pos, n] : added) {
        if (v.m_Surfaces.at_pos(pos).boundary_count + n > kSurfaceMaxLines)
            return false;
    }
    return true;
}

struct SplitWork {
    ViewModel& v;
    std::array<int, 4>& counts;
    SplitPayload entry;
    void push(int code)
    {
        if (v.m_Journal)
            v.m_Journal->HistoryPush(code);
    }
};

// The pieces of one line, in order along it.
struct Piece {
    int from, to;    // point numbers
    double start_angle, end_angle;
};
struct LinePieces {
    int first_pos = -1;    // store position of the first piece
    int first_point = -1;  // the point the shortened line ends at
    double end_angle = 0;
    std::vector<Piece> pieces;
};

// Appends the pieces of one line. 1 done, 0 an append failed, -3 the line
// count (lines, with the pieces appended before) was at its limit.
int AppendPieces(ViewModel& v, const Carrier& L, const Candidates& c, int lines, LinePieces& out)
{
    if (lines > kLineLimit)
        return -3;
    int p = L.state == 2 ? 1 : 0;
    int q = 1 - p;
    if (L.state == 1) {
        double key[2];
        for (int k = 0; k < 2; ++k) {
            double dx = c[k].x - L.x1, dy = c[k].y - L.y1;
            key[k] = IsArc(L) ? L.split_angle[k] : std::sqrt(dx * dx + dy * dy);
        }
        if (key[1] < key[0])
            std::swap(p, q);
    }
    if (L.state == 1) {
        out.pieces.push_back({c[p].number, c[q].number, L.split_angle[p], L.split_angle[q]});
        out.pieces.push_back({c[q].number, L.line.end, L.split_angle[q], L.line.end_angle});
    } else {
        out.pieces.push_back({c[p].number, L.line.end, L.split_angle[p], L.line.end_angle});
    }
    out.first_pos = v.m_Lines.size();
    out.first_point = c[p].number;
    out.end_angle = L.split_angle[p];
    const LineRecord& l = L.line;
    for (const Piece& piece : out.pieces) {
        int made = AppendOrTakeBack(v.m_Lines, [&] {
            return IsArc(L) ? v.ArcDataSet(l.centre_x, l.centre_y, l.centre_z, l.radius,
                                           piece.start_angle, piece.end_angle, piece.from,
                                           piece.to, kPieceDivision)
                            : v.LineDataSet(piece.from, piece.to);
        });
        if (made == 0)
            return 0;
    }
    return 1;
}

// Shortens the line, records its pieces and puts them into the first two
// surfaces that walk it, each in its own walking direction.
void ApplySplit(SplitWork& w, const Carrier& L, const LinePieces& lp, int first_slot, bool is_a)
{
    ViewModel& v = w.v;
    LineRecord& line = v.m_Lines.at_pos(L.pos);
    line.end = lp.first_point;
    if (IsArc(L))
        line.end_angle = lp.end_angle;
    int n = static_cast<int>(lp.pieces.size());
    int last = lp.first_pos + n - 1;
    (is_a ? w.entry.last_a_block : w.entry.last_b_block) = last / kStoreBlockSize;
    (is_a ? w.entry.last_a_index : w.entry.last_b_index) = last % kStoreBlockSize;
    for (int k = 0; k < n; ++k) {
        ++w.counts[1];
        w.counts[3] += IsArc(L) ? 1 : 0;
        w.push(IsArc(L) ? kOpArc : kOpLine);
    }

    int numbers[2], starts[2];
    for (int k = 0; k < n; ++k) {
        numbers[k] = v.m_Lines.at_pos(lp.first_pos + k).number;
        starts[k] = lp.pieces[k].from;
    }
    std::int16_t flag = IsArc(L) ? 1 : 0;
    int slot = first_slot;
    for (int spos : SurfacesOf(v, L.line.number)) {
        SurfaceRecord& s = v.m_Surfaces.at_pos(spos);
        int k = static_cast<int>(std::find(s.lines, s.lines + s.boundary_count, L.line.number) -
                                 s.lines);
        SplitSlot& sl = w.entry.surface_slots[slot++];
        sl.surface_block = spos / kStoreBlockSize;
        sl.surface_index = spos % kStoreBlockSize;
        sl.position = k;
        sl.reversed = s.vertices[k] != L.line.start ? 1 : 0;
        if (sl.reversed == 1) {
            // Walking from the end point: the pieces come first, last first.
            int rn[2] = {numbers[n - 1], numbers[0]};
            int rs[2] = {starts[n - 1], starts[0]};
            InsertBoundaryRun(s, k, rn, k + 1, rs, n, flag);
        } else {
            InsertBoundaryRun(s, k + 1, numbers, k + 1, starts, n, flag);
        }
    }
}

}  // namespace

int ViewModel::BreakLineEdit(const std::vector<std::string>& numbers, int first_only)
{
    HistoryStack<SplitPayload>* stack = m_Journal ? &m_Journal->m_History.splits : nullptr;
    if (stack && !m_Journal->OpenEntry(kOpSplit, *stack))
        return 0;
    if (numbers.size() < 2)
        return -2;
    int want_a = DecimalTextValue(numbers[0]), want_b = DecimalTextValue(numbers[1]);
    int pos_a = -1, pos_b = -1;
    for (int pos = 0; pos < m_Lines.size(); ++pos) {
        int number = m_Lines.at_pos(pos).number;
        if (number == want_a && pos_a < 0)
            pos_a = pos;
        if (number == want_b && pos_b < 0)
            pos_b = pos;
    }
    Carrier A, B;
    if (pos_a < 0 || pos_b < 0 || !MakeCarrier(*this, pos_a, A) || !MakeCarrier(*this, pos_b, B))
        return -2;

    Candidates c{};
    int n = Intersections(A, B, c);
    if (n == 0)
        return -2;
    Classify(A, c, n);
    if (first_only == 0)
        Classify(B, c, n);
    if (A.state == -1 && B.state == -1)
        return -2;

    std::array<int, 4> own{m_Points.size(), m_Lines.size(), m_Surfaces.size(), 0};
    std::array<int, 4>& counts = m_Frame ? m_Frame->ModelCounts : own;
    if (counts[0] > kPointLimit)
        return -3;
    // A boundary past 250 lines would overflow its record.
    if (!BoundariesHoldPieces(*this, A, B))
        return -3;

    SplitWork w{*this, counts, SplitPayload{}};
    auto wanted = [&](int k) {
        auto uses = [k](int state) { return k == 0 ? state == 0 || state == 1 : state >= 1; };
        return uses(A.state) || uses(B.state);
    };
    for (int k = 0; k < n; ++k) {
        if (c[k].number != -1 || !wanted(k))
            continue;
        int made = AppendOrTakeBack(m_Points, [&] { return PointDataSet(c[k].x, c[k].y, 0, -1); });
        if (made == 0)
            return 0;
        c[k].number = made;
        ++counts[0];
        w.push(kOpPoint);
        ++w.entry.points_created;
    }

    // Every piece is appended before anything is shortened or recorded: a
    // failed append takes back the pieces, so that the journal covers the
    // stores (the points stay with their own entries).
    LinePieces pa, pb;
    int lines_before = m_Lines.size();
    int r = A.state == -1 ? 1 : AppendPieces(*this, A, c, counts[1], pa);
    if (r == 1 && B.state != -1)
        r = AppendPieces(*this, B, c, counts[1] + static_cast<int>(pa.pieces.size()), pb);
    if (r != 1) {
        SetStoreEnd(m_Lines, lines_before);
        return r;
    }
    if (A.state != -1)
        ApplySplit(w, A, pa, 0, true);
    if (B.state != -1)
        ApplySplit(w, B, pb, 2, false);

    SplitPayload& e = w.entry;
    for (SplitSlot& slot : e.surface_slots) {
        slot.first_point = c[0].number;
        slot.second_point = n > 1 ? c[1].number : -1;
    }
    e.state_a = A.state;
    e.state_b = B.state;
    e.a_block = pos_a / kStoreBlockSize;
    e.a_index = pos_a % kStoreBlockSize;
    e.b_block = pos_b / kStoreBlockSize;
    e.b_index = pos_b % kStoreBlockSize;
    e.x = c[0].x;
    e.y = c[0].y;
    SetModelRange();
    m_LabelScale = -1;
    if (stack) {
        // Looked up again: a shift at 1000 entries moves the pending slot.
        stack->entries[stack->count] = e;
        m_Journal->HistoryPush(kOpSplit);
    }
    if (MargeAll() == 0)
        return -1;
    w.push(kOpMerge);
    return 1;
}

int ViewModel::BreakLineSet(int value, int mode)
{
    PickList& list = m_LinePickList;
    if (mode == 0) {
        list.active = value;
        m_LineBreakMode = value;
        if (value == 0)
            list.count = 0;
    } else if (mode == 2) {
        list.count = 0;
    } else if (value >= 0 && value < list.count) {
        std::copy(list.entries.begin() + value + 1, list.entries.begin() + list.count,
                  list.entries.begin() + value);
        --list.count;
    }
    ReDraw(4);
    return 1;
}
