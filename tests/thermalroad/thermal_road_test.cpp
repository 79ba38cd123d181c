// The thermal road of the front end's tables, step after step as the
// modelprep README gives it: `modelprep k -1`, inpsplit, timeloop. A square
// body of a very good conductor, heated at a uniform rate and cooled at its
// edges, stays uniform, so each step is one backward-Euler step of
// C dT/dt = P - h L (T - Ta) per unit depth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../modelprep/mp_fixture.hpp"
#include "../timeloop/timeloop_fixture.hpp"

namespace {

using selka_test::WorkFolder;

constexpr int nx = 5;            // the grid's cells along x and y
constexpr double cell = 10.0;    // mm
constexpr int nsteps = 6;
constexpr double dt = 500.0;     // s
constexpr double t_init = 20.0;  // degrees C
constexpr double t_amb = 20.0;
constexpr double h_edge = 10.0;  // W/(m2 K)
constexpr double kappa = 1.0e5;  // W/(m K): the body stays uniform
constexpr double cap = 3.4e6;    // J/(m3 K)
constexpr double q = 1.0e4;      // W/m3

// The inner 3 x 3 cells are the body (region 2, thermal), the ring around
// them air (region 1).
bool in_body(int i, int j)
{
    return i >= 1 && i <= 3 && j >= 1 && j <= 3;
}

std::string ana()
{
    return "Heated square\n2DIM\n2\n1,AIR,1,1,0,0\n2,BODY,2,2,0,1\n1,1\n50.0\n1\n" +
           std::to_string(nsteps) + ",500.0,0,1\n20.0,20.0\n1,10.0\n0\n1.0,1.0\n0.0\n";
}

const char* const prop = "2\n"
                         "1,AIR,2,1,x\n"
                         "1,20.0,0.0,0.025,1.2e3\n"
                         "1,0.0,0.0\n"
                         "2,10000.0,10000.0\n"
                         "2,BODY,2,1,x\n"
                         "1,20.0,5.8e7,1.0e5,3.4e6\n"
                         "1,0.0,0.0\n"
                         "2,10000.0,10000.0\n";

void write_tables(const WorkFolder& wf)
{
    std::vector<selka_test::MshNode> nodes;
    std::vector<selka_test::MshElem> elems;
    selka_test::msh_grid(nx, nx, cell, false, [](int i, int j) { return in_body(i, j) ? 2 : 1; },
                         nodes, elems);
    wf.write("Ana.csv", ana());
    wf.write("Prop.csv", prop);
    wf.write("Model.msh", selka_test::msh_text(nodes, elems));
    std::vector<std::pair<int, double>> power;
    for (std::size_t e = 0; e < elems.size(); ++e)
        power.push_back({static_cast<int>(e + 1), elems[e].region == 2 ? q : 0.0});
    wf.write("pw-eresl-struct.tmp", mp_test::pw_records(power));
}

// Steps 1 .. nsteps by the road; false after a program that failed.
bool run_road(WorkFolder& wf)
{
    for (int k = 0; k < nsteps; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(wf.run("modelprep", {std::to_string(k), "-1"}), 0) << wf.stderr_text();
        EXPECT_EQ(wf.run("inpsplit"), 0) << wf.log("inpsplit.log");
        EXPECT_EQ(wf.run("timeloop"), 0) << wf.log("timeloop.log");
        if (::testing::Test::HasFailure())
            return false;
    }
    return true;
}

} // namespace

TEST(ThermalRoad, TemperaturesStepByStepAgainstBackwardEuler)
{
    WorkFolder wf;
    write_tables(wf);
    ASSERT_TRUE(run_road(wf));

    const double side = 3 * cell * 1e-3;   // m
    const double c = cap * side * side;     // J/(m K)
    const double p = q * side * side;       // W/m
    const double hl = h_edge * 4 * side;    // W/(m K)
    double t = t_init;
    for (int k = 1; k <= nsteps; ++k) {
        SCOPED_TRACE(k);
        t = (c / dt * t + p + hl * t_amb) / (c / dt + hl);
        const auto temps =
            tl_test::node_values(wf.read(tl_test::step_name("sc-nresl-struct-%05d.tmp", k)));
        ASSERT_EQ(temps.size(), 16u);   // the body's 4 x 4 nodes
        for (const auto& [nog, v] : temps)
            EXPECT_NEAR(v, t, 1e-4 * (t - t_init)) << "node " << nog;
    }
    EXPECT_GT(t - t_init, 2.0);

    // The road again in the same folder: each fresh start begins at the
    // initial temperatures, not at the last step's.
    std::vector<std::string> first;
    for (int k = 1; k <= nsteps; ++k)
        first.push_back(wf.read(tl_test::step_name("sc-nresl-struct-%05d.tmp", k)));
    ASSERT_TRUE(run_road(wf));
    for (int k = 1; k <= nsteps; ++k)
        EXPECT_EQ(wf.read(tl_test::step_name("sc-nresl-struct-%05d.tmp", k)), first[k - 1])
            << k;
}
