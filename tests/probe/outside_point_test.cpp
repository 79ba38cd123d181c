// A probe point in no element never reads as a value: its line keeps its
// place with no fit in it (0 for the field, -273 for temperatures), a
// "Warning." line names it and the run ends with 2. A point on the outline
// within rounding is inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../probe_full/probe_full_fixture.hpp"
#include "probe_files.hpp"
#include "work_folder.hpp"

using namespace probe_files;
using probe_full::numbers;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

struct Point {
    double x, y;        // metres
    bool inside;
    bool millimetres = false;   // outside, but inside once divided by 1000
};

// Runs the tool on the mesh and points (two steps for the temperature
// tools) and checks every output line against the linear fields, and the
// status and warnings against the points outside.
void check_run(const Tool& tool, const char* walk, const std::string& msh,
               const std::vector<MshNode>& nodes, std::size_t elems,
               const std::vector<Point>& pts, const std::string& row)
{
    WorkFolder w;
    w.write("Model.msh", msh);
    w.write("Model.pst", model_pst(nodes, elems));
    w.write("Temp.pst", temp_pst(nodes, 2));
    std::string pin;
    for (std::size_t i = 0; i < pts.size(); ++i)
        pin += std::to_string(i + 1) + " " + probe_full::num(pts[i].x) + " " +
               probe_full::num(pts[i].y) + "\n";
    w.write("Model.pin", pin + "0\n");
    const std::string what = row + " (" + tool.program + ", walk " + walk + ")";

    std::size_t outside = 0;
    for (const Point& p : pts)
        outside += p.inside ? 0 : 1;
    ASSERT_EQ(w.run(tool.program, command(tool, walk)), outside > 0 ? 2 : 0)
        << what << "\n" << w.read("probe.log");
    const std::string log = w.read("probe.log");
    std::string warnings;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (pts[i].inside)
            continue;
        const bool heat = tool.post == std::string("Temp.pst");
        char line[200];
        std::snprintf(line, sizeof line,
                      tool.walk_switch ? "   Warning. point %zu (%le, %le) lies in no element: "
                                         "its %s are written as %s.\n"
                                       : " Warning. point %zu (%.6E, %.6E) lies in no element: "
                                         "its %s are written as %s.\n",
                      i + 1, pts[i].x, pts[i].y, heat ? "temperatures" : "values",
                      heat ? "-273" : "0");
        warnings += line;
        EXPECT_NE(log.find(line), std::string::npos) << what << ": " << line << log;
        // The tools of the millimetre mesh say why, once a run.
        if (pts[i].millimetres && tool.walk_switch && warnings.find("Note.") == std::string::npos) {
            std::snprintf(line, sizeof line,
                          "point %zu (%g, %g) of Model.pin lies in the model once divided by "
                          "1000: Model.pin is in metres, so a point typed in millimetres lies "
                          "outside\n",
                          i + 1, pts[i].x, pts[i].y);
            warnings += tool.program + std::string(": Note. ") + line;
            EXPECT_NE(log.find(std::string("   Note. ") + line), std::string::npos) << what << log;
        }
    }
    // Standard error holds the warnings alone, each once (not once a step).
    EXPECT_EQ(w.stderr_text(), warnings) << what;
    std::size_t count = 0;
    for (std::size_t at = log.find("Warning. point"); at != std::string::npos;
         at = log.find("Warning. point", at + 1))
        ++count;
    EXPECT_EQ(count, outside) << what;

    const std::vector<std::string> out = lines_of(w.read("out.field"));
    const std::size_t steps = tool.post == std::string("Temp.pst") ? 2 : 1;
    ASSERT_EQ(out.size(), steps * pts.size()) << what;
    for (std::size_t s = 0; s < steps; ++s)
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const std::vector<double> v = numbers(out[s * pts.size() + i]);
            const Point& p = pts[i];
            const std::string at = what + " point " + std::to_string(i + 1);
            EXPECT_NEAR(v[0], p.x, 1e-6 * std::fabs(p.x) + 1e-12) << at;
            EXPECT_NEAR(v[1], p.y, 1e-6 * std::fabs(p.y) + 1e-12) << at;
            if (tool.post == std::string("Model.pst")) {
                ASSERT_EQ(v.size(), 9u) << at;
                const double want[6] = {0.5, -0.25, 0.0, 0.6, 7.0, potential(p.x, p.y)};
                for (int c = 0; c < 6; ++c)
                    EXPECT_NEAR(v[static_cast<std::size_t>(3 + c)], p.inside ? want[c] : 0.0,
                                1e-6)
                        << at << " column " << 4 + c;
            } else {
                ASSERT_EQ(v.size(), 4u) << at;
                const double t = p.inside ? (s + 1) * temperature(p.x, p.y) : -273.0;
                EXPECT_NEAR(v[3], t, 1e-5 * std::fabs(t)) << at << " step " << s + 1;
            }
        }
}

const Tool* const tools[] = {&probeval2, &probeheat2, &probeheat};

std::vector<const char*> walks(const Tool& t)
{
    if (t.walk_switch)
        return {"0", "1"};
    return {"-"};
}

} // namespace

TEST(ProbeOutsidePoint, PointsInMillimetresOnAModelInMetres)
{
    // A 10 x 30 mm model of three quadrilaterals; point 2 was written in
    // millimetres. By hand, point 1 (5, 22) mm: T = 10 + 5 + 11 = 26, A =
    // 1 + 0.01 + 0.066 = 1.076; point 3 (2, 1) mm: T = 12.5, A = 1.007.
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(1, 3, 10.0, false, [](int, int) { return 1; }, nodes, elems);
    const std::string msh = selka_test::msh_text(nodes, elems);
    const std::vector<Point> pts = {{0.005, 0.022, true},
                                     {5, 22, false, true},
                                     {0.002, 0.001, true},
                                     {3, 1, false, true}};
    EXPECT_DOUBLE_EQ(temperature(0.005, 0.022), 26.0);
    EXPECT_DOUBLE_EQ(potential(0.005, 0.022), 1.076);
    EXPECT_DOUBLE_EQ(temperature(0.002, 0.001), 12.5);
    for (const Tool* t : tools)
        for (const char* walk : walks(*t))
            check_run(*t, walk, msh, nodes, elems.size(), pts, "millimetres");
}

TEST(ProbeOutsidePoint, OutlineWithinRoundingIsInside)
{
    // A 10 x 30 mm model with its corner at the origin cut off by the edge
    // from (0, 10) to (10, 0) mm; T = 10 + 1000 x + 500 y gives 16.85 at
    // (3.7, 6.3) mm on that edge. Its points miss the edge by rounding:
    // (2.5, 7.5) mm lies outside it by the exact test in 64 bits, every one
    // in probeheat's 32 bits, as do the corners (10, 0) and (0, 10) there.
    const std::vector<MshNode> nodes = {{0, 10}, {10, 0}, {10, 30}, {0, 30}};
    const std::vector<MshElem> elems = {{203, 1, {1, 2, 3}}, {203, 1, {1, 3, 4}}};
    const std::string msh = selka_test::msh_text(nodes, elems);
    EXPECT_DOUBLE_EQ(temperature(0.0037, 0.0063), 16.85);
    for (const Tool* t : tools) {
        // A hair: far beyond the rounding of the tool's arithmetic, far
        // below the element's size.
        const double hair = t == &probeheat ? 1e-7 : 1e-14;
        struct Row {
            const char* name;
            std::vector<Point> pts;
        };
        const Row rows[] = {
            {"on the outline",
             {{0.0037, 0.0063, true}, {0.0025, 0.0075, true}, {0.0003, 0.0097, true},
              {0.01, 0.015, true}, {0.005, 0.03, true}, {0.0, 0.02, true}}},
            {"on a corner",
             {{0.01, 0.0, true}, {0.0, 0.01, true}, {0.01, 0.03, true}, {0.0, 0.03, true}}},
            {"a hair outside",
             {{0.0037 - hair, 0.0063 - hair, false}, {0.0037, 0.0063, true},
              {0.01 + hair, 0.02, false}, {0.0, 0.03 + hair, false}}},
        };
        for (const Row& r : rows)
            for (const char* walk : walks(*t))
                check_run(*t, walk, msh, nodes, elems.size(), r.pts, r.name);
    }
}

// probeheat2 takes a node that "Temp.pst" skips as 0.0 (the nodes of a region
// outside the thermal model): a point in an element over such a node reads
// as outside, while a point on an edge the element shares with one whose
// nodes all have records takes that one. A 10 x 30 mm column of three
// quadrilaterals whose bottom nodes 1 and 2 have no record.
TEST(ProbeOutsidePoint, ProbeheatTwoPointOverANodeWithoutRecord)
{
    std::vector<MshNode> nodes;
    std::vector<MshElem> elems;
    selka_test::msh_grid(1, 3, 10.0, false, [](int, int) { return 1; }, nodes, elems);
    std::string pst = temp_pst(nodes, 2);
    for (int k = 0; k < 4; ++k)
        pst = with_line(pst, 4, nullptr);   // the lines of nodes 1 and 2
    ASSERT_EQ(pst.find("\n1\n"), std::string::npos);
    struct Row {
        double x, y;
        const char* warning;   // nullptr: the field's value
    };
    // By hand: (5, 10) mm gives T = 10 + 5 + 5 = 20, (3, 25) mm 25.5.
    const Row rows[] = {
        {0.005, 0.01, nullptr},
        {0.005, 0.005,
         "   Warning. point 2 (5.000000e-03, 5.000000e-03) lies in element 1, whose node 1 "
         "has no record in the post file: its temperatures are written as -273.\n"},
        {0.003, 0.025, nullptr},
    };
    EXPECT_DOUBLE_EQ(temperature(0.005, 0.01), 20.0);
    EXPECT_DOUBLE_EQ(temperature(0.003, 0.025), 25.5);
    for (const char* walk : {"0", "1"}) {
        SCOPED_TRACE(std::string("walk ") + walk);
        WorkFolder w;
        w.write("Model.msh", selka_test::msh_text(nodes, elems));
        w.write("Temp.pst", pst);
        std::string pin;
        for (std::size_t i = 0; i < std::size(rows); ++i)
            pin += std::to_string(i + 1) + " " + probe_full::num(rows[i].x) + " " +
                   probe_full::num(rows[i].y) + "\n";
        w.write("Model.pin", pin + "0\n");
        ASSERT_EQ(w.run("probeheat2", command(probeheat2, walk)), 2) << w.read("probe.log");
        EXPECT_EQ(w.stderr_text(), rows[1].warning);
        EXPECT_NE(w.read("probe.log").find(rows[1].warning), std::string::npos);
        const std::vector<std::string> out = lines_of(w.read("out.field"));
        ASSERT_EQ(out.size(), 2 * std::size(rows));
        for (std::size_t s = 0; s < 2; ++s)
            for (std::size_t i = 0; i < std::size(rows); ++i) {
                const Row& r = rows[i];
                const double t = r.warning ? -273.0 : (s + 1) * temperature(r.x, r.y);
                EXPECT_NEAR(numbers(out[s * std::size(rows) + i])[3], t, 1e-5 * std::fabs(t))
                    << "point " << i + 1 << " step " << s + 1;
            }
    }
}
