// The previous-step values of a time step ("sc-npresl-struct.tmp" of
// potsolv, "at-npresl-struct.tmp" of transolv) must hold each node an
// element uses once: a node without a record would start from 0, and of a
// node twice the last record would win.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "model_writer.hpp"
#include "road_fixture.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

// Two quadrilaterals (nodes 1..6) and node 7, which no element uses:
// maxnog is 8.
Model body()
{
    Model m = selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1);
    m.nodes.push_back({7, 0.5, 0.5});
    return m;
}

struct Solver {
    const char* program;
    const char* file;   // the previous-step values
    const char* result;
    // Of a free, uniformly driven body from the uniform start `start`:
    // potsolv Tp + Q dt / c, transolv Ap + J0 dt / sigma.
    double start, rise;
};

constexpr double dt = 0.5;
const Solver solvers[] = {
    {"potsolv", "sc-npresl-struct.tmp", "sc-nresl-struct.tmp", 20.0, 1000.0 * dt / 2000.0},
    {"transolv", "at-npresl-struct.tmp", "at-nresl-struct.tmp", 0.003, 2e6 * dt / 5e7},
};

// step: line 3 of the control file, `iswtrans delta_t`.
int run(WorkFolder& wf, const Solver& s, const std::string& previous,
        const std::string& step = "1 " + std::to_string(dt))
{
    Model m = body();
    m.props[0].tcoef = 3.0;
    m.props[0].q = 1000.0;
    m.props[0].cap = 2000.0;
    m.props[0].sigma = 5e7;
    m.props[0].j0 = 2e6;
    const bool scalar = std::string(s.program) == "potsolv";
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, scalar ? "sc" : "at");
    if (scalar)
        wf.write("sc-cntl-data.txt", limits(m, true, 1) + "1 1 0 0 0 0\n" + step + "\n" + iccg_lines);
    else
        wf.write("at-cntl-data.txt", limits(m, false) + "1 1 0 0 0 0 0\n" + step + "\n" + iccg_lines);
    wf.write("t-dimension-data.txt", "0\n");
    wf.write(s.file, previous);
    return wf.run(s.program);
}

} // namespace

TEST(PreviousValues, EachUsedNodeOnceOrTheStepStops)
{
    struct Row {
        const char* what;
        std::vector<int> nodes;
        int cut = 0;                 // bytes left of the file (0: whole)
        const char* fault = nullptr; // the error's second line; nullptr: the step runs
    };
    const Row rows[] = {
        {"each node once, in another order", {6, 2, 4, 1, 5, 3}},
        {"and the node no element uses", {1, 2, 3, 7, 4, 5, 6}},
        {"a node left out", {1, 2, 3, 5, 6}, 0, "no record of node no. 4."},
        {"a node twice", {1, 2, 3, 4, 5, 3, 6}, 0, "two records of node no. 3."},
        {"a node the model lacks", {1, 2, 3, 4, 5, 6, 8}, 0, "node no. 8 is no node of the model."},
        {"cut short", {1, 2, 3, 4, 5, 6}, 100, ""},
    };
    for (const Solver& s : solvers) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(s.program) + ": " + r.what);
            std::string bytes = selka_test::node_value_bytes(r.nodes, s.start);
            if (r.cut > 0)
                bytes.resize(static_cast<std::size_t>(r.cut));
            WorkFolder wf;
            const int status = run(wf, s, bytes);
            const std::string log = wf.read(std::string(s.program) + ".log");
            if (r.fault == nullptr) {
                ASSERT_EQ(status, 0) << log;
                const auto v = read_nresl(wf.read(s.result), false);
                EXPECT_EQ(v.size(), 6u);
                for (const auto& [nog, a] : v)
                    EXPECT_NEAR(a.real(), s.start + s.rise, 1e-9 * s.start) << "node " << nog;
                continue;
            }
            EXPECT_EQ(status, 1) << log;
            const std::string first = std::string("      Error. in ") + s.file + "(r).\n";
            const std::string tail =
                *r.fault == '\0' ? first : first + "             " + r.fault + "\n";
            EXPECT_TRUE(log.ends_with(tail)) << log;
            const std::string err = wf.stderr_text();
            EXPECT_NE(err.find(std::string("Error. in ") + s.file + "(r)."), std::string::npos)
                << err;
            EXPECT_NE(err.find(r.fault), std::string::npos) << err;
            EXPECT_FALSE(wf.exists(s.result));
        }
        // A number outside 0..maxnog: the range line, then the file and the
        // record, which the line alone would not name.
        for (const int nog : {99, -3}) {
            SCOPED_TRACE(std::string(s.program) + ": node " + std::to_string(nog));
            WorkFolder wf;
            EXPECT_EQ(run(wf, s, selka_test::node_value_bytes({1, 2, 3, nog, 4, 5, 6}, s.start)), 1);
            const std::string where = std::string("in ") + s.file + ", record 4: nog = " +
                                      std::to_string(nog) + ", outside 0 .. maxnog = 8.";
            EXPECT_TRUE(wf.read(std::string(s.program) + ".log")
                            .ends_with("      Error. node no. over the limit.\n             " +
                                       where + "\n"));
            EXPECT_NE(wf.stderr_text().find(where), std::string::npos) << wf.stderr_text();
            EXPECT_FALSE(wf.exists(s.result));
        }
    }
}

// A step from the previous values over no time (or back in time) would
// solve the steady state in its place: the control file's line 3 stops the
// run as it is read, before any result.
TEST(PreviousValues, AStepOfNoTimeStopsAtItsLine)
{
    for (const Solver& s : solvers)
        for (const auto& [step, error, value] :
             {std::tuple<std::string, std::string, std::string>{
                  "1 0.0", "time step(cntl.delta_t) is zero.", "0.0"},
              {"1 -0.5", "double parameter over the limit. ip = 2 ", "-0.5"}}) {
            SCOPED_TRACE(std::string(s.program) + ": " + step);
            WorkFolder wf;
            EXPECT_EQ(run(wf, s, selka_test::node_value_bytes({1, 2, 3, 4, 5, 6}, s.start),
                          step.c_str()),
                      1);
            const std::string log_name = std::string(s.program) + ".log";
            const std::string file = std::string(s.file).substr(0, 2) + "-cntl-data.txt";
            const std::string form = "time step delta_t (s) \"" + value +
                                     "\" not above 0 at " + file + ", line 3.";
            EXPECT_TRUE(wf.read(log_name).ends_with("      Error. " + error + "\n" +
                                                    "             at line : " + step + "\n" +
                                                    "             " + form + "\n"))
                << wf.read(log_name);
            EXPECT_EQ(wf.stderr_text(), std::string(s.program) + ": Error. " + form + " (log " +
                                            log_name + ")\n");
            EXPECT_FALSE(wf.exists(s.result));
        }
}
