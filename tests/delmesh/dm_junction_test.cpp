// Drawings the meshing cannot join are refused in every order they come in:
// a point on another loop's edge that lacks it (a T-junction), a loop that
// folds back on its next edge (a spike), a loop with a point on one of its
// own edges (a pinch), points closer than the meshing tells apart; and no
// mesh is written with two nodes at one place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>

#include "dm_fixture.hpp"
#include "dm_mesh.hpp"
#include "mt_fields.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

namespace {

// A box of 20 x 10 (loop `4 6 10 7`) over two squares of 10 x 10 (`1 2 3
// 4` and `2 5 6 3`): their shared corner 3 lies on the box's bottom edge
// 4-6, which lacks it. The box as `4 3 6 10 7` is the mended drawing.
const std::map<int, Pt> box_points = {{1, {0, 0}},  {2, {10, 0}},  {3, {10, 10}}, {4, {0, 10}},
                                      {5, {20, 0}}, {6, {20, 10}}, {7, {0, 20}},  {10, {20, 20}}};
const std::vector<int> box = {4, 6, 10, 7};
const std::vector<int> left_square = {1, 2, 3, 4};
const std::vector<int> right_square = {2, 5, 6, 3};

Input box_over_squares(std::vector<std::vector<int>> loops)
{
    Input in;
    in.ntotal = 600;
    in.points = box_points;
    in.loops = std::move(loops);
    in.sf.assign(in.loops.size(), 1.0);
    return in;
}

std::string replaced_edge(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string rough_stop(const char* fault, const std::string& cause)
{
    return std::string(" ***error in subroutine rough***\n ***") + fault + "***\n" + cause + "\n";
}

} // namespace

// Drawn with the box first the regions were meshed unjoined along the
// squares' top, with exit 0 (600 nodes at 585 places); in 32 of the 48
// orders and directions the insertion stopped. Every one is refused alike
// before any loop is inserted, naming the point and the edge as drawn.
TEST(DelmeshJunction, TJunctionRefusedInEveryOrderAndDirection)
{
    int rows = 0;
    every_order(box_over_squares({box, left_square, right_square}),
                [&](const Input& drawn, const std::vector<int>& at) {
        // Point 3 is named with the square drawn first; both list it.
        const std::string square = std::to_string(std::min(at[1], at[2]));
        const char* edge = drawn.loops[at[0] - 1] == box ? "4-6" : "6-4";
        expect_stop(drawn, rough_stop("point on an edge that lacks it",
                                      " ***point 3 of loop " + square + " lies on the edge " + edge +
                                          " of loop " + std::to_string(at[0]) +
                                          ", which lacks it: a point on a shared edge must be in "
                                          "both loops***"));
        ++rows;
    });
    EXPECT_EQ(rows, 48);

    // The mended drawing meshes, its regions joined: every loop edge is
    // made of mesh edges and each region has its area.
    const Input mended = box_over_squares({{4, 3, 6, 10, 7}, left_square, right_square});
    WorkFolder wf;
    wf.write("in.txt", mended.text());
    ASSERT_EQ(run_timed(wf), 0) << wf.read("dm.log");
    const Mesh m = read_mesh(wf.read("mesh.txt"));
    EXPECT_EQ(m.node.size(), 600u);
    expect_valid(mended, m, 1e-9);
}

TEST(DelmeshJunction, SpikeRefused)
{
    Input inward = square(10, 1, 40, false);   // 1 (0, 0), 2 (10, 0), 3 (10, 10), 4 (0, 10)
    inward.points[5] = {5, 5};
    inward.points[6] = {7.5, 7.5};
    inward.loops = {{1, 2, 3, 5, 6, 4}};
    Input outward = square(10, 1, 40, false);
    outward.points[5] = {15, 0};
    outward.loops = {{1, 5, 2, 3, 4}};
    const struct {
        const char* what;
        Input in;
        const char* cause;
    } rows[] = {
        // Meshed with exit 0 before, with two nodes at one place.
        {"a spike into the region from a corner", inward,
         " ***loop 1 folds back at point 5: its edge 5-6 runs back along its edge 3-5, a spike of "
         "no area that no element fills; take point 5 out of the loop***"},
        {"a spike out of a side", outward,
         " ***loop 1 folds back at point 5: its edge 5-2 runs back along its edge 1-5, a spike of "
         "no area that no element fills; take point 5 out of the loop***"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        expect_stop(r.in, rough_stop("loop folds back on itself", r.cause));
    }
    // A loop node typed without its point lies at the origin, on the line
    // of its neighbours (10, 10) and (20, 20): the loop folds back there.
    WorkFolder wf;
    wf.write("in.txt", "typo\n2 6\n4 4\n1 2 3 7\n2 5 6 3\n6\n1 10 10\n2 20 10\n3 20 20\n"
                       "4 10 20\n5 30 10\n6 30 20\n1.0 1.0\n");
    EXPECT_EQ(run_timed(wf), 1);
    EXPECT_TRUE(wf.read("dm.log").ends_with(rough_stop(
        "loop folds back on itself",
        " ***loop 1 folds back at point 7: its edge 7-1 runs back along its edge 3-7, a spike of "
        "no area that no element fills; take point 7 out of the loop***")))
        << wf.read("dm.log");
    EXPECT_FALSE(wf.exists("mesh.txt"));
}

namespace {

// A loop that touches itself: its point 5 lies on its own edge 1-2. Two
// lobes side by side (the loop 1 2 3 4 5 6 7 dips to the base between 4
// and 6), and a region whose hole (5 6 7) meets its outline at point 8
// on the edge 4-5; a square 2 11 12 3 beside the lobes.
const std::map<int, Pt> lobe_points = {{1, {0, 0}},  {2, {10, 0}}, {3, {10, 10}},
                                       {4, {6, 10}}, {5, {5, 0}},  {6, {4, 10}},
                                       {7, {0, 10}}, {11, {20, 0}}, {12, {20, 10}}};
const std::vector<int> lobes = {1, 2, 3, 4, 5, 6, 7};
const std::map<int, Pt> hole_points = {{1, {0, 14}}, {2, {0, 0}},       {3, {10, 0}},
                                       {4, {10, 10}}, {5, {3, 10}},     {6, {3.5, 10.5}},
                                       {7, {4.5, 10.2}}, {8, {5, 10}}};
const std::vector<int> holed = {8, 1, 2, 3, 4, 5, 6, 7};

// The loops with the points they list.
Input drawn(const std::map<int, Pt>& points, std::vector<std::vector<int>> loops)
{
    Input in;
    in.ntotal = 300;
    for (const auto& l : loops)
        for (int n : l)
            in.points[n] = points.at(n);
    in.loops = std::move(loops);
    in.sf.assign(in.loops.size(), 1.0);
    return in;
}

} // namespace

// A pinched loop stopped the insertion with "no ear found", naming
// nothing, or, started at the point that touches, passed the boundary stage
// and stopped at a flat element, naming mesh nodes. Every start and
// direction, alone and after a neighbour, is refused before it is
// inserted, naming the loop, the point and its edge as drawn; the two
// lobes drawn as two loops that share the point mesh.
TEST(DelmeshJunction, PinchNamesThePointAndTheLoop)
{
    auto lobes_cause = [](int loop, const char* edge) {
        return " ***loop " + std::to_string(loop) + " touches itself at point 5: the point lies "
               "on its edge " + edge + ", so the loop bounds two regions joined at a point; draw "
               "them as two loops that share point 5***";
    };
    const std::string hole_cause =
        " ***loop 1 touches itself at point 8: the point lies on its edge 4-5, so the region "
        "it bounds has a hole that meets its outline there; every loop is a region without "
        "holes, so draw the region around the hole as pieces that share their cut edges***";
    const std::string hole_reversed = replaced_edge(hole_cause, "4-5", "5-4");
    int rows = 0;
    for (bool reversed : {false, true})
        for (std::size_t start = 0; start < lobes.size(); ++start) {
            SCOPED_TRACE("start " + std::to_string(start) + (reversed ? ", reversed" : ""));
            std::vector<int> l = lobes;
            std::rotate(l.begin(), l.begin() + static_cast<long>(start), l.end());
            if (reversed)
                std::reverse(l.begin(), l.end());
            const char* edge = reversed ? "2-1" : "1-2";
            expect_stop(drawn(lobe_points, {l}),
                        rough_stop("loop touches itself", lobes_cause(1, edge)));
            expect_stop(drawn(lobe_points, {{2, 11, 12, 3}, l}),
                        rough_stop("loop touches itself", lobes_cause(2, edge)));
            std::vector<int> h = holed;
            std::rotate(h.begin(), h.begin() + static_cast<long>(start), h.end());
            if (reversed)
                std::reverse(h.begin(), h.end());
            expect_stop(drawn(hole_points, {h}),
                        rough_stop("loop touches itself", reversed ? hole_reversed : hole_cause));
            rows += 3;
        }
    EXPECT_EQ(rows, 42);

    // A loop of more points than are tried point by point: the side 2-3
    // drawn in 20 pieces.
    std::map<int, Pt> long_points = lobe_points;
    std::vector<int> long_lobes = {1, 2};
    for (int k = 1; k < 20; ++k) {
        long_points[20 + k] = {10, 0.5 * k};
        long_lobes.push_back(20 + k);
    }
    long_lobes.insert(long_lobes.end(), {3, 4, 5, 6, 7});
    expect_stop(drawn(long_points, {long_lobes}),
                rough_stop("loop touches itself", lobes_cause(1, "1-2")));
    std::reverse(long_lobes.begin(), long_lobes.end());
    expect_stop(drawn(long_points, {long_lobes}),
                rough_stop("loop touches itself", lobes_cause(1, "2-1")));

    // Such a loop touching its edge 1-2 twice, 0.2 apart, at 5 and then at
    // 8, a corner of a triangle drawn before it: the nodes of one cell are
    // offered by number, and 8 is numbered first, by the triangle.
    std::map<int, Pt> twice_points = {{1, {0, 0}},   {2, {10, 0}},  {3, {10, 10}},
                                      {4, {8, 10}},  {5, {5.2, 0}}, {6, {6, 10}},
                                      {7, {5.5, 10}}, {8, {5, 0}},  {9, {4, 10}},
                                      {10, {0, 10}}, {11, {6, -5}}, {12, {4, -5}}};
    std::vector<int> twice = {1, 2};
    for (int k = 1; k < 20; ++k) {
        twice_points[20 + k] = {10, 0.5 * k};
        twice.push_back(20 + k);
    }
    twice.insert(twice.end(), {3, 4, 5, 6, 7, 8, 9, 10});
    expect_stop(drawn(twice_points, {{8, 12, 11}, twice}),
                rough_stop("loop touches itself",
                           " ***loop 2 touches itself at point 8: the point lies on its edge 1-2, "
                           "so the loop bounds two regions joined at a point; draw them as two "
                           "loops that share point 8***"));

    const Input mended = drawn(lobe_points, {{5, 2, 3, 4}, {1, 5, 6, 7}, {2, 11, 12, 3}});
    WorkFolder wf;
    wf.write("in.txt", mended.text());
    ASSERT_EQ(run_timed(wf), 0) << wf.read("dm.log");
    expect_valid(mended, read_mesh(wf.read("mesh.txt")), 1e-9);
}

// The box over the squares mended, its corner 3 at the origin, and the
// right square's corner typed as a point 11 of its own beside 3: the
// insertion stopped with "no ear found" and named nothing.
TEST(DelmeshJunction, PointsCloserThanTheMeshingTellsApartAreNamed)
{
    for (const char* apart : {"1e-09", "1e-08", "1e-07"}) {
        SCOPED_TRACE(apart);
        Input in = box_over_squares({left_square, {2, 5, 6, 11}, {4, 3, 6, 10, 7}});
        for (auto& [n, p] : in.points)
            p = {p.x - 10, p.y - 10};
        in.points[11] = {std::strtod(apart, nullptr), 0};
        WorkFolder wf;
        wf.write("in.txt", in.text());
        EXPECT_EQ(run_timed(wf), 1);
        const std::string message =
            std::string("point 3 of loop 1 and point 11 of loop 2 lie ") + apart +
            " apart, closer than the meshing tells points apart (2e-06, 1e-07 of the model's "
            "extent 20), at in.txt, line 16: make them one point, listed by every loop that "
            "meets there, or move them apart";
        EXPECT_NE(wf.read("dm.log").find("  Error. " + message + "\n"), std::string::npos)
            << wf.read("dm.log");
        EXPECT_EQ(wf.stderr_text(), "delmesh: Error. " + message + " (log dm.log)\n");
        EXPECT_EQ(wf.read("dm.log").find("===start rough routine"), std::string::npos);
        EXPECT_FALSE(wf.exists("mesh.txt"));
    }
}

namespace {

// A mesh of two triangles over the square (0, 0)-(1, 1) offset by (x0, 0),
// and a third node at `extra`, in no element.
DmMesh two_triangles(double x0, Pt extra)
{
    DmMesh d;
    dm_alloc(d, 5);
    const Pt p[] = {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}, extra};
    for (int i = 1; i <= 5; ++i) {
        d.x[i] = p[i - 1].x;
        d.y[i] = p[i - 1].y;
    }
    d.nnode = 5;
    d.nelem = 2;
    d.v[1] = {1, 2, 3};
    d.v[2] = {1, 3, 4};
    return d;
}

} // namespace

// The last check before the mesh is written: whatever let them through,
// two nodes at one place in the written digits stop the run, naming both.
TEST(DelmeshJunction, NoTwoNodesAtOnePlaceAreWritten)
{
    const struct {
        const char* what;
        DmMesh d;
        const char* second;   // nullptr: passes
        const char* cause;
    } rows[] = {
        {"a node at a corner's place", two_triangles(0, {1, 1}),
         " ***nodes 3 and 5 lie at one place in the seven digits of the mesh text***",
         " ***both are written (1, 1): no element joins them, so the regions that meet there "
         "would not be joined***"},
        {"a node a hundred-millionth off a corner far out", two_triangles(1000, {1001.00001, 1}),
         " ***nodes 3 and 5 lie at one place in the seven digits of the mesh text***",
         " ***both are written (1001, 1): no element joins them, so the regions that meet there "
         "would not be joined***"},
        {"a node a ten-thousandth off a corner far out", two_triangles(1000, {1001.1, 1}), nullptr,
         nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        expect_stage([&] { dm_check_written(r.d); }, " ***error in subroutine data***", r.second,
                     r.cause);
    }
}

// The written digits are taken without formatting and reading back each
// coordinate: the same double as the mesh text's field read by strtod, at
// the roundings' edges and over the magnitudes a model has.
TEST(DelmeshJunction, WrittenDigitsAsTheMeshTextReadsBack)
{
    std::vector<double> values = {0.0,        -0.0,       1.0,        10.0,       0.15,
                                  1.0000005,  1.0000015,  9.9999995,  9.99999949, 99999995,
                                  999999.95,  1234567.5,  1234568.5,  0.12345675, 1e-16,
                                  9.9999e-17, 1e28,       9.99e27,    -2.5e-7,    1e300,
                                  1e-300,     5e-324,     1e22,       1e-22,      4503599627370497.0};
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-18, 30);
    for (int k = 0; k < 200000; ++k)
        values.push_back((k % 2 ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng)));
    // Values on a half of the seventh digit, as a drawing's coordinates often are.
    for (int k = 0; k < 20000; ++k)
        values.push_back((1000000 + 2 * k + 1) * 0.5e-4);
    int wrong = 0;
    for (double v : values) {
        const double want = std::strtod(mt_real_field(v).c_str(), nullptr);
        if (dm_written(v) != want && ++wrong <= 5)
            ADD_FAILURE() << v << ": " << dm_written(v) << " against " << want;
    }
    EXPECT_EQ(wrong, 0);
}
