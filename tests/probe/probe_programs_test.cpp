// probeval2 and probeheat2 run in a work folder on a 2 x 2 grid of 10 mm
// quadrilaterals whose nodal values are linear, so every point's values are
// known exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../probe_full/probe_full_fixture.hpp"
#include "msh_fixture.hpp"
#include "work_folder.hpp"

using probe_full::numbers;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

// Runs the two programs as whole processes and compares their output text and log with values
// computed from linear formulas. Each grid test builds the mesh first, because write_mesh fills
// g_nodes and the nodal tables are generated from that shared list; model_pst called before
// write_mesh would find no nodes of its folder's mesh. The run then reads the files by name from
// the work folder, and the tests check exit status, parsed columns and log lines.
std::vector<selka_test::MshNode> g_nodes;

void write_mesh(WorkFolder& w)
{
    std::vector<selka_test::MshElem> elems;
    selka_test::msh_grid(2, 2, 10.0, false, [](int, int) { return 1; }, g_nodes, elems);
    w.write("Model.msh", selka_test::msh_text(g_nodes, elems));
}

// Holds five arguments, one short of a full command: with_switch appends the sixth, and the
// too-few-arguments test passes the list as it is.
const std::vector<std::string> args6 = {"Model.pin", "out.field", "Model.msh", "post.pst",
                                        "probe.log"};

std::vector<std::string> with_switch(const std::string& sw)
{
    std::vector<std::string> a = args6;
    a.push_back(sw);
    return a;
}

// Potential 1 + 2 x + 3 y (x, y in metres); every element B = (0.5, -0.25, 0),
// |B| 0.6, pj 7.
std::string model_pst()
{
    std::string s = "NODE\n";
    for (std::size_t i = 0; i < g_nodes.size(); ++i) {
        // Mesh coordinates are in mm while the potential is defined in metres. A node at (20, 10)
        // mm gives 1 + 0.04 + 0.03 = 1.07.
        double x = g_nodes[i].x * 0.001, y = g_nodes[i].y * 0.001;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15e", 1 + 2 * x + 3 * y);
        s += std::to_string(i + 1) + "\n" + buf + "\n";
    }
    s += "-1\nELEM\n";
    // The fourth value, 0.6, differs from the length of (0.5, -0.25), about 0.559, so the column
    // check shows that the tool passes the stored magnitude on and does not recompute it.
    for (int e = 1; e <= 4; ++e)
        s += std::to_string(e) + "\n0.5, -0.25, 0.0, 0.6, 0.0, 0.0, 0.0, 1e-4, 7.0\n";
    return s + "-1\n";
}

} // namespace

TEST(Probeval2, FieldAtPointsWithSearchAndWalk)
{
    // Both switch values must give the same numbers, so one set of expectations serves the two
    // runs.
    for (const char* sw : {"0", "1"}) {
        WorkFolder w;
        write_mesh(w);
        w.write("post.pst", model_pst());
        // Each line separates its fields differently: comma and blank, blanks only, commas only.
        // The 0 ends the list.
        w.write("Model.pin", "1, 0.0125, 0.0025\n2 0.0031 0.0177\n3,0.02,0.02\n0\n");
        ASSERT_EQ(w.run("probeval2", with_switch(sw)), 0) << w.read("probe.log");
        std::vector<std::string> out = lines_of(w.read("out.field"));
        ASSERT_EQ(out.size(), 3u);
        // The last point is the outer corner of the grid, so a node on the boundary must still be
        // found in an element.
        const double pts[3][2] = {{0.0125, 0.0025}, {0.0031, 0.0177}, {0.02, 0.02}};
        for (int i = 0; i < 3; ++i) {
            std::vector<double> v = numbers(out[static_cast<std::size_t>(i)]);
            ASSERT_EQ(v.size(), 9u);
            double x = pts[i][0], y = pts[i][1];
            const double want[9] = {x, y, 0.0, 0.5, -0.25, 0.0, 0.6, 7.0, 1 + 2 * x + 3 * y};
            // The tolerance is absolute near zero and relative for large values, as the output
            // carries only six decimals: 8e-6 for the 7.0 column, 1e-6 for a zero.
            for (int c = 0; c < 9; ++c)
                EXPECT_NEAR(v[static_cast<std::size_t>(c)], want[c], 1e-6 * (1 + std::abs(want[c])))
                    << "switch " << sw << " point " << i << " column " << c;
        }
        EXPECT_EQ(out[0], "   1.250000e-02,   2.500000e-03,   0.000000e+00,   5.000000e-01,"
                          "  -2.500000e-01,   0.000000e+00,   6.000000e-01,   7.000000e+00,"
                          "   1.032500e+00");
        std::string log = w.read("probe.log");
        // rfind with start position 0 can only match at the beginning, so this requires the log to
        // open with the banner.
        EXPECT_EQ(log.rfind("\n  probeval2.exe  version 1.1.0 (2017/06/09) \n", 0), 0u);
        EXPECT_NE(log.find("   === Now, start of probeval2.exe ===\n"), std::string::npos);
        EXPECT_NE(log.find("   補間算出点座標 =    1.250000e-02    2.500000e-03    0.000000e+00 \n"
                           "   補間要素 = 2\n"),
                  std::string::npos);
        // The pattern stops before the last digits of the time, which vary, but still fails for a
        // run of ten seconds or more.
        EXPECT_NE(log.find("   === Now, end of probeval.exe , processing time = 0000:00:0"),
                  std::string::npos);
    }
}

TEST(ProbeTools, TooFewArgumentsTouchNothing)
{
    for (const char* prog : {"probeval2", "probeheat2"}) {
        WorkFolder w;
        EXPECT_EQ(w.run(prog, args6), 1);
        EXPECT_EQ(w.stdout_text(), "Error. argument is illegal. \n");
        // No inputs were written, so an empty folder proves that not even the log was created.
        EXPECT_TRUE(w.files().empty()) << prog;
    }
}

TEST(Probeheat2, StepsPointsInNumberOrder)
{
    WorkFolder w;
    write_mesh(w);
    // Step s: T = s (10 + 100 x + 50 y); a third value per node is not read.
    std::string pst = "TEMP\n2\nNODE\n";
    for (std::size_t i = 0; i < g_nodes.size(); ++i) {
        double x = g_nodes[i].x * 0.001, y = g_nodes[i].y * 0.001, t = 10 + 100 * x + 50 * y;
        pst += std::to_string(i + 1) + "\n" + std::to_string(t) + ", " + std::to_string(2 * t) +
               ", 99\n";
    }
    w.write("post.pst", pst + "-1\n");
    // Points are listed as 3, 1, 2, while pts below holds them as 1, 2, 3, the order expected in
    // the output.
    w.write("Model.pin", "3 0.02 0.02\n1 0.0 0.0\n2 0.015 0.005\n0\n");
    ASSERT_EQ(w.run("probeheat2", with_switch("1")), 0) << w.read("probe.log");
    std::vector<std::string> out = lines_of(w.read("out.field"));
    ASSERT_EQ(out.size(), 6u);
    const double pts[3][2] = {{0.0, 0.0}, {0.015, 0.005}, {0.02, 0.02}};
    for (int s = 0; s < 2; ++s)
        for (int p = 0; p < 3; ++p) {
            // Lines are grouped by step, then point: s = 1, p = 1 is line index 4, with T = 2 (10
            // + 1.5 + 0.25) = 23.5.
            std::vector<double> v = numbers(out[static_cast<std::size_t>(s * 3 + p)]);
            ASSERT_EQ(v.size(), 4u);
            double x = pts[p][0], y = pts[p][1];
            EXPECT_NEAR(v[0], x, 1e-9);
            EXPECT_NEAR(v[1], y, 1e-9);
            EXPECT_NEAR(v[3], (s + 1) * (10 + 100 * x + 50 * y), 1e-5) << s << " " << p;
        }
    std::string log = w.read("probe.log");
    EXPECT_EQ(log.rfind("\n  probeval2.exe  version 1.1.1 (2017/06/09) \n", 0), 0u);
    EXPECT_NE(log.find("   === Now, start of probeheat2.exe ===\n"), std::string::npos);
    EXPECT_NE(log.find("   === Now, end of probeheat.exe , processing time = "), std::string::npos);
}

TEST(Probeheat2, RefusedInputsEndWithTheirLine)
{
    struct Case {
        const char* name;
        std::string pst, pin;  // empty pst: the file is missing
        const char* line;
    };
    std::string good = "TEMP\n1\nNODE\n-1\n";
    // The numeric cases sit just past a limit: 257 steps against 256, node 10 in a mesh of 9
    // nodes, point 10001 against 10000. The last uses the well-formed post text so that the point
    // file causes the refusal.
    const Case cases[] = {
        {"missing post file", "", "0\n",
         "   Error. Can't open Temp.pst : post.pst (No such file or directory).\n"},
        {"257 steps", "TEMP\n257\nNODE\n-1\n", "0\n",
         "   Error. in rd_pst ... no. of steps over the limit(256). \n"},
        {"node above N", "TEMP\n1\nNODE\n10\n5\n-1\n", "0\n",
         "   Error. in rd_pst ... node-format is illegal. \n"},
        {"point above 10000", good, "10001 0 0\n0\n",
         "   Error. in rd_pin ... point number over the limit(10000). \n"},
    };
    for (const Case& c : cases) {
        WorkFolder w;
        write_mesh(w);
        if (!c.pst.empty())
            w.write("post.pst", c.pst);
        w.write("Model.pin", c.pin);
        EXPECT_EQ(w.run("probeheat2", with_switch("0")), 1) << c.name;
        std::string log = w.read("probe.log");
        EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ":\n" << log;
        // A refused run must stop without logging its closing line.
        EXPECT_EQ(log.find("=== Now, end of"), std::string::npos) << c.name;
    }
}
