#include "dm_input.hpp"

#include "dm_places.hpp"
#include "domain_text.hpp"
#include "freelist.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <utility>

namespace {

struct Point {
    int num;
    double x, y;
    long line;
};

// The input's items as read, before renumbering.
struct Items {
    int nex = 0, ntotal = 0;
    long count_line = 0;                 // the line of nex and ntotal
    std::vector<int> ibno;               // loop lengths
    std::vector<std::vector<int>> loops; // node numbers as read
    std::vector<Point> pts;
    std::vector<double> sf;              // size factors as read
    std::vector<long> sf_line;
    int top = 0;                         // the largest node or point number
};

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The fields of the input read one by one, each refused in the one form of
// domain_text.hpp: "loop count "1001" outside 0 to 1000 at in.txt, line 2".
class Reader {
public:
    Reader(FILE* in, const std::string& name, std::string& message)
        : fl(in, name), name_(name), message_(message)
    {
    }

    FreeList fl;

    bool refuse(const std::string& field, std::string_view text, std::string_view why, long line)
    {
        message_ = t_domain_text({field.c_str()}, text, why, name_.c_str(), line);
        return false;
    }
    // A field the file ends before.
    bool missing(const std::string& field)
    {
        return refuse(field, "", "missing: the file ends", fl.line() + 1);
    }
    // Whether v lies in lo..hi (hi INT_MAX: no bound above).
    bool within(const std::string& field, std::string_view text, long v, int lo, int hi,
                long line)
    {
        if (v >= lo && v <= hi)
            return true;
        return refuse(field, text, hi == INT_MAX ? t_why_below(lo) : t_why_outside(lo, hi), line);
    }
    // The next integer of the item, without its domain.
    bool integer(const std::string& field, int& v) { return read(fl.int_value(v), field, true); }
    // The next integer of the item, in lo..hi.
    bool integer(const std::string& field, int lo, int hi, int& v)
    {
        return integer(field, v) && within(field, fl.token(), v, lo, hi, fl.line());
    }
    bool real(const std::string& field, double& v) { return read(fl.real_value(v), field, false); }

private:
    bool read(FreeList::Status status, const std::string& field, bool integer)
    {
        if (status == FreeList::Status::ok)
            return one_value(field, integer);
        if (status == FreeList::Status::end)
            return missing(field);
        const std::string& t = fl.token();
        // Digits beyond an int are outside any domain of the input.
        if (integer && t.find_first_not_of("+-0123456789") == std::string::npos)
            return refuse(field, t, t_why_beyond_range(true), fl.line());
        if (!integer && fl.error().ends_with("is out of the real range"))
            return refuse(field, t, t_why_beyond_range(false), fl.line());
        return refuse(field, t, no_number(t, integer), fl.line());
    }
    // A number typed with a decimal comma ("0,5") or a thousands separator
    // in a line whose values are parted by blanks: the comma parts it into
    // two values here, so the blank-parted word it stands in is refused.
    bool one_value(const std::string& field, bool integer)
    {
        const std::string& line = fl.current_line();
        const std::size_t at = fl.token_at(), end = at + fl.token().size();
        if (!(end < line.size() && line[end] == ',') && !(at > 0 && line[at - 1] == ','))
            return true;
        if (blanks_line_ != fl.line()) {
            blanks_line_ = fl.line();
            const std::size_t first = line.find_first_not_of(" \t,");
            const std::size_t last = line.find_last_not_of(" \t,");
            blanks_ = first != std::string::npos &&
                      line.find_first_of(" \t", first) < last;
        }
        if (!blanks_)
            return true;
        std::size_t begin = line.find_last_of(" \t", at);
        begin = begin == std::string::npos ? 0 : begin + 1;
        const std::string word = line.substr(begin, line.find_first_of(" \t", at) - begin);
        const std::string cause = t_number_text_cause(word, integer);
        if (cause.starts_with("a decimal comma")) {
            const std::size_t comma = word.find(',');
            return refuse(field, word,
                          t_why_split_comma(std::string_view(word).substr(0, comma),
                                            std::string_view(word).substr(comma + 1)),
                          fl.line());
        }
        if (!cause.starts_with("a thousands separator"))
            return true;
        return refuse(field, word, t_why_no_number(word, integer), fl.line());
    }
    // A unit of length, as a coordinate's may be typed after it.
    static bool length_unit(const std::string& t)
    {
        for (const char* u : {"mm", "cm", "dm", "m", "km", "um", "\xC2\xB5m", "\xCE\xBCm", "nm",
                              "in", "inch", "ft", "mil"})
            if (t == u)
                return true;
        return false;
    }
    std::string no_number(const std::string& t, bool integer) const
    {
        // "10 mm": the unit is the next value read.
        const std::string& line = fl.current_line();
        const std::size_t at = fl.token_at();
        if (t_number_text_cause(t, integer).empty() && length_unit(t) && at > 0) {
            const std::size_t last = line.find_last_not_of(" \t", at - 1);
            if (last != std::string::npos && last + 1 < at) {
                const std::size_t space = line.find_last_of(" \t,", last);
                const std::size_t start = space == std::string::npos ? 0 : space + 1;
                const std::string typed = line.substr(start, at - start) + t;
                if (t_number_text_cause(typed, integer).starts_with("a unit"))
                    return t_why_no_number(typed, integer);
            }
        }
        return t_why_no_number(t, integer);
    }

    const std::string& name_;
    std::string& message_;
    long blanks_line_ = -1;     // the line blanks_ tells of
    bool blanks_ = false;       // its values are parted by blanks
};

// A Note in the one form, with what follows from it: "  Note. node total
// "10" below the 16 boundary nodes at in.txt, line 2: no interior node is
// added." line 0: the file as a whole.
class Notes {
public:
    Notes(std::vector<std::string>& notes, const std::string& name) : notes_(notes), name_(name) {}
    void note_at(long line, const std::string& field, std::string_view value,
                 std::string_view why, std::string_view then)
    {
        notes_.push_back("  Note. " +
                         t_note_text({field.c_str()}, value, why, name_.c_str(), line, then) + ".");
    }
    // A Note on line `line` (its text) as a whole.
    void note_line(long line, std::string_view text, std::string_view why, std::string_view then)
    {
        note_at(line, "line", text, why, then);
    }

private:
    std::vector<std::string>& notes_;
    const std::string& name_;
};

// A node number standing twice in loop `loop` (a typo such as "1 4 4 2"
// for "1 4 3 2"): meshed, the loop would lose a point and the region part of
// its area. Only the first number may come again, as the last entry that
// closes the loop. lines: the input line of each entry. `seen`: all zero,
// one per node number up to the loop's largest, left so.
bool once_in_loop(Reader& r, const std::vector<int>& w, const std::vector<long>& lines, int loop,
                  std::vector<int>& seen)
{
    std::size_t m = w.size();
    if (m > 1 && w[m - 1] == w[0])
        --m;
    std::size_t twice = m;
    for (std::size_t k = 0; k < m && twice == m; ++k) {
        if (seen[w[k]] != 0)
            twice = k;
        else
            seen[w[k]] = static_cast<int>(k) + 1;
    }
    const int first = twice < m ? seen[w[twice]] : 0;
    for (std::size_t k = 0; k < std::min(twice, m); ++k)
        seen[w[k]] = 0;
    if (twice == m)
        return true;
    r.refuse("node number of loop " + std::to_string(loop), std::to_string(w[twice]),
             "stands twice in the loop (its entries " + std::to_string(first) + " and " +
                 std::to_string(twice + 1) + ")",
             lines[twice]);
    return false;
}

// Values after an item's last on its line are dropped by the free-list
// form, but there they are most likely a count typed too small.
void rest_ignored(Reader& r, Notes& notes, const std::string& item)
{
    if (r.fl.value_on_line())
        notes.note_line(r.fl.line(), r.fl.current_line(), "holds values after " + item,
                        "they are ignored (is a count too small?)");
}

// Items 1 and 2: the title, nex and ntotal (logged before their domains
// are checked, as the log always had them).
bool read_counts(Reader& r, DmMesh& d, Items& it)
{
    FreeList& fl = r.fl;
    std::string title;
    if (!fl.whole_line(title))
        return r.missing("title");
    d.title = title.substr(0, 80);
    d.title.resize(80, ' ');
    if (!fl.begin_item())
        return r.missing("loop count");
    if (!r.integer("loop count", it.nex))
        return false;
    const std::string nex_text = fl.token();
    if (!r.integer("node total", it.ntotal))
        return false;
    const std::string ntotal_text = fl.token();
    it.count_line = fl.line();
    fl.end_item();
    std::fprintf(d.log, "nex,ntotal =  %d %d\n", it.nex, it.ntotal);
    return r.within("loop count", nex_text, it.nex, 0, dm_max_loops, it.count_line) &&
           r.within("node total", ntotal_text, it.ntotal, 0, dm_max_nodes, it.count_line);
}

// A loop closed by its first point again among loops that are not: most
// likely a slip in its last entry ("4 6 5 4" for "4 6 5 3"), which closes it
// early and leaves what the lost point bounds a hole, meshed without a word.
// Where the closed loops are more, an open one is the same loop anyway.
bool closed_alike(Reader& r, const Items& it, const std::vector<long>& last_line,
                  std::string& message)
{
    auto closed = [](const std::vector<int>& w) { return w.size() > 1 && w.back() == w.front(); };
    const auto n_closed = std::count_if(it.loops.begin(), it.loops.end(), closed);
    const auto n_open = static_cast<long>(it.loops.size()) - n_closed;
    if (n_closed == 0 || n_closed > n_open)
        return true;
    const auto c = static_cast<std::size_t>(
        std::find_if(it.loops.begin(), it.loops.end(), closed) - it.loops.begin());
    const auto o = static_cast<std::size_t>(
        std::find_if_not(it.loops.begin(), it.loops.end(), closed) - it.loops.begin());
    const std::vector<int>& w = it.loops[c];
    r.refuse("node number of loop " + std::to_string(c + 1), std::to_string(w.back()),
             "returns to the loop's first point at its last entry " + std::to_string(w.size()) +
                 ", where loop " + std::to_string(o + 1) + " lists each of its points once",
             last_line[c]);
    message += ": a loop closed early leaves the region its lost point bounds a hole (is entry " +
               std::to_string(w.size()) +
               " another point?); list every loop the same way, each point once or closed by its "
               "first point again";
    return false;
}

// Items 3 and 4: the loop lengths and each loop's node numbers.
bool read_loops(Reader& r, Notes& notes, Items& it, std::string& message)
{
    FreeList& fl = r.fl;
    const int nex = it.nex;
    it.ibno.resize(static_cast<std::size_t>(nex));
    if (nex > 0) {
        if (!fl.begin_item())
            return r.missing("length of loop 1");
        for (int i = 0; i < nex; ++i)
            if (!r.integer("length of loop " + std::to_string(i + 1), 1, dm_max_nodes, it.ibno[i]))
                return false;
        rest_ignored(r, notes, "the " + std::to_string(nex) + " loop lengths");
        fl.end_item();
    }
    it.loops.resize(static_cast<std::size_t>(nex));
    std::vector<long> entry_line;
    std::vector<int> seen;
    std::vector<long> last_line(static_cast<std::size_t>(nex));
    for (int i = 0; i < nex; ++i) {
        const std::string field = "node number of loop " + std::to_string(i + 1);
        if (!fl.begin_item())
            return r.missing(field);
        std::vector<int>& w = it.loops[i];
        w.resize(static_cast<std::size_t>(it.ibno[i]));
        entry_line.clear();
        for (int& n : w) {
            if (!r.integer(field, 1, dm_max_nodes, n))
                return false;
            entry_line.push_back(fl.line());
            it.top = std::max(it.top, n);
        }
        if (seen.size() <= static_cast<std::size_t>(it.top))
            seen.resize(static_cast<std::size_t>(it.top) + 1, 0);
        if (!once_in_loop(r, w, entry_line, i + 1, seen)) {
            message += ": a loop lists each of its points once, only its first may close it again "
                       "as its last entry";
            return false;
        }
        last_line[i] = entry_line.back();
        rest_ignored(r, notes, "the " + std::to_string(it.ibno[i]) + " nodes of loop " +
                                   std::to_string(i + 1));
        fl.end_item();
    }
    return closed_alike(r, it, last_line, message);
}

// Items 5 and 6: the point count and the points.
bool read_points(Reader& r, Notes& notes, Items& it)
{
    FreeList& fl = r.fl;
    int npt = 0;
    if (!fl.begin_item())
        return r.missing("point count");
    if (!r.integer("point count", 0, INT_MAX, npt))
        return false;
    fl.end_item();
    if (npt > 0 && !fl.begin_item())
        return r.missing("point number");
    it.pts.reserve(static_cast<std::size_t>(std::min(npt, dm_max_nodes)));
    // Points written one a line, until one shares the line of the point
    // before it and runs on to the next: that line holds a value too many
    // (a decimal comma among commas, a third coordinate), and every point
    // after it is read from the wrong values.
    bool own_lines = true;
    long last_end = 0;
    for (int k = 0; k < npt; ++k) {
        Point p{};
        if (!r.integer("point number", 1, dm_max_nodes, p.num))
            return false;
        const long start = fl.line();
        std::string shared;
        if (k > 0 && own_lines && start == last_end)
            shared = fl.current_line();
        const std::string of = " of point " + std::to_string(p.num);
        if (!r.real("x" + of, p.x) || !r.real("y" + of, p.y))
            return false;
        p.line = fl.line();
        if (!shared.empty() && p.line != start) {
            notes.note_line(start, shared,
                            "holds values after point " + std::to_string(it.pts.back().num),
                            "the points after it are read shifted (a decimal comma among "
                            "commas, or a third coordinate?)");
            own_lines = false;
        }
        own_lines = own_lines && p.line == start && (k == 0 || start > last_end);
        last_end = p.line;
        it.pts.push_back(p);
        it.top = std::max(it.top, p.num);
    }
    if (npt > 0)
        rest_ignored(r, notes, "the " + std::to_string(npt) + " points");
    fl.end_item();
    return true;
}

// Item 7, the size factors, and whatever follows them.
bool read_factors(Reader& r, Notes& notes, Items& it)
{
    FreeList& fl = r.fl;
    const int nex = it.nex;
    // With no loop the (empty) size line may be missing.
    if (!fl.begin_item() && nex > 0)
        return r.missing("size factor of loop 1");
    it.sf.resize(static_cast<std::size_t>(nex));
    it.sf_line.resize(it.sf.size());
    for (int i = 0; i < nex; ++i) {
        if (!r.real("size factor of loop " + std::to_string(i + 1), it.sf[i]))
            return false;
        it.sf_line[i] = fl.line();
    }
    if (nex > 0)
        rest_ignored(r, notes, "the " + std::to_string(nex) + " size factors");
    fl.end_item();
    // Nothing follows the size factors: a line there is a point or a loop
    // that a count left out.
    for (std::string rest; fl.whole_line(rest);)
        if (rest.find_first_not_of(" \t\r,") != std::string::npos) {
            notes.note_line(fl.line(), rest, "follows the size factors",
                            "it and the lines after it are not read (is a count too small?)");
            break;
        }
    return true;
}

std::string ints(const std::vector<int>& v)
{
    std::string s;
    char buf[16] = {' '};
    for (int n : v)
        s.append(buf, std::to_chars(buf + 1, buf + sizeof buf, n).ptr);
    return s;
}

void log_point(FILE* log, const char* label, int n, double x, double y)
{
    char buf[112];   // the label and number, then two numbers of up to 32
    char* at = buf + std::snprintf(buf, 40, "%s =  %d ", label, n);
    at = dm_g9(at, x);
    *at++ = ' ';
    at = dm_g9(at, y);
    *at++ = '\n';
    std::fwrite(buf, 1, static_cast<std::size_t>(at - buf), log);
}

// The log's echo of the input as read.
void echo_input(FILE* log, const Items& it)
{
    std::fprintf(log, "== input data\n");
    std::fprintf(log, "nex,nin,ntotal =  %d 0 %d\n", it.nex, it.ntotal);
    std::fprintf(log, "ibex = %s\n", ints(it.ibno).c_str());
    std::fprintf(log, "ibin = \n");
    for (int i = 0; i < it.nex; ++i)
        std::fprintf(log, "jbno = %d )%s\n", i + 1, ints(it.loops[i]).c_str());
    std::fprintf(log, "nob,nib =  %d 0\n", static_cast<int>(it.pts.size()));
    for (const Point& p : it.pts)
        log_point(log, "i,ppx,ppy", p.num, p.x, p.y);
}

// And after renumbering.
void echo_inner(FILE* log, const DmMesh& d, const Items& it)
{
    std::fprintf(log, "== inner data\n");
    std::fprintf(log, "nex,nin,ntotal =  %d 0 %d\n", d.nex, d.ntotal);
    std::fprintf(log, "ibex = %s\n", ints(it.ibno).c_str());
    std::fprintf(log, "ibin = \n");
    for (int i = 0; i < d.nex; ++i)
        std::fprintf(log, "ibno = %d )%s\n", i + 1, ints(d.loops[i]).c_str());
    std::fprintf(log, "nob,nib =  %d 0\n", d.nob);
    for (int i = 1; i <= d.nob; ++i)
        log_point(log, "i,px,py", i, d.x[i], d.y[i]);
}

// New numbers in the order the loops meet their nodes; the tables of d
// sized and the coordinates set (the later of two points of one number
// wins). renum: the new number of each input number, 0 for none;
// loop_of[n]: the first loop of node n; line_of[n]: the line of its point,
// 0 for none.
void renumber(DmMesh& d, Items& it, std::vector<int>& renum, std::vector<int>& loop_of,
              std::vector<long>& line_of, std::vector<DmUnplaced>& unplaced, Notes& notes)
{
    renum.assign(static_cast<std::size_t>(it.top) + 1, 0);
    std::vector<bool> placed(renum.size(), false);
    for (const Point& p : it.pts)
        placed[p.num] = true;
    int nob = 0;
    loop_of.assign(1, 0);
    for (int i = 0; i < it.nex; ++i)
        for (int& n : it.loops[i]) {
            if (renum[n] == 0) {
                renum[n] = ++nob;
                loop_of.push_back(i + 1);
                if (!placed[n])
                    unplaced.push_back({n, i + 1});
            }
            n = renum[n];
        }
    dm_alloc(d, std::max(nob, it.ntotal));
    d.point.assign(static_cast<std::size_t>(nob) + 1, 0);
    for (int n = 1; n <= it.top; ++n)
        if (renum[n] != 0)
            d.point[renum[n]] = n;
    line_of.assign(static_cast<std::size_t>(nob) + 1, 0);
    for (const Point& p : it.pts)
        if (const int n = renum[p.num]; n != 0) {
            // A second place for a number is likely a slip.
            if (line_of[n] != 0 && (d.x[n] != p.x || d.y[n] != p.y))
                notes.note_at(p.line, "point " + std::to_string(p.num),
                              number(p.x) + " " + number(p.y),
                              "given again (line " + std::to_string(line_of[n]) + " gave " +
                                  number(d.x[n]) + " " + number(d.y[n]) + ")",
                              "the later is taken");
            d.x[n] = p.x;
            d.y[n] = p.y;
            line_of[n] = p.line;
        }
    d.nob = nob;
}

// The larger side of the box around the placed boundary nodes (their
// coordinates as read), 0 when fewer than two are placed.
double placed_span(const DmMesh& d, const std::vector<long>& line_of)
{
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (int n = 1; n <= d.nob; ++n) {
        if (line_of[n] == 0)
            continue;
        x0 = any ? std::min(x0, d.x[n]) : d.x[n];
        x1 = any ? std::max(x1, d.x[n]) : d.x[n];
        y0 = any ? std::min(y0, d.y[n]) : d.y[n];
        y1 = any ? std::max(y1, d.y[n]) : d.y[n];
        any = true;
    }
    return std::max(x1 - x0, y1 - y0);
}

// A whole model below a tenth of a millimetre is most likely drawn in metres.
constexpr double tiny_span = 0.1;

// The Notes of legal values that are likely slips, after renumbering.
void slips(const DmMesh& d, Items& it, const std::vector<int>& renum,
           const std::vector<long>& line_of, Notes& notes)
{
    if (it.nex == 0)
        notes.note_at(it.count_line, "loop count", "0", "gives an empty mesh",
                      "no node and no element is written");
    for (const Point& p : it.pts)
        if (it.nex > 0 && renum[p.num] == 0)
            notes.note_at(p.line, "point number", std::to_string(p.num), "in no loop",
                          "the point is not meshed");
    if (const double span = placed_span(d, line_of); span > 0 && span < tiny_span)
        notes.note_at(0, "span of the boundary points", number(span), "below 0.1",
                      "the mesh file is in millimetres, so a drawing in metres comes out 1000 "
                      "times too small");
    if (it.ntotal > 0 && it.ntotal < d.nob)
        notes.note_at(it.count_line, "node total", std::to_string(it.ntotal),
                      "below the " + std::to_string(d.nob) + " boundary nodes",
                      "no interior node is added");
    for (std::size_t i = 0; i < it.sf.size(); ++i)
        if (it.sf[i] <= 0) {
            notes.note_at(it.sf_line[i], "size factor of loop " + std::to_string(i + 1),
                          number(it.sf[i]), t_why_not_above(0), "it counts as 1.0");
            it.sf[i] = 1.0;
        }
}

} // namespace

DmRead dm_input(DmMesh& d, FILE* in, const std::string& name, std::string& message,
                std::vector<DmUnplaced>& unplaced, std::vector<std::string>& notes)
{
    Reader r(in, name, message);
    Notes note(notes, name);
    Items it;
    if (!read_counts(r, d, it) || !read_loops(r, note, it, message) ||
        !read_points(r, note, it) || !read_factors(r, note, it))
        return DmRead::failed;
    echo_input(d.log, it);
    std::vector<int> renum, loop_of;
    std::vector<long> line_of;
    renumber(d, it, renum, loop_of, line_of, unplaced, note);
    d.nex = it.nex;
    d.ntotal = it.ntotal;
    d.loops = std::move(it.loops);
    if (message = dm_check_places(d, name, loop_of, line_of); !message.empty())
        return DmRead::failed;
    slips(d, it, renum, line_of, note);
    d.sf = std::move(it.sf);
    echo_inner(d.log, d, it);
    return DmRead::ok;
}
