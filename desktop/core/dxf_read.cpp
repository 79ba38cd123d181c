// The DXF import. Outside ENTITIES the file is scanned line by line for
// the section header; inside it the file is read as group pairs, and an
// entity starts only where group 0 names it whole, so that a layer or text
// value that merely begins with an entity's name starts nothing.
#include "dxf_read.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

#include "byte_order_mark.hpp"
#include "view_model.hpp"

namespace {

// Applies to points and to lines separately, and counts only what this import creates, not what it
// finds already there.
constexpr int kDxfMaxCreated = 9999;
constexpr int kArcDivision = 10;
constexpr double kNearZero = 1e-7;
constexpr double kRadian = std::numbers::pi / 180.0;

// The file is read in binary, so this also removes the carriage return that a CRLF line keeps.
std::string Trim(std::string_view s)
{
    const char* blanks = " \t\r\n\v\f";
    std::size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos)
        return {};
    std::size_t b = s.find_last_not_of(blanks);
    return std::string(s.substr(a, b - a + 1));
}

bool ParseInt(const std::string& s, int& v)
{
    std::string_view t(s);
    // std::from_chars does not take a leading plus sign, so it is removed first.
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be consumed: "10x" is an error, not 10.
    return !t.empty() && ec == std::errc() && ptr == t.data() + t.size();
}

// Decimal forms only: no hexadecimal, "inf" or "nan".
bool ParseReal(const std::string& s, double& v)
{
    std::string_view t(s);
    // The character filter comes first because std::from_chars itself would accept "inf" and
    // "nan".
    if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return false;
    if (t.front() == '+')
        t.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(v);
}

struct Pair {
    int code = 0;
    std::string value;
};

// The groups of one entity, first occurrence of each code.
struct Groups {
    std::vector<Pair> pairs;
    // The pointer refers into pairs and is valid only until the next ReadEntity refills them.
    const std::string* find(int code) const
    {
        for (const Pair& p : pairs)
            if (p.code == code)
                return &p.value;
        return nullptr;
    }
};

// State carried from one polyline vertex to the next. The bulge belongs to the segment that leaves
// the stored vertex, so it is used only when the next vertex arrives.
struct PolylineWalk {
    bool started = false;
    int first = 0, previous = 0;
    double px = 0, py = 0, bulge = 0;
};

// One import run. Run splits the file into lines_, which NextLine consumes through pos_; Entities
// hands each entity's groups to its reader, and the readers create through Point, Straight and
// Arc. Finish then reports limits and places the model. Once stopped_ is set the readers unwind,
// but what was created stays.
class DxfImport {
public:
    explicit DxfImport(ViewModel& view) : v_(view) {}
    int Run(const std::string& path);

private:
    bool NextLine(std::string& line);
    bool ReadPair(Pair& p);
    // The pairs up to the next group 0, which is left in next; false when
    // the file breaks off first (g then holds what was read).
    bool ReadEntity(Groups& g, Pair& next);
    // A missing group and a malformed number are both reported as a read error, which stops the
    // import.
    bool Real(const Groups& g, int code, double& v);
    void Entities();
    void LineEntity(const Groups& g);
    void ArcEntity(const Groups& g);
    void LwPolyline(const Groups& g, bool complete);
    void Polyline(Pair& p);
    void Vertex(PolylineWalk& w, double x, double y, double bulge);
    void Close(const PolylineWalk& w, bool closed);
    int Point(double x, double y);
    void Straight(int a, int b);
    void Arc(double cx, double cy, double r, double s, double e);
    void Bulge(double x1, double y1, double x2, double y2, double b);
    void Finish();
    void Error(const char* text) { v_.ShowMessage(text, kCaptionError, MessageIcon::stop); }
    // One message, however many reads fail after the first.
    void ReadError()
    {
        if (!stopped_)
            Error(kDxfReadError);
        stopped_ = true;
    }
    void CreateError()
    {
        stopped_ = true;
        Error(kDxfCreateError);
    }

    ViewModel& v_;
    std::vector<std::string> lines_;
    std::size_t pos_ = 0;
    bool stopped_ = false;    // reported: nothing more is created
    bool broken_ = false;     // the pairs ended without ENDSEC or broke off
    int points_ = 0, made_lines_ = 0;
    bool point_limit_ = false, line_limit_ = false;
    // Lower left of what was created, starting at the largest double so that the first point
    // replaces it.
    double min_x_ = std::numeric_limits<double>::max();
    double min_y_ = std::numeric_limits<double>::max();
};

bool DxfImport::NextLine(std::string& line)
{
    if (pos_ >= lines_.size())
        return false;
    line = Trim(lines_[pos_++]);
    return true;
}

bool DxfImport::ReadPair(Pair& p)
{
    std::string code;
    // A code that is not an integer ends the reading just like the end of the file, since the
    // pairs can no longer be told apart.
    if (!NextLine(code) || !ParseInt(code, p.code) || !NextLine(p.value)) {
        broken_ = true;
        return false;
    }
    return true;
}

bool DxfImport::ReadEntity(Groups& g, Pair& next)
{
    g.pairs.clear();
    for (;;) {
        if (!ReadPair(next))
            return false;
        // The group 0 belongs to the following entity, so it goes to the caller in next and not
        // into g.
        if (next.code == 0)
            return true;
        g.pairs.push_back(next);
    }
}

bool DxfImport::Real(const Groups& g, int code, double& v)
{
    const std::string* text = g.find(code);
    if (!text || !ParseReal(*text, v)) {
        ReadError();
        return false;
    }
    return true;
}

int DxfImport::Point(double x, double y)
{
    // Reusing a point within tolerance is what joins separate entities at common ends. A reused
    // point counts neither towards the limit nor into the minimum.
    if (int found = v_.DuplicationPointCheck(x, y, 0))
        return found;
    if (points_ >= kDxfMaxCreated) {
        // Reaching the limit does not stop the import: reading goes on, and Finish reports it
        // once.
        point_limit_ = true;
        return 0;
    }
    int n = v_.PointDataSet(x, y, 0, -1);
    if (n == 0) {
        CreateError();
        return 0;
    }
    ++points_;
    min_x_ = std::min(min_x_, x);
    min_y_ = std::min(min_y_, y);
    return n;
}

void DxfImport::Straight(int a, int b)
{
    // After the point limit an end may be number 0, so no further line is made. Equal ends would
    // give a line without length.
    if (stopped_ || a == b || v_.DuplicationLineCheck(a, b) != 0 || point_limit_)
        return;
    if (made_lines_ >= kDxfMaxCreated) {
        line_limit_ = true;
        return;
    }
    if (v_.LineDataSet(a, b) == 0) {
        CreateError();
        return;
    }
    ++made_lines_;
}

void DxfImport::Arc(double cx, double cy, double r, double s, double e)
{
    double tol = v_.m_Tolerance;
    auto snap = [tol](double a) {
        // Lifts an angle lying just under a whole degree: with a tolerance of 1e-7, 89.99999995
        // becomes 90, while 45.3 stays as it is.
        double up = std::trunc(a + tol);
        return std::trunc(a) != up ? up : a;
    };
    s = snap(s);
    e = snap(e);
    // Keeps the end at or above the start: 350 to 10 becomes 350 to 370. This must precede the
    // duplicate check, which compares the angles as plain numbers.
    if (s > e)
        e += 360.0;
    if (v_.DuplicationArcCheck(cx, cy, 0, r, s, e) != 0)
        return;
    auto on_circle = [&](double angle, int& number) {
        double x = cx + r * std::cos(angle * kRadian), y = cy + r * std::sin(angle * kRadian);
        // Cosine and sine leave tiny remainders, such as about 6e-17 for the cosine of 90 degrees;
        // they are set to exactly 0.
        if (std::fabs(x) < kNearZero)
            x = 0;
        if (std::fabs(y) < kNearZero)
            y = 0;
        number = Point(x, y);
        // False only after a creation error; at the point limit the number is 0 and the result
        // still true, hence the separate test of point_limit_ below.
        return !stopped_;
    };
    int a = 0, b = 0;
    // Ends that resolve to one point, as a sweep from 0 to 360 does under a positive tolerance,
    // make no arc.
    if (!on_circle(s, a) || !on_circle(e, b) || a == b || point_limit_ || line_limit_)
        return;
    if (made_lines_ >= kDxfMaxCreated) {
        line_limit_ = true;
        return;
    }
    if (v_.ArcDataSet(cx, cy, 0, r, s, e, a, b, kArcDivision) == 0) {
        CreateError();
        return;
    }
    ++made_lines_;
    if (v_.m_Frame)
        ++v_.m_Frame->ModelCounts[3];
    // An arc can reach beyond its ends, so its midpoint enters the minimum too: with radius 1
    // about the origin, 135 to 225 degrees has both ends at x = -0.707 but its middle at -1.
    double mid = (s + e) / 2 * kRadian;
    min_x_ = std::min(min_x_, cx + r * std::cos(mid));
    min_y_ = std::min(min_y_, cy + r * std::sin(mid));
}

void DxfImport::Bulge(double x1, double y1, double x2, double y2, double b)
{
    double c = std::hypot(x2 - x1, y2 - y1);
    // Coincident vertices have no chord to stand on: nothing to draw.
    if (c == 0)
        return;
    // The bulge is the tangent of a quarter of the swept angle. From (0, 0) to (2, 0) with bulge
    // 1, c is 2, t is pi, r is 1 and the centre is (1, 0); the arc runs from 180 to 360 degrees,
    // below the chord.
    double t = 4 * std::atan(std::fabs(b));
    double r = c / (2 * std::sin(t / 2));
    double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    // Distance from chord to centre. It turns negative when the sweep exceeds half a circle, which
    // puts the centre on the other side.
    double d = r * std::cos(t / 2);
    double hx = x1 - mx, hy = y1 - my, hl = std::hypot(hx, hy);
    double k = (b > 0 ? d : -d) / hl;
    double cx = mx + k * hy, cy = my - k * hx;
    // Arcs are stored counterclockwise. A negative bulge runs clockwise, so its arc starts at the
    // second vertex instead.
    double s = b > 0 ? std::atan2(y1 - cy, x1 - cx) : std::atan2(y2 - cy, x2 - cx);
    s /= kRadian;
    if (s < 0)
        s += 360.0;
    // The end may exceed 360; as it is never below the start, Arc adds no further turn.
    Arc(cx, cy, r, s, s + t / kRadian);
}

void DxfImport::Vertex(PolylineWalk& w, double x, double y, double bulge)
{
    // The vertex point is made before the segment, so that the arc ends computed in Arc can find
    // it within tolerance.
    int n = Point(x, y);
    if (stopped_)
        return;
    if (!w.started) {
        w.started = true;
        w.first = n;
    } else if (w.bulge != 0) {
        // An arc works from the file's coordinates and looks up its own end points; a straight
        // segment needs only the two numbers.
        Bulge(w.px, w.py, x, y, w.bulge);
    } else {
        Straight(w.previous, n);
    }
    w.previous = n;
    w.px = x;
    w.py = y;
    w.bulge = bulge;
}

void DxfImport::Close(const PolylineWalk& w, bool closed)
{
    // With a single vertex, first and previous are the same and Straight makes nothing; with two
    // joined by a straight line, its duplicate check finds that line.
    if (closed && w.started)
        Straight(w.first, w.previous);
}

void DxfImport::LineEntity(const Groups& g)
{
    double x1, y1, x2, y2;
    // All four values are read before a point is created, so a malformed line leaves no stray
    // point behind.
    if (!Real(g, 10, x1) || !Real(g, 20, y1) || !Real(g, 11, x2) || !Real(g, 21, y2))
        return;
    int a = Point(x1, y1);
    if (stopped_)
        return;
    int b = Point(x2, y2);
    Straight(a, b);
}

void DxfImport::ArcEntity(const Groups& g)
{
    double cx, cy, r, s, e;
    if (Real(g, 10, cx) && Real(g, 20, cy) && Real(g, 40, r) && Real(g, 50, s) && Real(g, 51, e))
        Arc(cx, cy, r, s, e);
}

// Vertices come as repeated groups 10, 20 and an optional 42.
void DxfImport::LwPolyline(const Groups& g, bool complete)
{
    bool closed = false;
    PolylineWalk walk;
    bool pending = false, has_y = false;
    double x = 0, y = 0, bulge = 0;
    // A vertex is complete only when the next group 10 or the end of the entity arrives, because
    // its bulge may follow its y. It returns false once the import has to stop.
    auto flush = [&] {
        if (!pending)
            return true;
        if (!has_y) {
            ReadError();
            return false;
        }
        Vertex(walk, x, y, bulge);
        pending = has_y = false;
        bulge = 0;
        return !stopped_;
    };
    for (const Pair& p : g.pairs) {
        bool ok = true;
        if (p.code == 70) {
            int flag = 0;
            ok = ParseInt(p.value, flag);
            closed = flag == 1;
        } else if (p.code == 10) {
            if (!flush())
                return;
            pending = true;
            // Codes 20 and 42 count only after a group 10, so any that precede the first vertex
            // are ignored.
            ok = ParseReal(p.value, x);
        } else if (pending && p.code == 20) {
            has_y = ParseReal(p.value, y);
            ok = has_y;
        } else if (pending && p.code == 42) {
            ok = ParseReal(p.value, bulge);
        }
        if (!ok) {
            ReadError();
            return;
        }
    }
    // The last vertex has no following group 10 and is flushed here. An entity cut off by the end
    // of the file is not closed.
    if (flush() && complete)
        Close(walk, closed);
}

// The header (flag 70), VERTEX entities, SEQEND; p is the group 0 after
// the header on entry and the one after the last vertex on return. A
// polyline the file breaks off in keeps its complete vertices, unclosed.
void DxfImport::Polyline(Pair& p)
{
    Groups g;
    if (!ReadEntity(g, p))
        return;
    int flag = 0;
    // The flag is optional: without group 70 the polyline is open.
    if (const std::string* text = g.find(70); text && !ParseInt(*text, flag)) {
        ReadError();
        return;
    }
    PolylineWalk walk;
    // Any other entity ends the walk, normally SEQEND. It stays in p, and Entities goes on from
    // there.
    while (!stopped_ && p.value == "VERTEX") {
        bool complete = ReadEntity(g, p);
        // In a vertex that the file breaks off in, only one having both coordinates is used; the
        // missing end is reported by Entities through broken_.
        if (!complete && !(g.find(10) && g.find(20)))
            return;
        double x, y, bulge = 0;
        if (!Real(g, 10, x) || !Real(g, 20, y))
            return;
        if (g.find(42) && !Real(g, 42, bulge))
            return;
        Vertex(walk, x, y, bulge);
        if (!complete)
            return;
    }
    if (!stopped_)
        Close(walk, flag == 1);
}

void DxfImport::Entities()
{
    Pair p;
    bool more = ReadPair(p);
    while (more && !stopped_) {
        // Each pass starts from the pair in p. The entity readers leave the next group 0 there, so
        // only skipped pairs need a fresh ReadPair.
        if (p.code != 0) {
            more = ReadPair(p);
            continue;
        }
        // A copy, because ReadEntity overwrites p while the name is still needed.
        const std::string name = p.value;
        if (name == "ENDSEC")
            return;
        // Its vertices are entities of their own, so it reads on by itself instead of through a
        // single ReadEntity.
        if (name == "POLYLINE") {
            Polyline(p);
            more = !broken_;
            continue;
        }
        bool known = name == "ARC" || name == "LINE" || name == "CIRCLE" || name == "LWPOLYLINE";
        if (!known) {
            more = ReadPair(p);
            continue;
        }
        Groups g;
        // The entity is still processed when the file breaks off inside it; more then ends the
        // loop.
        more = ReadEntity(g, p);
        if (name == "LINE")
            LineEntity(g);
        else if (name == "ARC")
            ArcEntity(g);
        else if (name == "LWPOLYLINE")
            LwPolyline(g, more);
        // A circle bounds no line of the model: read and dropped.
    }
    if (broken_)
        ReadError();
}

void DxfImport::Finish()
{
    if (point_limit_)
        Error(kDxfPointLimit);
    if (line_limit_)
        Error(kDxfLineLimit);
    if (FrameData* f = v_.m_Frame) {
        // made_lines_ includes the arcs, which Arc has also counted in ModelCounts[3].
        f->ModelCounts[0] = points_;
        f->ModelCounts[1] = made_lines_;
        if (points_ > 0)
            f->EditState[kKindPoints] = 1;
        if (made_lines_ > 0)
            f->EditState[kKindLines] = 1;
    }
    // Nothing created leaves no lower left to move to.
    if (points_ > 0) {
        // Moves the lower left to the origin, for every point in the store. Straight lines follow
        // through their point numbers, but arcs hold their own centre, which must move by the same
        // amount.
        for (int pos = 0; pos < v_.m_Points.size(); ++pos) {
            PointRecord& pt = v_.m_Points.at_pos(pos);
            pt.x -= min_x_;
            pt.y -= min_y_;
        }
        for (int pos = 0; pos < v_.m_Lines.size(); ++pos) {
            LineRecord& l = v_.m_Lines.at_pos(pos);
            if (l.kind == kLineArc) {
                l.centre_x -= min_x_;
                l.centre_y -= min_y_;
            }
        }
    }
    // Comes before the model centre is read below, and runs again at the end because scaling
    // changes the extent.
    v_.SetModelRange();
    // Arc lines scale with their end points, so that they stay on their
    // circles.
    double k = v_.m_DxfScale, cx = v_.m_ModelCentreX, cy = v_.m_ModelCentreY;
    // Scales about the model centre: with centre 5 and factor 2, a coordinate of 7 becomes 9. Arc
    // angles stay unchanged.
    if (k != 1.0) {
        for (int pos = 0; pos < v_.m_Points.size(); ++pos) {
            PointRecord& pt = v_.m_Points.at_pos(pos);
            pt.x = cx + k * (pt.x - cx);
            pt.y = cy + k * (pt.y - cy);
        }
        for (int pos = 0; pos < v_.m_Lines.size(); ++pos) {
            LineRecord& l = v_.m_Lines.at_pos(pos);
            if (l.kind == kLineArc) {
                l.centre_x = cx + k * (l.centre_x - cx);
                l.centre_y = cy + k * (l.centre_y - cy);
                l.radius *= k;
            }
        }
    }
    v_.SetModelRange();
}

int DxfImport::Run(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Error(kDxfReadError);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A byte order mark left in place would become part of the first line and spoil its
    // comparison.
    const std::size_t first = t_starts_with_bom(text.data(), text.size()) ? t_bom_size : 0;
    // A last line without a newline is kept, and a final newline adds no empty line.
    for (std::size_t start = first; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines_.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string line, kind, name;
    while (NextLine(line)) {
        if (line != "SECTION")
            continue;
        // After "SECTION" come the group code line and then the section's name; the code itself is
        // not checked.
        if (!NextLine(kind) || !NextLine(name)) {
            Error(kDxfReadError);
            return 1;
        }
        if (name != "ENTITIES")
            continue;
        if (pos_ >= lines_.size()) {
            Error(kDxfReadError);
            return 1;
        }
        Entities();
        // Only the first ENTITIES section is read. A file without one still reaches Finish and
        // returns 0.
        break;
    }
    Finish();
    return 0;
}

}  // namespace

int ReadFileDXF(ViewModel& view, const std::string& path)
{
    view.m_EditBusy = 1;
    int result = DxfImport(view).Run(path);
    // Set only after the run, because Point and Arc work with the caller's tolerance during the
    // import.
    view.m_Tolerance = 1e-7;
    view.m_LabelScale = -1;
    view.m_EditBusy = 0;
    view.ReDraw(1);
    return result;
}
