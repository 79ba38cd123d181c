/*
 * Builds small drawings, writes them as delmesh input text, runs the program on them and checks
 * what it leaves behind. An Input goes out through text(); the mesh text comes back through
 * read_mesh() as a Mesh, which expect_valid() and expect_locally_delaunay() test geometrically.
 * Node and element numbers are 1-based in the text, so lookups in the node vector subtract one.
 * The checks report through gtest: an EXPECT goes on after a failure, while an ASSERT leaves only
 * the helper it stands in, and the calling test continues.
 */
#include "dm_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>
#include <sstream>

#include "dm_mesh.hpp"

namespace dm_test {

std::string Input::text() const
{
    std::ostringstream s;
    // Seventeen significant digits let a double be read back as the same value.
    s.precision(17);
    s << title << "\n" << loops.size() << " " << ntotal << "\n";
    if (!loops.empty()) {
        for (const auto& l : loops)
            s << l.size() << " ";
        s << "\n";
    }
    for (const auto& l : loops) {
        for (int n : l)
            s << n << ",";
        s << "\n";
    }
    s << points.size() << "\n";
    for (const auto& [n, p] : points)
        s << n << " " << p.x << " " << p.y << "\n";
    // Loops beyond the end of sf get the factor 1, so a fixture may leave sf short or empty.
    for (std::size_t i = 0; i < loops.size(); ++i)
        s << (i < sf.size() ? sf[i] : 1.0) << " ";
    s << "\n";
    return s.str();
}

// Splits at commas. A comma at the end of the line adds no empty field: "a,b," gives two fields,
// and an empty line gives none.
static std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string item;
    while (std::getline(ss, item, ','))
        f.push_back(item);
    return f;
}

Mesh read_mesh(const std::string& text)
{
    Mesh m;
    std::stringstream ss(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(ss, line))
        lines.push_back(line);
    std::size_t i = 0;
    // Moves the shared index to the line after the key. It only goes forward, so the sections must
    // come in the order they are asked for. A missing key records a failure and leaves the index
    // past the end, where the loops below do not start.
    auto find = [&](const char* key) {
        while (i < lines.size() && lines[i] != key)
            ++i;
        EXPECT_LT(i, lines.size()) << key;
        ++i;
    };
    find("MSIZ");
    // Without this return, lines[i] below would be read past the end when MSIZ is missing or is
    // the last line.
    if (i >= lines.size())
        return m;
    auto counts = fields(lines[i]);
    EXPECT_EQ(counts.size(), 12u);
    m.nloop = std::stoi(counts.at(2));
    find("GRID");
    for (; i < lines.size() && lines[i] != "   -1"; ++i) {
        auto f = fields(lines[i]);
        EXPECT_EQ(f.size(), 4u) << lines[i];
        // Nodes are stored by position and elements refer to them by number, so the numbers must
        // run 1, 2, 3 without a gap.
        EXPECT_EQ(std::stoi(f[0]), static_cast<int>(m.node.size()) + 1);
        m.node.push_back({std::stod(f[1]), std::stod(f[2])});
    }
    find("CONC");
    for (; i < lines.size() && lines[i] != "   -1"; ++i) {
        auto f = fields(lines[i]);
        EXPECT_EQ(f.size(), 7u) << lines[i];
        EXPECT_EQ(std::stoi(f[1]), 203);
        m.region.push_back(std::stoi(f[2]));
        m.elm.push_back({std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])});
    }
    // The header's element and node counts can be compared only now that both sections have been
    // read.
    EXPECT_EQ(std::stoi(counts.at(0)), static_cast<int>(m.elm.size()));
    EXPECT_EQ(std::stoi(counts.at(1)), static_cast<int>(m.node.size()));
    return m;
}

// Half the cross product of two sides: positive when the nodes run counter-clockwise, negative
// when clockwise. (0, 0), (1, 0), (0, 1) gives 0.5. The node numbers must already be known to be
// in range.
double tri_area(const Mesh& m, const std::array<int, 3>& e)
{
    const Pt& a = m.node[e[0] - 1];
    const Pt& b = m.node[e[1] - 1];
    const Pt& c = m.node[e[2] - 1];
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Signed area of a closed polygon, positive when counter-clockwise; the modulo joins the last
// point to the first. The unit square from (0, 0) sums 0 + 1 + 1 + 0, giving 1. An empty loop
// gives 0.
double shoelace(const std::vector<Pt>& loop)
{
    double s = 0;
    for (std::size_t k = 0; k < loop.size(); ++k) {
        const Pt& a = loop[k];
        const Pt& b = loop[(k + 1) % loop.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// The loop index counts from 0, unlike the region numbers in a mesh. A point number the input
// lacks makes at() throw.
std::vector<Pt> loop_points(const Input& in, int loop)
{
    std::vector<Pt> p;
    for (int n : in.loops[loop])
        p.push_back(in.points.at(n));
    return p;
}

void expect_valid(const Input& in, const Mesh& m, double tol)
{
    int nn = static_cast<int>(m.node.size());
    std::set<std::pair<int, int>> edges;
    for (std::size_t e = 0; e < m.elm.size(); ++e) {
        // An ASSERT, because the area and segment checks below index the node vector with these
        // numbers.
        for (int n : m.elm[e])
            ASSERT_TRUE(n >= 1 && n <= nn) << "element " << e + 1;
        EXPECT_GT(tri_area(m, m.elm[e]), 0.0) << "element " << e + 1;
        for (int i = 0; i < 3; ++i) {
            // Edges are kept with their direction. Two counter-clockwise neighbours run along
            // their common edge in opposite ways: elements 1,2,3 and 1,3,4 give 3-1 and 1-3. The
            // same direction twice therefore means elements that overlap.
            std::pair<int, int> ed{m.elm[e][i], m.elm[e][(i + 1) % 3]};
            EXPECT_TRUE(edges.insert(ed).second) << "edge used twice " << ed.first << "-" << ed.second;
        }
    }
    for (std::size_t r = 0; r < in.loops.size(); ++r) {
        // The loop may be drawn clockwise, which makes its shoelace sum negative; elements must
        // have positive areas either way.
        double want = std::fabs(shoelace(loop_points(in, static_cast<int>(r))));
        double got = 0;
        for (std::size_t e = 0; e < m.elm.size(); ++e)
            if (m.region[e] == static_cast<int>(r) + 1)
                got += tri_area(m, m.elm[e]);
        // The tolerance is relative for areas above 1 and absolute below, so a tiny region does
        // not demand an impossible match.
        EXPECT_NEAR(got, want, tol * std::max(1.0, want)) << "region " << r + 1;
        // Each loop segment: the nodes on it, in order, joined by mesh edges.
        auto lp = loop_points(in, static_cast<int>(r));
        for (std::size_t k = 0; k < lp.size(); ++k) {
            Pt a = lp[k], b = lp[(k + 1) % lp.size()];
            double len = std::hypot(b.x - a.x, b.y - a.y);
            std::vector<std::pair<double, int>> on;
            for (int n = 1; n <= nn; ++n) {
                const Pt& p = m.node[n - 1];
                // cr is the distance of p from the line through a and b, t its place along the
                // segment, 0 at a and 1 at b. For a (0, 0), b (10, 0) and p (2.5, 0), cr is 0 and
                // t is 0.25.
                double cr = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
                double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (len * len);
                if (std::fabs(cr) < 1e-6 * len && t > -1e-6 && t < 1 + 1e-6)
                    on.push_back({t, n});
            }
            std::sort(on.begin(), on.end());
            // With no node found, front() and back() below would be undefined; with one, there is
            // no edge to look for.
            ASSERT_GE(on.size(), 2u) << "loop " << r + 1 << " segment " << k + 1;
            EXPECT_NEAR(on.front().first, 0.0, 1e-6);
            EXPECT_NEAR(on.back().first, 1.0, 1e-6);
            for (std::size_t s = 0; s + 1 < on.size(); ++s) {
                int u = on[s].second, w = on[s + 1].second;
                // Which direction exists depends on the side the element lies on, and the loop may
                // be drawn either way, so both are tried.
                EXPECT_TRUE(edges.count({u, w}) || edges.count({w, u}))
                    << "loop " << r + 1 << " segment " << k + 1 << " misses edge " << u << "-" << w;
            }
        }
    }
}

void expect_locally_delaunay(const Mesh& m)
{
    std::map<std::pair<int, int>, int> far;  // directed edge -> opposite node
    for (const auto& e : m.elm)
        for (int i = 0; i < 3; ++i)
            far[{e[i], e[(i + 1) % 3]}] = e[(i + 2) % 3];
    for (const auto& e : m.elm)
        for (int i = 0; i < 3; ++i) {
            // The neighbour across an edge holds it reversed; when no element does, the edge is on
            // the mesh's rim and has nothing to test.
            auto it = far.find({e[(i + 1) % 3], e[i]});
            if (it == far.end())
                continue;
            const Pt& a = m.node[e[0] - 1];
            const Pt& b = m.node[e[1] - 1];
            const Pt& c = m.node[e[2] - 1];
            const Pt& d = m.node[it->second - 1];
            double ax = a.x - d.x, ay = a.y - d.y, bx = b.x - d.x, by = b.y - d.y;
            double cx = c.x - d.x, cy = c.y - d.y;
            // In-circle determinant with d moved to the origin, positive when d is inside the
            // circle of the counter-clockwise a, b, c. For (0, 0), (1, 0), (0, 1), the point (1,
            // 1) on the circle gives 0 and (0.5, 0.5) gives 0.5.
            double det = (ax * ax + ay * ay) * (bx * cy - cx * by) -
                         (bx * bx + by * by) * (ax * cy - cx * ay) +
                         (cx * cx + cy * cy) * (ax * by - bx * ay);
            // Seven written digits: the tolerance scales with the fourth power of the size.
            double size = ax * ax + ay * ay + bx * bx + by * by + cx * cx + cy * cy;
            EXPECT_LE(det, 1e-6 * size * size) << "node " << it->second << " inside the circle of element "
                                 << e[0] << "," << e[1] << "," << e[2];
        }
}

Input square(double a, int per_side, int ntotal, bool clockwise)
{
    Input in;
    in.ntotal = ntotal;
    std::vector<int> loop;
    int n = 0;
    const double cx[] = {0, 1, 1, 0}, cy[] = {0, 0, 1, 1};
    // Each side leaves its end corner to the next side, so no corner is numbered twice. With a =
    // 10 and per_side = 2, point 2 is (5, 0) and point 3 the corner (10, 0).
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < per_side; ++k) {
            double t = static_cast<double>(k) / per_side;
            double x = cx[s] + (cx[(s + 1) % 4] - cx[s]) * t;
            double y = cy[s] + (cy[(s + 1) % 4] - cy[s]) * t;
            in.points[++n] = {a * x, a * y};
            loop.push_back(n);
        }
    // Only the order in the loop is reversed; the points keep their numbers and places.
    if (clockwise)
        std::reverse(loop.begin(), loop.end());
    in.loops.push_back(loop);
    in.sf = {1.0};
    return in;
}

Input l_shape(int ntotal, bool clockwise)
{
    Input in;
    in.ntotal = ntotal;
    const Pt c[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<int> loop;
    for (int k = 0; k < 6; ++k) {
        in.points[k + 1] = c[k];
        loop.push_back(k + 1);
    }
    if (clockwise)
        std::reverse(loop.begin(), loop.end());
    in.loops.push_back(loop);
    in.sf = {1.0};
    return in;
}

Input circle(int n, int ntotal)
{
    Input in;
    in.ntotal = ntotal;
    std::vector<int> loop;
    for (int k = 0; k < n; ++k) {
        // The negative angle makes the loop clockwise: with n = 4, point 2 lies at (0, -5).
        double t = -2 * M_PI * k / n;
        in.points[k + 1] = {5 * std::cos(t), 5 * std::sin(t)};
        loop.push_back(k + 1);
    }
    in.loops.push_back(loop);
    in.sf = {1.0};
    return in;
}

Input two_squares(int ntotal, double sf2)
{
    // 1-2-3 is the shared chain (x = 1); the left square runs clockwise,
    // the right one counter-clockwise.
    Input in;
    in.ntotal = ntotal;
    in.points = {{1, {1, 0}}, {2, {1, 0.5}}, {3, {1, 1}}, {4, {0, 1}}, {5, {0, 0}},
                 {6, {2, 0}}, {7, {2, 1}}};
    // Both loops list the midpoint 2, so neither has an edge passing over a point it lacks.
    in.loops = {{1, 5, 4, 3, 2}, {1, 6, 7, 3, 2}};
    in.sf = {1.0, sf2};
    return in;
}

Input ring_halves(int ntotal)
{
    // The square ring 0..4 with the hole 1..3, cut at y = 2 into two loops.
    Input in;
    in.ntotal = ntotal;
    in.points = {{1, {0, 2}}, {2, {1, 2}}, {3, {1, 3}}, {4, {3, 3}}, {5, {3, 2}}, {6, {4, 2}},
                 {7, {4, 4}}, {8, {0, 4}}, {9, {0, 0}}, {10, {4, 0}}, {11, {3, 1}}, {12, {1, 1}}};
    // The halves share the cut edges 1-2 and 5-6, and each has area 6. Neither loop has a hole,
    // though together they surround one.
    in.loops = {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 9, 10, 6, 5, 11, 12, 2}};
    in.sf = {1.0, 1.0};
    return in;
}

// Makes n! times 2^n calls, 48 for three loops. Points and size factors are copied unchanged, so a
// factor belongs to the place in the drawing and does not move with its loop.
void every_order(const Input& in,
                 const std::function<void(const Input& drawn, const std::vector<int>& at)>& f)
{
    const std::size_t n = in.loops.size();
    std::vector<std::size_t> order(n);
    // next_permutation visits every order only when it starts from the sorted one.
    std::iota(order.begin(), order.end(), 0);
    do {
        for (unsigned flips = 0; flips < (1u << n); ++flips) {
            Input drawn = in;
            std::vector<int> at(n);
            std::string trace = "order ";
            for (std::size_t k = 0; k < n; ++k) {
                drawn.loops[k] = in.loops[order[k]];
                if (flips & (1u << k))
                    std::reverse(drawn.loops[k].begin(), drawn.loops[k].end());
                // The inverse of order, counted from 1: order 2, 0, 1 gives at[2] = 1, at[0] = 2
                // and at[1] = 3.
                at[order[k]] = static_cast<int>(k) + 1;
                trace += std::to_string(order[k]);
            }
            SCOPED_TRACE(trace + ", flips " + std::to_string(flips));
            f(drawn, at);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

} // namespace dm_test

#include "work_folder.hpp"

namespace dm_test {

int run_timed(selka_test::WorkFolder& wf, int seconds)
{
    std::string program = (selka_test::bin_dir() / "delmesh").string();
    // timeout hands on delmesh's own exit status unless the limit is reached.
    return wf.run("/usr/bin/timeout", {std::to_string(seconds), program, "dm.log", "in.txt", "mesh.txt", "val.txt"});
}

Input parse_input(const std::string& text)
{
    std::istringstream s(text);
    Input in;
    std::getline(s, in.title);
    std::size_t nex = 0;
    s >> nex >> in.ntotal;
    // The sizes of all loops come before the first point number, so the loops are sized first and
    // filled in a second pass.
    in.loops.resize(nex);
    for (auto& l : in.loops) {
        std::size_t n = 0;
        s >> n;
        l.resize(n);
    }
    for (auto& l : in.loops)
        for (int& n : l)
            s >> n;
    int npt = 0;
    s >> npt;
    for (int k = 0; k < npt; ++k) {
        int n = 0;
        Pt p{};
        s >> n >> p.x >> p.y;
        in.points[n] = p;
    }
    in.sf.resize(nex);
    for (double& f : in.sf)
        s >> f;
    // A failed read leaves the stream failed, so this one check covers every number before it.
    EXPECT_FALSE(s.fail()) << in.title;
    return in;
}

void expect_stop(const Input& in, const std::string& lines)
{
    selka_test::WorkFolder wf;
    wf.write("in.txt", in.text());
    ASSERT_EQ(run_timed(wf), 1);
    const std::string log = wf.read("dm.log");
    EXPECT_TRUE(log.ends_with(lines)) << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    EXPECT_TRUE(wf.stdout_text().ends_with(lines));
    // Standard error: the same on one line, then the log's name.
    std::string one = lines;
    // The space that begins each stop line is what keeps them apart once joined: " ***a***\n
    // ***b***\n" becomes " ***a*** ***b***".
    std::erase(one, '\n');
    EXPECT_EQ(wf.stderr_text(), "delmesh:" + one + " (log dm.log)\n");
    EXPECT_FALSE(wf.exists("mesh.txt"));
    EXPECT_FALSE(wf.exists("val.txt"));
}

void expect_stage(const std::function<void()>& stage, const char* first, const char* second,
                  const char* cause)
{
    try {
        stage();
        EXPECT_EQ(second, nullptr);
    } catch (const DmStop& stop) {
        // Ends the check on an unexpected stop, before the null second is compared with the stop's
        // text; the message shows what stopped the stage. Exceptions of other types pass through
        // to the caller.
        ASSERT_NE(second, nullptr) << stop.second << stop.cause;
        EXPECT_EQ(stop.first, first);
        EXPECT_EQ(stop.second, second);
        EXPECT_EQ(stop.cause, cause);
    }
}

} // namespace dm_test
