// The modelprep README's road for a body that only cools, run as it stands
// (its zero heat sources written either way the README gives), and its
// line for the iteration limit and tolerance of the whole road. A uniform
// body that loses heat through one edge steps as backward Euler of
// C dT/dt = -h L (T - Ta) per unit depth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "../modelprep/mp_fixture.hpp"
#include "../timeloop/timeloop_fixture.hpp"
#include "road_readme.hpp"

namespace {

using road_readme::block;
using road_readme::path_env;
using selka_test::WorkFolder;

// The README's body: 30 x 30 mm at 60 degrees C, h = 10 W/(m2 K) along the
// 30 mm it shares with the air strip, ambient 20, steps of 100 s.
constexpr double t_init = 60.0, t_amb = 20.0, h_edge = 10.0, dt = 100.0, cap = 3.4e6;

// Backward-Euler temperature of step k of a body of area `area` (m2)
// cooling through `edge` (m).
double euler(int k, double area, double edge)
{
    const double c = cap * area, hl = h_edge * edge;
    double t = t_init;
    for (int i = 0; i < k; ++i)
        t = (c / dt * t + hl * t_amb) / (c / dt + hl);
    return t;
}

// Every node of step k's result within tol of backward Euler.
void expect_step(const WorkFolder& wf, int k, double area, double edge, double tol)
{
    SCOPED_TRACE("step " + std::to_string(k));
    const std::string name = tl_test::step_name("sc-nresl-struct-%05d.tmp", k);
    ASSERT_TRUE(wf.exists(name));
    const auto temps = tl_test::node_values(wf.read(name));
    ASSERT_FALSE(temps.empty());
    const double want = euler(k, area, edge);
    for (const auto& [nog, v] : temps)
        EXPECT_NEAR(v, want, tol) << "node " << nog;
}

// Fields 1 and 2 of line 8 of "t-cntl-data.txt", and the rest of the line.
struct Line8 {
    std::string itmax, eps, rest;
};

Line8 line8(const WorkFolder& wf)
{
    const auto lines = selka_test::lines_of(wf.read("t-cntl-data.txt"));
    Line8 l;
    if (lines.size() < 8) {
        ADD_FAILURE() << "t-cntl-data.txt has " << lines.size() << " lines";
        return l;
    }
    std::istringstream s(lines[7]);
    s >> l.itmax >> l.eps;
    for (std::string f; s >> f;)
        l.rest += " " + f;
    return l;
}

} // namespace

TEST(CoolingRoad, ReadmeRoadWithoutHeatingCoolsAsBackwardEuler)
{
    const std::string road = block("sh cooling road");
    const std::string records = block("sh zero power from its records");
    ASSERT_NE(road.find(records), std::string::npos) << "the road writes its zero sources otherwise";
    const struct {
        const char* what;
        std::string script;
    } ways[] = {
        {"from the record form", road},
        {"from an electromagnetic step",
         mp_test::replace_all(road, records, block("sh zero power from an electromagnetic step"))},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.what);
        WorkFolder wf;
        wf.write("delmesh.in", block("delmesh.in"));
        wf.write("Ana.csv", block("Ana.csv cooling body"));
        wf.write("Prop.csv", block("Prop.csv cooling body"));
        // Without the power file the first step stops, as the README says.
        ASSERT_EQ(wf.run("delmesh", {"delmesh.log", "delmesh.in", "Model.msh", "Model.val"}), 0);
        EXPECT_EQ(wf.run("modelprep", {"0", "-1"}), 1);
        EXPECT_EQ(wf.stderr_text(), "modelprep: Error. Can't open pw-eresl-struct.tmp. "
                                    "pw-eresl-struct.tmp is written by losscalc at the end of "
                                    "the electromagnetic step: run losscalc first.\n");

        wf.write("road.sh", w.script);
        ASSERT_EQ(wf.run("/bin/bash", {"-e", "road.sh"}, {path_env()}), 0)
            << wf.stderr_text() << wf.log("timeloop.log");
        // The electromagnetic step has no source, and says so.
        EXPECT_EQ(wf.stderr_text(),
                  w.script == road ? ""
                                   : "satmag-n1: Warning. norm of right-side vector is zero: the "
                                     "model has no source, and its field is 0 everywhere (log "
                                     "harmsolv.log).\n");
        // A Biot number of 7.5e-4 keeps the copper within 0.01 K of uniform;
        // ten steps cool it by 3.7 K.
        for (int k = 1; k <= 10; ++k)
            expect_step(wf, k, 0.03 * 0.03, 0.03, 0.015);
        EXPECT_NEAR(euler(10, 0.03 * 0.03, 0.03), 56.282, 1e-3);
    }
}

// The README's body meshed to 30,000 nodes: at the 500 iterations
// modelprep writes the ICCG misses 1e-13, and the step ends 2 with right
// results; the README's line after each modelprep step makes it end 0.
TEST(CoolingRoad, FineMeshToleranceLineAfterEachModelprepStep)
{
    WorkFolder wf;
    wf.write("delmesh.in", mp_test::replace_all(block("delmesh.in"), "\n2 120\n", "\n2 30000\n"));
    wf.write("Ana.csv", block("Ana.csv cooling body"));
    wf.write("Prop.csv", block("Prop.csv cooling body"));
    ASSERT_EQ(wf.run("delmesh", {"delmesh.log", "delmesh.in", "Model.msh", "Model.val"}), 0);
    ASSERT_EQ(wf.run("/bin/sh", {"-e", "-c", block("sh zero power from its records")}), 0)
        << wf.stderr_text();
    const std::string line = block("sh tolerance");
    const double area = 0.03 * 0.03, edge = 0.03;

    ASSERT_EQ(wf.run("modelprep", {"0", "-1"}), 0) << wf.stderr_text();
    const Line8 written = line8(wf);
    EXPECT_EQ(written.itmax, "500");
    EXPECT_EQ(std::stod(written.eps), 1e-13);
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("timeloop"), 2) << wf.log("timeloop.log");
    EXPECT_NE(wf.read("potsolv-00001.log").find("Warning. ICCG solver not converged"),
              std::string::npos);
    expect_step(wf, 1, area, edge, 0.015);
    const auto missed = tl_test::node_values(wf.read("sc-nresl-struct-00001.tmp"));

    // Step 0 again with the line: it lands on line 8, the rest of the line
    // kept, and the step ends 0 with the same temperatures.
    ASSERT_EQ(wf.run("modelprep", {"0", "-1"}), 0) << wf.stderr_text();
    ASSERT_EQ(wf.run("/bin/sh", {"-e", "-c", line}), 0) << wf.stderr_text();
    const Line8 set = line8(wf);
    EXPECT_EQ(set.itmax, "2000");
    EXPECT_EQ(std::stod(set.eps), 1e-9);
    EXPECT_EQ(set.rest, written.rest);
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
    ASSERT_EQ(wf.run("timeloop"), 0) << wf.log("timeloop.log") << wf.stderr_text();
    EXPECT_EQ(wf.stderr_text(), "");
    const auto converged = tl_test::node_values(wf.read("sc-nresl-struct-00001.tmp"));
    ASSERT_EQ(converged.size(), missed.size());
    for (const auto& [nog, v] : converged)
        EXPECT_NEAR(missed.at(nog), v, 1e-8) << "node " << nog;

    // The next step writes line 8 afresh: the line is needed after each.
    ASSERT_EQ(wf.run("modelprep", {"1", "-1"}), 0) << wf.stderr_text();
    EXPECT_EQ(line8(wf).itmax, "500");
    ASSERT_EQ(wf.run("/bin/sh", {"-e", "-c", line}), 0);
    EXPECT_EQ(line8(wf).itmax, "2000");
}
