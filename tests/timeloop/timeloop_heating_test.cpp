// Whole timeloop runs with the real potsolv: uniform heating of an
// insulated body, a restart against one long run, the step numbering and
// times of a restart, and the driver's lines in their order.
#include <gtest/gtest.h>

#include <cmath>

#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

// Q dt / c = 0.005 per step.
Heat heating()
{
    Heat h;
    h.k = 50.0;
    h.q = 1000.0;
    h.cap = 2.0e6;
    return h;
}
constexpr double heat_dt = 10.0;

Model body()
{
    return selka_test::grid_model(204, 3, 2, 0.0, 0.3, 0.2);
}

} // namespace

TEST(TimeloopHeating, InsulatedBodyHeatsUniformly)
{
    WorkFolder wf;
    Programs p;
    const Model m = body();
    const Heat h = heating();
    write_model(wf, m, h, heat_dt);
    Steps s;
    s.nsteps = 5;
    write_steps(wf, s);
    // Left by an earlier program: a fresh start must not take it as step 0.
    wf.write("sc-npresl-struct.tmp", uniform_nresl(m, 100.0));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");

    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const double expected = k * h.q * heat_dt / h.cap;
        const auto t = node_values(wf.read(step_name("sc-nresl-struct-%05d.tmp", k)));
        ASSERT_EQ(t.size(), m.nodes.size());
        for (const auto& [nog, v] : t)
            EXPECT_NEAR(v, expected, 1e-9 * expected) << "node " << nog;
        EXPECT_EQ(read_double(wf.read(step_name("t-anatime-struct-%05d.tmp", k))), k * heat_dt);
        EXPECT_TRUE(wf.exists(step_name("potsolv-%05d.log", k)));
        EXPECT_TRUE(wf.exists(step_name("sc-eresl-struct-%05d.tmp", k)));
        EXPECT_TRUE(wf.exists(step_name("sc-node-resl-%05d.txt", k)));
        EXPECT_TRUE(wf.exists(step_name("sc-felm-resl-%05d.txt", k)));
    }
    // The last step's values are handed on; nothing of a step stays unnumbered.
    EXPECT_EQ(wf.read("sc-npresl-struct.tmp"), wf.read("sc-nresl-struct-00005.tmp"));
    for (const char* name : {"sc-nresl-struct.tmp", "sc-eresl-struct.tmp", "potsolv.log",
                             "t-anatime-struct.tmp", "sc-node-resl.txt"})
        EXPECT_FALSE(wf.exists(name)) << name;
    // Without time functions every step's properties are the unscaled base.
    EXPECT_EQ(wf.read("sc-prop-struct.tmp"), wf.read("sc-prop-struct.org"));
}

TEST(TimeloopHeating, DriverLinesInTheirOrder)
{
    WorkFolder wf;
    Programs p;
    const Model m = body();
    write_model(wf, m, heating(), heat_dt);
    Steps s;
    s.nsteps = 2;
    s.convert = 0;
    write_steps(wf, s);
    // The struct files as the input splitter leaves them, by a converting run.
    wf.write("sc-cntl-data.txt", road_test::limits(m, true) + "1 1 0 0 0 0\n0 0\n" +
                                     road_test::iccg_lines);
    // A steady insulated body with a source has no solution, so this solve
    // misses its tolerance (status 2); only the struct files it writes first
    // are used.
    const int status = wf.run("potsolv");
    ASSERT_TRUE(status == 0 || status == 2) << wf.read("potsolv.log");
    write_model(wf, m, heating(), heat_dt);
    const std::string props = wf.read("sc-prop-struct.tmp");
    for (const char* name : {"sc-nresl-struct.tmp", "potsolv.log"})
        std::filesystem::remove(wf.file(name));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");

    const std::string step = "      === write t-anatime-struct.tmp ===\n"
                             "      === func. st_renew_prop_step ===\n"
                             "      === in func. st_renew_prop_step ===\n"
                             "      === execute potsolv.exe ===\n"
                             "      === func. st_set_npresl_struct ===\n"
                             "      === in func. st_set_npresl_struct ===\n";
    const std::string renames = "      === rename log files ===\n"
                                "      === rename result files ===\n";
    EXPECT_EQ(wf.read("timeloop.log"),
              "\n Pellam   <timeloop>  Apr.2005\n\n"
              "   Pellam products are based on KORU-SUITE.\n"
              "    === Now, reading at-step-data.txt ===\n"
              "    === Now, reading sc-cntl-data.txt ===\n"
              "    === Now, reading t-dimension-data.txt ===\n"
              "  Note. Can't open t-volt-data.txt.\n"
              "    === Now, reading t-volt-data2.tmp ===\n"
              "  Note. Can't open t-volt-data2.tmp.\n"
              "    === Now, check hs-tableh-data.txt ===\n"
              "  Note. Can't open hs-tableh-data.txt.\n"
              "    === set sc-prop-struct.org ===\n"
              "\n    === the loop of time step === \n"
              "\n    ... isteps = 1, times = 1.000000e+01 ... \n" +
                  step + "      === rename t-anatime-struct-00001.tmp ===\n" + renames +
                  "\n    ... isteps = 2, times = 2.000000e+01 ... \n" + step +
                  "      === rename t-anatime-struct-00002.tmp ===\n" + renames +
                  "    === The end. ===\n");
    EXPECT_EQ(wf.read("sc-prop-struct.org"), props);
}

// 5 + 5 steps give the files of 10 steps byte for byte, with a time
// function and an impressed field that make the field non-uniform.
TEST(TimeloopHeating, RestartGivesTheFilesOfOneRun)
{
    const Model m = body();
    Heat h = heating();
    h.h0x = 2000.0;
    const double dt = 0.5;   // step times exact in binary, whichever run adds them
    auto setup = [&](WorkFolder& wf, int restart, int nsteps, double t0) {
        write_model(wf, m, h, dt);
        wf.write("at-tfunc-data.txt", "1 0 0 0.1 0.5 1\n1 0 1 0\n2 4 3 0\n0 0 0 0\n0 0 0 0\n");
        Steps s;
        s.restart = restart;
        s.nsteps = nsteps;
        s.maxtdat = 5;
        s.t0 = t0;
        write_steps(wf, s);
    };
    WorkFolder one, two;
    Programs p;
    setup(one, 0, 10, 0.0);
    ASSERT_EQ(p.run(one), 0) << one.read("timeloop.log");
    setup(two, 0, 5, 0.0);
    ASSERT_EQ(p.run(two), 0) << two.read("timeloop.log");
    setup(two, 5, 5, 5 * dt);
    ASSERT_EQ(p.run(two), 0) << two.read("timeloop.log");

    const auto t1 = node_values(one.read("sc-nresl-struct-00001.tmp"));
    ASSERT_FALSE(t1.empty());
    EXPECT_GT(std::abs(t1.begin()->second - t1.rbegin()->second), 1e-6) << "uniform field";
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        for (const char* pattern :
             {"sc-nresl-struct-%05d.tmp", "sc-eresl-struct-%05d.tmp", "sc-node-resl-%05d.txt",
              "sc-felm-resl-%05d.txt", "t-anatime-struct-%05d.tmp"}) {
            const std::string name = step_name(pattern, k);
            ASSERT_TRUE(one.exists(name)) << name;
            EXPECT_EQ(one.read(name), two.read(name)) << name;
        }
        const std::string log = step_name("potsolv-%05d.log", k);
        EXPECT_EQ(one.log(log), two.log(log));
    }
    EXPECT_EQ(one.read("sc-npresl-struct.tmp"), two.read("sc-npresl-struct.tmp"));
    // The last step's properties: H0 times v(5) (cos 0) (0.5 + exp(-0.1 5)),
    // v extrapolated along (0, 1), (4, 3).
    const double f = 3.5 * (0.5 + std::exp(-0.5));
    const std::string props = one.read("sc-prop-struct.tmp");
    EXPECT_NEAR(selka_test::f64_at(props, 40), h.h0x * f, 1e-12 * h.h0x * f);
    EXPECT_EQ(selka_test::f64_at(one.read("sc-prop-struct.org"), 40), h.h0x);
}

TEST(TimeloopHeating, RestartNumbersAndTimesTheSteps)
{
    WorkFolder wf;
    Programs p;
    const Model m = body();
    const Heat h = heating();
    write_model(wf, m, h, 0.5);
    Steps s;
    s.restart = 10;
    s.nsteps = 5;
    s.t0 = 1.0;
    write_steps(wf, s);
    wf.write("sc-nresl-struct-00010.tmp", uniform_nresl(m, 7.0));
    wf.write("sc-npresl-struct.tmp", uniform_nresl(m, 100.0));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");

    const std::string log = wf.read("timeloop.log");
    const double times[5] = {1.5, 2.0, 2.5, 3.0, 3.5};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const int isteps = 10 + k;
        EXPECT_EQ(read_double(wf.read(step_name("t-anatime-struct-%05d.tmp", isteps))),
                  times[k - 1]);
        char line[96];
        std::snprintf(line, sizeof line, "\n    ... isteps = %d, times = %le ... \n", isteps,
                      times[k - 1]);
        EXPECT_NE(log.find(line), std::string::npos) << line;
        // Step 11 starts from the values of step 10.
        const double expected = 7.0 + k * h.q * 0.5 / h.cap;
        for (const auto& [nog, v] :
             node_values(wf.read(step_name("sc-nresl-struct-%05d.tmp", isteps))))
            EXPECT_NEAR(v, expected, 1e-9 * expected) << "node " << nog;
    }
    EXPECT_NE(log.find("    === set sc-npresl-struct.tmp ===\n"), std::string::npos);
    EXPECT_FALSE(wf.exists("sc-nresl-struct-00001.tmp"));
    EXPECT_FALSE(wf.exists("sc-nresl-struct-00016.tmp"));
}

// A function whose points end before the run's last step (or start after
// its first) extends its end segment: a ramp ended early runs on below 0,
// so the run says where, and runs as before. Steps of 0.5 s, 1 to 10.
TEST(TimeloopHeating, AFunctionThatDoesNotSpanTheRunIsNoted)
{
    const Model m = body();
    Heat h = heating();
    h.h0x = 2000.0;
    const std::string extended = " segment, to ";
    const struct {
        const char* what;
        const char* points;   // the point lines of property 1
        std::string note;     // "" none
    } rows[] = {
        {"a ramp that ends at 4 s", "1 0 0 0\n2 4 1 0\n",
         "Note. the time function of property 1 (at-tfunc-data.txt) ends at 4 s, before the "
         "last step at 5 s: its factor is extended along its last" + extended +
             "1.25 there; give it a point at that time, or a flat last segment, to hold its "
             "value."},
        {"a flat last segment", "1 0 0 0\n2 2 1 0\n3 4 1 0\n", ""},
        {"points over the whole run", "1 0 0 0\n2 5 1 0\n", ""},
        {"a ramp that starts at 1 s", "1 1 0 0\n2 6 1 0\n",
         "Note. the time function of property 1 (at-tfunc-data.txt) starts at 1 s, after the "
         "first step at 0.5 s: its factor is extended along its first" + extended +
             "-0.1 there; give it a point at that time, or a flat first segment, to hold its "
             "value."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WorkFolder wf;
        Programs p;
        write_model(wf, m, h, 0.5);
        wf.write("at-tfunc-data.txt", std::string("1 0 0 0\n") + row.points + "0 0 0 0\n0 0 0 0\n");
        Steps s;
        s.nsteps = 10;
        s.maxtdat = 5;
        write_steps(wf, s);
        ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
        EXPECT_EQ(wf.stderr_text(), row.note.empty() ? "" : "timeloop: " + row.note + "\n");
        if (!row.note.empty()) {
            EXPECT_NE(wf.read("timeloop.log").find("\n  " + row.note + "\n"), std::string::npos);
        }
        EXPECT_TRUE(wf.exists("sc-nresl-struct-00010.tmp"));
    }
}
