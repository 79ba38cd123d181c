// A stop of the boundary stage that the drawing explains keeps its two
// lines, and a third names the cause: a point on a shared edge that only
// one loop lists (a T-junction), a loop inside another, a loop that
// crosses itself. The README's region around others meshes piece by piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "dm_fixture.hpp"
#include "readme_block.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

namespace {

std::string cause(int point, int loop, const char* edge, int other)
{
    return " ***point " + std::to_string(point) + " of loop " + std::to_string(loop) +
           " lies on the edge " + edge + " of loop " + std::to_string(other) +
           ", which lacks it: a point on a shared edge must be in both loops***\n";
}

std::string inside(int inner, int outer)
{
    return " ***loop " + std::to_string(inner) + " lies inside loop " + std::to_string(outer) +
           ": every loop is a region without holes, so draw the region around others as "
           "pieces that share their cut edges***\n";
}

std::string crossing(int loop, const char* edge, const char* other)
{
    return " ***loop " + std::to_string(loop) + " crosses itself: its edge " + edge +
           " crosses its edge " + other + "; list its points in their order around the region***\n";
}

std::string stop(const char* routine, const char* fault)
{
    return std::string(" ***error in subroutine ") + routine + "***\n ***" + fault + "***\n";
}

// The two squares sharing the chain 1-2-3, with the loops given.
Input squares(std::vector<std::vector<int>> loops)
{
    Input in = two_squares(20, 1.0);
    in.loops = std::move(loops);
    return in;
}

// A rectangle as the next loop of `in`, its corners numbered from `first`,
// counter-clockwise unless `clockwise`.
void add_rect(Input& in, int first, double x0, double y0, double x1, double y1, bool clockwise)
{
    const Pt corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<int> loop;
    for (int k = 0; k < 4; ++k) {
        in.points[first + k] = corners[k];
        loop.push_back(first + k);
    }
    if (clockwise)
        std::reverse(loop.begin(), loop.end());
    in.loops.push_back(loop);
    in.sf.push_back(1.0);
}

// The first model a user draws: a core and two coils in an air box, the box
// listed last or first.
Input core_and_coils(bool box_first, bool clockwise)
{
    Input in;
    in.ntotal = 200;
    if (box_first)
        add_rect(in, 13, 0, 0, 100, 60, clockwise);
    add_rect(in, 1, 40, 10, 60, 50, clockwise);
    add_rect(in, 5, 20, 20, 35, 40, clockwise);
    add_rect(in, 9, 65, 20, 80, 40, clockwise);
    if (!box_first)
        add_rect(in, 13, 0, 0, 100, 60, clockwise);
    return in;
}

// A square of 4 around a square of 2, the inner one listed first; with
// `side_nodes` the outer one has three nodes more on each side.
Input square_in_square(bool side_nodes)
{
    Input in;
    in.ntotal = 60;
    add_rect(in, 1, 1, 1, 3, 3, false);
    if (!side_nodes) {
        add_rect(in, 5, 0, 0, 4, 4, false);
        return in;
    }
    std::vector<int> loop;
    for (int k = 0; k < 16; ++k) {
        const double t = (k % 4) * 1.0;
        const Pt p = k < 4 ? Pt{t, 0} : k < 8 ? Pt{4, t} : k < 12 ? Pt{4 - t, 4} : Pt{0, 4 - t};
        in.points[5 + k] = p;
        loop.push_back(5 + k);
    }
    in.loops.push_back(loop);
    in.sf.push_back(1.0);
    return in;
}

// The squares (0, 0)-(2, 2) (points 1 to 4) and (1, 1)-(3, 3) (points 5
// to 8), which overlap; the second listed first when `swapped`.
Input overlapping(bool swapped)
{
    Input in;
    in.ntotal = 60;
    add_rect(in, 1, 0, 0, 2, 2, false);
    add_rect(in, 5, 1, 1, 3, 3, false);
    if (swapped)
        std::swap(in.loops[0], in.loops[1]);
    return in;
}

std::string overlap(int a, int b, const char* edge_b, const char* edge_a)
{
    return " ***loops " + std::to_string(a) + " and " + std::to_string(b) +
           " overlap: the edge " + edge_b + " of loop " + std::to_string(b) +
           " crosses the edge " + edge_a + " of loop " + std::to_string(a) +
           "; regions may share points and edges but not overlap, so draw their common part "
           "as a region of its own***\n";
}

// One loop over the given points, in their order.
Input one_loop(std::vector<Pt> pts)
{
    Input in;
    in.ntotal = 20;
    std::vector<int> loop;
    for (std::size_t k = 0; k < pts.size(); ++k) {
        in.points[static_cast<int>(k) + 1] = pts[k];
        loop.push_back(static_cast<int>(k) + 1);
    }
    in.loops = {loop};
    in.sf = {1.0};
    return in;
}

} // namespace

TEST(DelmeshCause, StopKeepsItsLinesAndNamesTheCause)
{
    // A 20 x 10 rectangle under a 20 x 15 one; point 7 on their shared edge
    // 4-3 is in the upper loop only.
    Input rects;
    rects.points = {{1, {0, 0}},  {2, {20, 0}}, {3, {20, 10}}, {4, {0, 10}},
                    {5, {20, 25}}, {6, {0, 25}}, {7, {5, 10}}};
    rects.loops = {{4, 7, 3, 5, 6}, {1, 2, 3, 4}};
    rects.sf = {1, 1};
    // A square of 1 inside a square of 4 listed before it.
    Input nested = square(4, 1, 0, true);
    for (auto& [n, p] : square(1, 1, 0, true).points)
        nested.points[n + 10] = {p.x + 1, p.y + 1};
    nested.loops.push_back({11, 12, 13, 14});
    nested.sf = {1, 1};
    Input bow_tie = square(1, 1, 20, false);
    bow_tie.loops = {{1, 3, 2, 4}};

    const struct {
        const char* what;
        Input in;
        std::string stop;    // the stop's two lines
        std::string cause;   // the line after them; empty: none
    } rows[] = {
        // Found before any loop is inserted; the edge as the loop lists it.
        {"the first loop has the point, the second lacks it", squares({{1, 5, 4, 3, 2}, {1, 6, 7, 3}}),
         stop("rough", "point on an edge that lacks it"), cause(2, 1, "3-1", 2)},
        {"the second loop has the point, the first lacks it", squares({{1, 5, 4, 3}, {1, 6, 7, 3, 2}}),
         stop("rough", "point on an edge that lacks it"), cause(2, 2, "3-1", 1)},
        {"the upper loop has the point, the lower drawn after it lacks it", rects,
         stop("rough", "point on an edge that lacks it"), cause(7, 1, "3-4", 2)},
        {"a square inside a square listed before it", nested,
         stop("delaun", "new point exists outside"), inside(2, 1)},
        {"a square inside a square listed after it", square_in_square(false),
         stop("rough", "loop marks no element"), inside(1, 2)},
        {"a square inside a square with side nodes listed after it", square_in_square(true),
         stop("rough", "marked elements do not fill the loop"), inside(1, 2)},
        // The box's edges are inserted (they cross no earlier region); the
        // elements between its nodes are no region's.
        {"a core and coils in an air box listed last", core_and_coils(false, false),
         stop("rough", "loop marks no element"), inside(1, 4)},
        {"the same drawn clockwise", core_and_coils(false, true),
         stop("rough", "loop marks no element"), inside(1, 4)},
        {"the box listed first", core_and_coils(true, false),
         stop("delaun", "new point exists outside"), inside(2, 1)},
        {"the box listed first, clockwise", core_and_coils(true, true),
         stop("delaun", "new point exists outside"), inside(2, 1)},
        // Loops are made clockwise before they are inserted: the edges run
        // backwards.
        {"two squares that overlap", overlapping(false),
         stop("delaun", "new point exists outside"), overlap(1, 2, "5-8", "4-3")},
        {"the same listed the other way", overlapping(true),
         stop("delaun", "new point exists outside"), overlap(1, 2, "4-3", "5-8")},
        {"a square typed as a bow-tie", bow_tie, stop("rough", "loop encloses no area"),
         crossing(1, "1-3", "2-4")},
        {"an uneven bow-tie", one_loop({{0, 0}, {3, 2}, {3, 0}, {0, 1}}),
         stop("rough", "loop crosses itself"), crossing(1, "1-2", "3-4")},
        {"a pentagon with two points swapped", one_loop({{0, 0}, {4, 0}, {0, 3}, {4, 3}, {2, 5}}),
         stop("rough", "loop crosses itself"), crossing(1, "2-3", "5-1")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        expect_stop(r.in, r.stop + r.cause);
    }
}

// The README's core in an air box of 4 x 4, the air in two pieces: each
// region has its area, and together they fill the box.
TEST(DelmeshCause, ReadmeRegionAroundOthersMeshesPieceByPiece)
{
    const std::string text =
        selka_test::readme_block("preproc/delmesh/README.md", "delmesh input: a core in an air box");
    ASSERT_FALSE(text.empty()) << "preproc/delmesh/README.md has no example block";
    WorkFolder wf;
    wf.write("in.txt", text);
    ASSERT_EQ(run_timed(wf), 0) << wf.read("dm.log");
    const Input in = parse_input(text);
    const Mesh m = read_mesh(wf.read("mesh.txt"));
    expect_valid(in, m, 1e-9);
    std::map<int, double> area;
    double total = 0;
    for (std::size_t e = 0; e < m.elm.size(); ++e) {
        area[m.region[e]] += tri_area(m, m.elm[e]);
        total += tri_area(m, m.elm[e]);
    }
    ASSERT_EQ(area.size(), 3u);
    const double want[] = {4.0, 6.0, 6.0};
    for (int r = 1; r <= 3; ++r)
        EXPECT_NEAR(area[r], want[r - 1], 1e-12) << "region " << r;
    EXPECT_NEAR(total, 16.0, 1e-12);
    EXPECT_EQ(m.nloop, 3);
}
