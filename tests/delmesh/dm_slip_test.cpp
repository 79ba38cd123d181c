// Drawing slips that left regions apart with exit 0, each drawn in every
// order and direction of its loops: a point a hair off a neighbour's side,
// a loop closed early by a one-digit slip; a valid drawing that one order
// could not mesh; and the check of the mesh itself, whatever the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include "dm_fixture.hpp"
#include "dm_input.hpp"
#include "dm_mesh.hpp"
#include "work_folder.hpp"

using namespace dm_test;
using selka_test::WorkFolder;

namespace {

// The deep bar in a closed slot: the bar 0..40 mm (`1 2 3 4`), a gap
// 40..45 (`4 6 5 3`) and the coil 45..55 (`6 8 7 5`), 20 mm wide.
Input deep_bar()
{
    Input in;
    in.ntotal = 60;
    in.points = {{1, {0, 0}},  {2, {20, 0}},  {3, {20, 40}}, {4, {0, 40}},
                 {5, {20, 45}}, {6, {0, 45}}, {7, {20, 55}}, {8, {0, 55}}};
    in.loops = {{1, 2, 3, 4}, {4, 6, 5, 3}, {6, 8, 7, 5}};
    in.sf = {1, 1, 1};
    return in;
}

// A 300 x 600 mm box parted by a slanted cut into an upper and a lower
// piece of air, the cut running through two 1 mm coil squares from one
// corner to the other; the upper piece goes round each square's left and
// top sides, the lower one round its bottom and right.
const Input coils_on_a_cut = {
    .loops = {{7, 8, 9, 10},
              {11, 12, 13, 14},
              {6, 7, 10, 9, 11, 14, 13, 3, 4, 5},
              {1, 2, 3, 13, 12, 11, 9, 8, 7, 6}},
    .points = {{1, {0, 0}},   {2, {300, 0}},   {3, {300, 318.5}}, {4, {300, 600}},
               {5, {0, 600}}, {6, {0, 300}},   {7, {100, 306.167}}, {8, {101, 306.167}},
               {9, {101, 307.167}}, {10, {100, 307.167}}, {11, {200, 312.333}},
               {12, {201, 312.333}}, {13, {201, 313.333}}, {14, {200, 313.333}}},
};

// The same in a 200 x 900 mm box, the cut falling: the first square is
// entered at its top left corner (the upper piece takes its top side), the
// second at its bottom left (the lower piece takes its bottom side). Listed
// as the coils, the upper and the lower piece it stopped with "no ear
// found" (the elements about the squares are a thousandth of the box).
const Input coils_on_a_falling_cut = {
    .loops = {{9, 10, 7, 8},
              {11, 14, 13, 12},
              {14, 11, 9, 10, 1, 6, 5, 2, 12, 13},
              {9, 11, 12, 2, 4, 3, 1, 10, 7, 8}},
    .points = {{1, {0, 417.632}},     {2, {200, 140.614}},   {3, {0, 0}},
               {4, {200, 0}},         {5, {200, 900}},       {6, {0, 900}},
               {7, {81.765, 303.38}}, {8, {82.765, 303.38}}, {9, {82.765, 304.38}},
               {10, {81.765, 304.38}}, {11, {123.474, 246.609}}, {12, {124.474, 246.609}},
               {13, {124.474, 247.609}}, {14, {123.474, 247.609}}},
};

// The falling cut with a point in the middle of the first coil's top side,
// in the coil's loop and the upper piece's: put in after the side's
// corners it lay on their edge, and its flat element was kept.
Input coil_side_point()
{
    Input in = coils_on_a_falling_cut;
    in.points[15] = {82.265, 304.38};
    for (std::size_t k : {0u, 2u}) {
        auto& w = in.loops[k];
        const auto at9 = std::find(w.begin(), w.end(), 9) - w.begin();
        const auto at10 = std::find(w.begin(), w.end(), 10) - w.begin();
        w.insert(w.begin() + std::max(at9, at10), 15);
    }
    return in;
}

// Two 1 mm squares turned by 38 and 22 degrees on a cut across a 450 x 400
// mm box, each entered and left at opposite corners.
const Input turned_coils_on_a_cut = {
    .loops = {{7, 8, 9, 10},
              {14, 13, 12, 11},
              {6, 5, 2, 12, 13, 7, 8, 9, 1},
              {1, 9, 10, 7, 13, 14, 11, 12, 2, 4, 3}},
    .points = {{1, {0, 217.685269}},         {2, {450, 159.647213}},
               {3, {0, 0}},                  {4, {450, 0}},
               {5, {450, 400}},              {6, {0, 400}},
               {7, {108.290607, 202.292729}}, {8, {109.081723, 202.904395}},
               {9, {108.470056, 203.695511}}, {10, {107.678941, 203.083844}},
               {11, {288.706367, 179.08139}}, {12, {289.637909, 179.445024}},
               {13, {289.274275, 180.376566}}, {14, {288.342733, 180.012932}}},
};

// Standard output shut while the road's stages run in-process (their stage
// lines and new nodes, a few thousand lines over every order).
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};

// The input meshed in-process as the program meshes it (reading, meshing,
// the checks of the mesh and of its written digits): the area its elements
// cover in each region (by region number, from 1), or the stop's lines.
std::string mesh_in_process(const Input& in, std::vector<double>& covered)
{
    static FILE* const log = std::fopen("/dev/null", "w");
    std::string text = in.text();
    FILE* f = fmemopen(text.data(), text.size(), "r");
    DmMesh d;
    d.log = log;
    std::string message;
    std::vector<DmUnplaced> unplaced;
    std::vector<std::string> notes;
    const DmRead read = dm_input(d, f, "in.txt", message, unplaced, notes);
    std::fclose(f);
    if (read != DmRead::ok)
        return message;
    try {
        QuietStdout quiet;
        model(d);
        dm_check_written(d);
    } catch (const DmStop& stop) {
        return stop.first + stop.second + stop.cause;
    }
    covered.assign(static_cast<std::size_t>(d.nex) + 1, 0);
    for (int e = 1; e <= d.nelem; ++e)
        covered.at(static_cast<std::size_t>(d.reg[e])) += area(d, e);
    return "";
}

// The cause line of a run that stopped (its last log line).
std::string cause_of(WorkFolder& wf)
{
    std::string log = wf.read("dm.log");
    while (!log.empty() && log.back() == '\n')
        log.pop_back();
    return log.substr(log.rfind('\n') + 1);
}

} // namespace

// A point 0.0001 to 0.01 mm off the gap's side in one loop only, or the
// bar's side typed 39.999: meshed, the sliver between was no element and
// the field saw a cut along the whole side (+18 % loss). Refused in every
// order and direction, naming the point, the edge and the distance.
TEST(DelmeshSlip, PointNearAnotherLoopsEdgeRefusedInEveryOrder)
{
    const struct {
        const char* what;
        int loop;       // the loop that takes point 9, after point 3
        double y;       // of point 9, at x = 10
        int other;      // the loop whose edge 3-4 lacks it
        const char* distance;
    } rows[] = {
        {"the gap's loop, 0.0001 off", 1, 40.0001, 0, "0.0001"},
        {"the gap's loop, 0.001 off", 1, 40.001, 0, "0.001"},
        {"the gap's loop, 0.01 off", 1, 40.01, 0, "0.01"},
        {"the bar's loop, typed 39.999", 0, 39.999, 1, "0.001"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Input in = deep_bar();
        in.points[9] = {10, r.y};
        auto& w = in.loops[static_cast<std::size_t>(r.loop)];
        w.insert(std::find(w.begin(), w.end(), 3) + 1, 9);
        every_order(in, [&](const Input& drawn, const std::vector<int>& at) {
            WorkFolder wf;
            wf.write("in.txt", drawn.text());
            ASSERT_EQ(run_timed(wf), 1);
            EXPECT_FALSE(wf.exists("mesh.txt"));
            const std::string cause = cause_of(wf);
            const std::string point = " ***point 9 of loop " + std::to_string(at[r.loop]) +
                                      " lies " + r.distance + " from the edge ";
            const std::string of = " of loop " + std::to_string(at[r.other]) + ", which lacks it, "
                                   "nearer than 0.0275, the drawing's tolerance (5e-04 of the "
                                   "model's extent 55,";
            EXPECT_TRUE(cause.starts_with(point + "3-4" + of) || cause.starts_with(point + "4-3" + of))
                << cause;
            EXPECT_NE(wf.stderr_text().find("***point near an edge that lacks it***"),
                      std::string::npos);
        });
    }
}

// "4 6 5 4" typed for "4 6 5 3": the gap's loop closed at its last entry
// and the triangle 4-5-3 was a hole, meshed with exit 0. Among loops that
// list each point once it is refused with the loop and the entry.
TEST(DelmeshSlip, LoopClosedEarlyRefusedInEveryOrder)
{
    Input in = deep_bar();
    in.loops[1] = {4, 6, 5, 4};
    every_order(in, [&](const Input& drawn, const std::vector<int>& at) {
        WorkFolder wf;
        wf.write("in.txt", drawn.text());
        ASSERT_EQ(run_timed(wf), 1);
        EXPECT_FALSE(wf.exists("mesh.txt"));
        const int open = at[0] < at[2] ? at[0] : at[2];
        EXPECT_NE(wf.stderr_text().find("Error. node number of loop " + std::to_string(at[1]) +
                                        " \"4\" returns to the loop's first point at its last "
                                        "entry 4, where loop " + std::to_string(open) +
                                        " lists each of its points once at in.txt, line " +
                                        std::to_string(3 + at[1]) + ": a loop closed early"),
                  std::string::npos)
            << wf.stderr_text();
    });
    // Every loop closed alike is the documented form, and meshes.
    for (auto& w : in.loops)
        w.push_back(w.front());
    in.loops[1] = {4, 6, 5, 3, 4};
    WorkFolder wf;
    wf.write("in.txt", in.text());
    EXPECT_EQ(run_timed(wf), 0) << wf.stderr_text();
}

// Two 1 mm coils on a slanted cut through a box of 180000 mm²: listed
// coils first these drawings stopped in "triang" with "no ear found" (the
// cavity of an edge was a path of thin elements about the coils that the
// edge does not cross). Every order, direction and first point of the
// loops meshes each with the loops' areas, region by region, in-process
// through the road's stages; the program meshes the reported order.
TEST(DelmeshSlip, CoilsOnASlantedCutMeshAlikeInEveryOrder)
{
    const struct {
        const char* what;
        Input in;
    } rows[] = {
        {"a 300 x 600 box, the cut rising", coils_on_a_cut},
        {"a 200 x 900 box, the cut falling", coils_on_a_falling_cut},
        {"a 450 x 400 box, the squares turned", turned_coils_on_a_cut},
        {"a point in the middle of a coil's top side", coil_side_point()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Input in = r.in;
        // Refinement and smoothing run too, and the check of the mesh.
        in.ntotal = 300;
        std::vector<double> drawn_area;
        for (int k = 0; k < 4; ++k)
            drawn_area.push_back(std::fabs(shoelace(loop_points(in, k))));
        // The turned squares' corners are typed to six decimals.
        EXPECT_NEAR(drawn_area[0], 1.0, 1e-6);
        EXPECT_NEAR(drawn_area[1], 1.0, 1e-6);
        EXPECT_NEAR(drawn_area[0] + drawn_area[1] + drawn_area[2] + drawn_area[3], 180000, 1e-6);
        int turn = 0;
        every_order(in, [&](const Input& order, const std::vector<int>& at) {
            Input drawn = order;
            // Each loop from another first point, order by order.
            for (auto& w : drawn.loops)
                std::rotate(w.begin(), w.begin() + (++turn % static_cast<int>(w.size())), w.end());
            std::vector<double> covered;
            const std::string stop = mesh_in_process(drawn, covered);
            ASSERT_EQ(stop, "") << drawn.text();
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(covered[at[k]], drawn_area[k], 1e-6 * drawn_area[k]) << "loop " << k;
        });
        WorkFolder wf;
        wf.write("in.txt", in.text());
        ASSERT_EQ(run_timed(wf), 0) << wf.stderr_text();
        // Written in seven digits: 1e-4 mm on the coils' corners.
        const Mesh m = read_mesh(wf.read("mesh.txt"));
        std::vector<double> covered(5, 0);
        for (std::size_t e = 0; e < m.elm.size(); ++e)
            covered.at(static_cast<std::size_t>(m.region[e])) += tri_area(m, m.elm[e]);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(covered[k + 1], drawn_area[k], 1e-3 * std::max(1.0, drawn_area[k] / 1e3))
                << "loop " << k;
    }
}

namespace {

// Two rectangles of two regions, (0, 0)-(1, 0.5) and (0, top)-(1, 1), two
// triangles each, the loops as drawn; at top 0.5 they share the side.
DmMesh two_rectangles(double top)
{
    DmMesh d;
    dm_alloc(d, 8);
    const Pt p[] = {{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}, {0, top}, {1, top}, {1, 1}, {0, 1}};
    for (int i = 1; i <= 8; ++i) {
        d.x[i] = p[i - 1].x;
        d.y[i] = p[i - 1].y;
    }
    d.nex = 2;
    d.nob = d.nnode = 8;
    d.ntotal = 8;
    d.loops = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    d.nelem = 4;
    d.v[1] = {1, 2, 3};
    d.v[2] = {1, 3, 4};
    d.v[3] = {5, 6, 7};
    d.v[4] = {5, 7, 8};
    d.reg[1] = d.reg[2] = 1;
    d.reg[3] = d.reg[4] = 2;
    if (top == 0.5) {
        d.loops[1] = {4, 3, 7, 8};
        d.v[3] = {4, 3, 7};
        d.v[4] = {4, 7, 8};
    }
    return d;
}

} // namespace

// The mesh's own check, whatever the loops let through: a sliver between
// two regions, a region short of its loop's area (a hole), an element laid
// over another.
TEST(DelmeshSlip, MeshWithAGapOrAnOverlapIsNotWritten)
{
    DmMesh sliver = two_rectangles(0.5001);
    DmMesh hole = two_rectangles(0.5);
    hole.nelem = 3;
    DmMesh overlap = two_rectangles(0.5);
    overlap.nelem = 5;
    overlap.v[5] = {1, 2, 3};
    overlap.reg[5] = 1;
    const struct {
        const char* what;
        const DmMesh& d;
        const char* second;   // nullptr: passes
        const char* cause;
    } rows[] = {
        {"a sliver of 1e-4 between the regions", sliver, " ***regions 1 and 2 are not joined***",
         " ***node 5 of region 2 lies 0.0001 from the edge 1-4 of region 1 on the mesh's outline, "
         "nearer than 0.0005, the drawing's tolerance (5e-04 of the model's extent 1, or a tenth "
         "of the element size asked for if less): a sliver between them that no element fills "
         "(the mesh's node numbers)***"},
        {"a region short of its loop", hole, " ***region 2 does not fill its loop***",
         " ***its elements cover 0.25 of the area 0.5 of loop 2: the mesh has a gap or an "
         "overlap there***"},
        {"an element twice", overlap, " ***region 1 does not fill its loop***",
         " ***its elements cover 0.75 of the area 0.5 of loop 1: the mesh has a gap or an overlap "
         "there***"},
        {"the regions joined", two_rectangles(0.5), nullptr, nullptr},
        {"a region a tolerance and more apart", two_rectangles(0.501), nullptr, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        expect_stage([&] { dm_check_regions(r.d); }, " ***error in subroutine check***", r.second,
                     r.cause);
    }
    // Two elements over one side the same way round, the areas made good.
    DmMesh folded = two_rectangles(0.5);
    folded.v[2] = {1, 2, 4};
    try {
        dm_check_regions(folded);
        ADD_FAILURE() << "passed";
    } catch (const DmStop& stop) {
        EXPECT_EQ(stop.second, " ***elements overlap at the edge 1-2***");
    }
}
