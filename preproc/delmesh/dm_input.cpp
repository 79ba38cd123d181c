#include "dm_input.hpp"

#include "freelist.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <utility>

namespace {

std::string ints(const std::vector<int>& v)
{
    std::string s;
    for (int n : v)
        s += " " + std::to_string(n);
    return s;
}

std::string reals(double a, double b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, " %.9g %.9g", a, b);
    return buf;
}

std::string limit_error(const std::string& name, long line, const std::string& what)
{
    return name + ", line " + std::to_string(line) + ": " + what;
}

// An integer field and its domain lo..hi, said "outside lo to hi", or, for
// a count whose limit is the only bound, "negative" and "above the limit".
struct IntField {
    const char* what;
    int lo, hi;
    bool limit;
};
constexpr IntField loop_count{"loop count", 0, dm_max_loops, false};
constexpr IntField node_total{"node total", 0, dm_max_nodes, true};
constexpr IntField loop_length{"loop length", 1, dm_max_nodes, false};
constexpr IntField node_number{"node number", 1, dm_max_nodes, false};
constexpr IntField point_count{"point count", 0, INT_MAX, true};
constexpr IntField point_number{"point number", 1, dm_max_nodes, false};

// Whether v lies in the field's domain; `message` says why not, naming the
// file and the line of the value just read.
bool in_domain(const FreeList& fl, const IntField& f, int v, const std::string& name,
               std::string& message)
{
    if (v >= f.lo && v <= f.hi)
        return true;
    std::string why = std::string("the ") + f.what + " " + std::to_string(v);
    if (!f.limit)
        why += " is outside " + std::to_string(f.lo) + " to " + std::to_string(f.hi);
    else if (v < f.lo)
        why += " is negative";
    else
        why += " is above the limit " + std::to_string(f.hi);
    message = limit_error(name, fl.line(), why);
    return false;
}

// Reads the next integer of the item into v and checks its domain.
bool int_field(FreeList& fl, const IntField& f, int& v, const std::string& name,
               std::string& message)
{
    if (fl.int_value(v) != FreeList::Status::ok) {
        message = fl.error();
        return false;
    }
    return in_domain(fl, f, v, name, message);
}

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string place(double x, double y)
{
    return "(" + number(x) + ", " + number(y) + ")";
}

// The first two placed boundary nodes (in the renumbered order) that lie at
// one place, as read or as the mesh text's seven digits write them; an
// empty message when none. loop_of[n]: the first loop (from 1) of node n;
// line_of[n]: the input line of its coordinates, 0 for an unplaced node.
std::string one_place(const DmMesh& d, const std::string& name, const std::vector<int>& loop_of,
                      const std::vector<long>& line_of)
{
    std::map<std::pair<double, double>, int> seen;
    for (int n = 1; n <= d.nob; ++n) {
        // An unplaced node has its own warning.
        if (line_of[n] == 0)
            continue;
        const auto [it, fresh] = seen.emplace(std::pair{dm_written(d.x[n]), dm_written(d.y[n])}, n);
        if (fresh)
            continue;
        const int m = it->second;
        const int pm = d.point[m], pn = d.point[n];
        std::string who = loop_of[m] == loop_of[n]
                              ? "points " + std::to_string(std::min(pm, pn)) + " and " +
                                    std::to_string(std::max(pm, pn)) + " of loop " +
                                    std::to_string(loop_of[n])
                              : "point " + std::to_string(pm) + " of loop " +
                                    std::to_string(loop_of[m]) + " and point " +
                                    std::to_string(pn) + " of loop " + std::to_string(loop_of[n]);
        std::string why;
        if (d.x[m] == d.x[n] && d.y[m] == d.y[n])
            why = who + " lie at one place " + place(d.x[n], d.y[n]) +
                  (loop_of[m] == loop_of[n]
                       ? ": a place is one point, listed once in its loop (the last point "
                         "joins the first without a repeat)"
                       : ": a place is one point, and the loops that meet there list its "
                         "number");
        else
            why = who + " lie at " + place(d.x[m], d.y[m]) + " and " + place(d.x[n], d.y[n]) +
                  ", one place in the seven digits of the mesh text: move the model nearer "
                  "the origin or the points apart";
        return limit_error(name, std::max(line_of[m], line_of[n]), why);
    }
    return {};
}

// A node number standing twice in loop `loop` (a typo such as "1 4 4 2"
// for "1 4 3 2"): meshed, the loop would lose a point and the region part of
// its area. Only the first number may come again, as the last entry that
// closes the loop. lines: the input line of each entry.
std::string twice_in_loop(const std::vector<int>& w, const std::vector<long>& lines, int loop,
                          const std::string& name)
{
    std::size_t m = w.size();
    if (m > 1 && w[m - 1] == w[0])
        --m;
    std::map<int, std::size_t> first;
    for (std::size_t k = 0; k < m; ++k) {
        const auto [it, fresh] = first.emplace(w[k], k);
        if (fresh)
            continue;
        return limit_error(name, lines[k],
                           "the node number " + std::to_string(w[k]) + " stands twice in loop " +
                               std::to_string(loop) + " (its entries " +
                               std::to_string(it->second + 1) + " and " + std::to_string(k + 1) +
                               "): a loop lists each of its points once, only its first may "
                               "close it again as its last entry");
    }
    return {};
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

} // namespace

DmRead dm_input(DmMesh& d, FILE* in, const std::string& name, std::string& message,
                std::vector<DmUnplaced>& unplaced, std::vector<std::string>& notes)
{
    FreeList fl(in, name);
    auto failed = [&]() {
        message = fl.error();
        return DmRead::failed;
    };
    std::string title;
    if (!fl.whole_line(title))
        return failed();
    d.title = title.substr(0, 80);
    d.title.resize(80, ' ');
    int nex = 0, ntotal = 0;
    if (!fl.begin_item() || fl.int_value(nex) != FreeList::Status::ok ||
        fl.int_value(ntotal) != FreeList::Status::ok)
        return failed();
    fl.end_item();
    std::fprintf(d.log, "nex,ntotal =  %d %d\n", nex, ntotal);
    const long count_line = fl.line();
    // Values after an item's last on its line are dropped by the free-list
    // form, but there they are most likely a count typed too small.
    auto rest_ignored = [&](const std::string& item) {
        if (fl.value_on_line())
            notes.push_back("  Note. " + name + ", line " + std::to_string(fl.line()) +
                            ": the values after " + item +
                            " on the line are ignored (is a count too small?).");
    };
    if (!in_domain(fl, loop_count, nex, name, message) ||
        !in_domain(fl, node_total, ntotal, name, message))
        return DmRead::failed;
    std::vector<int> ibno(static_cast<std::size_t>(nex));
    if (nex > 0) {
        fl.begin_item();
        for (int& n : ibno)
            if (!int_field(fl, loop_length, n, name, message))
                return DmRead::failed;
        rest_ignored("the " + std::to_string(nex) + " loop lengths");
        fl.end_item();
    }
    std::vector<std::vector<int>> jbno(static_cast<std::size_t>(nex));
    std::vector<long> entry_line;
    for (int i = 0; i < nex; ++i) {
        fl.begin_item();
        jbno[i].resize(static_cast<std::size_t>(ibno[i]));
        entry_line.clear();
        for (int& n : jbno[i]) {
            if (!int_field(fl, node_number, n, name, message))
                return DmRead::failed;
            entry_line.push_back(fl.line());
        }
        if (message = twice_in_loop(jbno[i], entry_line, i + 1, name); !message.empty())
            return DmRead::failed;
        rest_ignored("the " + std::to_string(ibno[i]) + " nodes of loop " + std::to_string(i + 1));
        fl.end_item();
    }
    int npt = 0;
    if (!fl.begin_item())
        return failed();
    if (!int_field(fl, point_count, npt, name, message))
        return DmRead::failed;
    fl.end_item();
    struct Point {
        int num;
        double x, y;
        long line;
    };
    std::vector<Point> pts;
    if (npt > 0)
        fl.begin_item();
    for (int k = 0; k < npt; ++k) {
        Point p{};
        if (!int_field(fl, point_number, p.num, name, message))
            return DmRead::failed;
        if (fl.real_value(p.x) != FreeList::Status::ok || fl.real_value(p.y) != FreeList::Status::ok)
            return failed();
        p.line = fl.line();
        pts.push_back(p);
    }
    if (npt > 0)
        rest_ignored("the " + std::to_string(npt) + " points");
    fl.end_item();
    std::vector<double> sf(static_cast<std::size_t>(nex));
    // With no loop the (empty) size line may be missing.
    if (!fl.begin_item() && nex > 0)
        return failed();
    std::vector<long> sf_line(sf.size());
    for (std::size_t i = 0; i < sf.size(); ++i) {
        if (fl.real_value(sf[i]) != FreeList::Status::ok)
            return failed();
        sf_line[i] = fl.line();
    }
    if (nex > 0)
        rest_ignored("the " + std::to_string(nex) + " size factors");
    fl.end_item();
    // Nothing follows the size factors: a line there is a point or a loop
    // that a count left out.
    for (std::string rest; fl.whole_line(rest);)
        if (rest.find_first_not_of(" \t\r,") != std::string::npos) {
            notes.push_back("  Note. " + name + ", line " + std::to_string(fl.line()) +
                            ": the lines from here on follow the size factors and are not read "
                            "(is a count too small?).");
            break;
        }

    std::fprintf(d.log, "== input data\n");
    std::fprintf(d.log, "nex,nin,ntotal =  %d 0 %d\n", nex, ntotal);
    std::fprintf(d.log, "ibex = %s\n", ints(ibno).c_str());
    std::fprintf(d.log, "ibin = \n");
    for (int i = 0; i < nex; ++i)
        std::fprintf(d.log, "jbno = %d )%s\n", i + 1, ints(jbno[i]).c_str());
    std::fprintf(d.log, "nob,nib =  %d 0\n", npt);
    for (const Point& p : pts)
        std::fprintf(d.log, "i,ppx,ppy =  %d%s\n", p.num, reals(p.x, p.y).c_str());

    // New numbers in the order the loops meet their nodes.
    std::vector<int> renum(dm_max_nodes + 1, 0);
    std::vector<bool> placed(dm_max_nodes + 1, false);
    for (const Point& p : pts)
        placed[p.num] = true;
    int nob = 0;
    std::vector<int> loop_of(1, 0);
    for (int i = 0; i < nex; ++i)
        for (int& n : jbno[i]) {
            if (renum[n] == 0) {
                renum[n] = ++nob;
                loop_of.push_back(i + 1);
                if (!placed[n])
                    unplaced.push_back({n, i + 1});
            }
            n = renum[n];
        }
    int cap = std::max(nob, ntotal);
    dm_alloc(d, cap);
    d.point.assign(static_cast<std::size_t>(nob) + 1, 0);
    for (int n = 1; n <= dm_max_nodes; ++n)
        if (renum[n] != 0)
            d.point[renum[n]] = n;
    // The later of two points of one number wins; a second place for it is
    // likely a slip.
    std::vector<long> line_of(static_cast<std::size_t>(nob) + 1, 0);
    for (const Point& p : pts)
        if (const int n = renum[p.num]; n != 0) {
            if (line_of[n] != 0 && (d.x[n] != p.x || d.y[n] != p.y))
                notes.push_back("  Note. point " + std::to_string(p.num) + " is given twice in " +
                                name + ", lines " + std::to_string(line_of[n]) + " and " +
                                std::to_string(p.line) + ": the later " + place(p.x, p.y) +
                                " is taken.");
            d.x[n] = p.x;
            d.y[n] = p.y;
            line_of[n] = p.line;
        }
    d.nob = nob;
    if (message = one_place(d, name, loop_of, line_of); !message.empty())
        return DmRead::failed;
    if (nex == 0)
        notes.push_back("  Note. the loop count 0 at " + name + ", line " +
                        std::to_string(count_line) +
                        " gives an empty mesh: no node and no element is written.");
    for (const Point& p : pts)
        if (nex > 0 && renum[p.num] == 0)
            notes.push_back("  Note. point " + std::to_string(p.num) + " at " + name + ", line " +
                            std::to_string(p.line) + " is in no loop: it is not meshed.");
    if (const double span = placed_span(d, line_of); span > 0 && span < tiny_span)
        notes.push_back("  Note. the boundary points of " + name + " span only " + number(span) +
                        ": the mesh file is in millimetres, so a drawing in metres comes out "
                        "1000 times too small.");
    if (ntotal > 0 && ntotal < nob)
        notes.push_back("  Note. the node total " + std::to_string(ntotal) + " at " + name +
                        ", line " + std::to_string(count_line) + " is below the " +
                        std::to_string(nob) + " boundary nodes: no interior node is added.");
    for (std::size_t i = 0; i < sf.size(); ++i) {
        if (sf[i] <= 0)
            notes.push_back("  Note. the size factor " + number(sf[i]) + " of loop " +
                            std::to_string(i + 1) + " at " + name + ", line " +
                            std::to_string(sf_line[i]) + (sf[i] < 0 ? " is negative" : " is 0") +
                            ": it counts as 1.0.");
        if (sf[i] <= 0)
            sf[i] = 1.0;
    }
    d.nex = nex;
    d.ntotal = ntotal;
    d.nob = nob;
    d.loops = std::move(jbno);
    d.sf = std::move(sf);

    std::fprintf(d.log, "== inner data\n");
    std::fprintf(d.log, "nex,nin,ntotal =  %d 0 %d\n", nex, ntotal);
    std::fprintf(d.log, "ibex = %s\n", ints(ibno).c_str());
    std::fprintf(d.log, "ibin = \n");
    for (int i = 0; i < nex; ++i)
        std::fprintf(d.log, "ibno = %d )%s\n", i + 1, ints(d.loops[i]).c_str());
    std::fprintf(d.log, "nob,nib =  %d 0\n", nob);
    for (int i = 1; i <= nob; ++i)
        std::fprintf(d.log, "i,px,py =  %d%s\n", i, reals(d.x[i], d.y[i]).c_str());
    return DmRead::ok;
}
