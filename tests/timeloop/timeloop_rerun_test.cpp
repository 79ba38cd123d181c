// A run started again in the same folder: after a kill at any step, after
// a finished run, after a run that stops on a broken setting, and from the
// node values of step 0 (which must hold each node once, as must a saved
// step and each step's result); and a solver that misses its tolerance.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <thread>

#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

// The double that killed its driver may still be ending when the driver is
// gone, and it keeps the folder until it has: the rerun waits for it
// (a refusal touches nothing).
int run_when_free(const Programs& p, WorkFolder& wf)
{
    for (int tries = 0;; ++tries) {
        const int status = p.run(wf);
        if (status != 1 || tries == 100 ||
            wf.stderr_text().find("is in use by") == std::string::npos)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

constexpr int nsteps = 5;
constexpr double step_dt = 1.0;

Model body()
{
    return selka_test::grid_model(204, 3, 2, 0.0, 0.3, 0.2);
}

Heat ramped()
{
    Heat h;
    h.k = 50.0;
    h.q = 1000.0;
    h.cap = 2.0e6;
    h.h0x = 2000.0;
    return h;
}

// The texts, the step control (no conversion) and an impressed field
// ramped 0.25, 0.5, 0.75, 1, 1 over the steps.
void write_texts(const WorkFolder& wf)
{
    write_model(wf, body(), ramped(), step_dt);
    wf.write("at-tfunc-data.txt", "1 0 0 0\n1 0 0 0\n2 4 1 0\n3 5 1 0\n0 0 0 0\n0 0 0 0\n");
    Steps s;
    s.nsteps = nsteps;
    s.maxtdat = 5;
    s.convert = 0;
    write_steps(wf, s);
}

// The struct inputs as the input splitter leaves them: converted once by a
// run of one step, with its unscaled properties.
class Inputs {
public:
    Inputs()
    {
        Programs p;
        write_texts(src_);
        Steps s;
        s.maxtdat = 5;
        write_steps(src_, s);
        EXPECT_EQ(p.run(src_), 0) << src_.read("timeloop.log");
    }

    void put(const WorkFolder& wf) const
    {
        write_texts(wf);
        for (const char* name : {"t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp",
                                 "sc-fixc-data.tmp"})
            wf.write(name, src_.read(name));
        wf.write("sc-prop-struct.tmp", src_.read("sc-prop-struct.org"));
    }

private:
    WorkFolder src_;
};

// A run that failed in step k: status 1 without a result of step k or the
// hand-over to it, the copies of the steps before it as a clean run's, the
// inputs kept (the properties as the base); at-step-data.txt is then set
// for the restart from step k - 1.
void expect_failed_in_step(WorkFolder& wf, const WorkFolder& clean,
                           const std::map<std::string, std::string>& inputs, int k)
{
    EXPECT_NE(wf.read("timeloop.log").find("  Error. Can't execute potsolv.exe.\n"),
              std::string::npos);
    for (const char* f : {"sc-node-resl.txt", "sc-felm-resl.txt", "sc-nresl-struct.tmp",
                          "sc-eresl-struct.tmp", "t-anatime-struct.tmp", "sc-npresl-struct.tmp"})
        EXPECT_FALSE(wf.exists(f)) << f;
    for (int step = 1; step <= nsteps; ++step)
        for (const char* pattern : step_files) {
            const std::string name = step_name(pattern, step);
            if (step < k) {
                EXPECT_EQ(wf.read(name), clean.read(name)) << name;
            } else {
                EXPECT_FALSE(wf.exists(name)) << name;
            }
        }
    for (const auto& [name, bytes] : inputs) {
        const std::string now = name == "sc-prop-struct.tmp" ? "sc-prop-struct.org" : name;
        EXPECT_EQ(wf.exists(now) ? wf.read(now) : "(gone)", bytes) << now;
    }
    Steps s;
    s.restart = k - 1;
    s.nsteps = nsteps - s.restart;
    s.maxtdat = 5;
    s.convert = 0;
    s.t0 = s.restart * step_dt;
    write_steps(wf, s);
}

} // namespace

// A kill while a step's solver runs (before it writes anything, or after
// its results are written and before they are moved), or a finished run,
// then a run again: the results of a clean run. The step's solver killed
// itself (SIGKILL, as the out-of-memory killer ends it) ends timeloop with
// status 1, without a result of the unfinished step and with the copies of
// the steps before it, whole: a restart from the last of them (R, t0) then
// gives the clean run's steps.
TEST(TimeloopRerun, KilledOrFinishedRunThenRerunGivesTheCleanResults)
{
    const Inputs in;
    WorkFolder clean;
    Programs p;
    in.put(clean);
    ASSERT_EQ(p.run(clean), 0) << clean.read("timeloop.log");
    // The ramp reaches the results: step 5 differs from step 1 beyond the heating.
    ASSERT_NE(clean.read("sc-nresl-struct-00001.tmp"), clean.read("sc-nresl-struct-00005.tmp"));

    struct Row {
        int kill_in_step;   // 0: no kill, the run ends
        bool after_solve;
        bool solver = false;   // the solver killed, not timeloop
    };
    // A kill in every step, before and after the solve by turns, and both in
    // the last; the solver killed in the first, a middle and the last step.
    std::vector<Row> rows{{0, false}, {nsteps, true},   {1, true, true},
                          {3, true, true}, {3, false, true}, {nsteps, true, true}};
    for (int k = 1; k <= nsteps; ++k)
        rows.push_back({k, k % 2 == 0});
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << (r.solver ? "solver " : "") << "kill in step "
                                          << r.kill_in_step
                                          << (r.after_solve ? " after the solve" : ""));
        WorkFolder wf;
        Programs killer;
        const std::string solve = "\"$REAL/potsolv\" || exit 1\n";
        killer.script("potsolv", count_calls("potsolv") +
                                     "if [ -f kill-at ] && [ $n -eq $(cat kill-at) ]; then\n" +
                                     (r.after_solve ? solve : "") + "rm kill-at\nkill -9 " +
                                     (r.solver ? "$$" : "$PPID") + "\nexit 0\nfi\n" + solve);
        in.put(wf);
        const auto inputs = wf.contents();
        if (r.kill_in_step > 0) {
            wf.write("kill-at", std::to_string(r.kill_in_step) + "\n");
            const int status = killer.run(wf);
            EXPECT_TRUE(r.solver ? status == 1 : status != 0) << status;
            ASSERT_FALSE(wf.exists("kill-at"));
        } else {
            ASSERT_EQ(killer.run(wf), 0) << wf.read("timeloop.log");
        }
        if (r.solver)
            expect_failed_in_step(wf, clean, inputs, r.kill_in_step);
        ASSERT_EQ(run_when_free(killer, wf), 0) << wf.read("timeloop.log");
        expect_same_steps(wf, clean, nsteps);
        EXPECT_NE(wf.read("timeloop.log")
                      .find("  Note. sc-prop-struct.tmp holds the scaled properties of an "
                            "earlier run:\n        sc-prop-struct.org stays the base.\n"),
                  std::string::npos);
    }
}

// A fresh input under "sc-prop-struct.tmp" after a run (the splitter run
// again) is the next run's base, even with the records of a scaled set: the
// splitter writes the records alone, without the mark a scaled set carries.
TEST(TimeloopRerun, FreshPropertiesAfterARunBecomeTheBase)
{
    const Inputs in;
    WorkFolder wf;
    Programs p;
    in.put(wf);
    Steps s;
    s.nsteps = 2;   // the last factor 0.5
    s.maxtdat = 5;
    s.convert = 0;
    write_steps(wf, s);
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    const std::string scaled = wf.read("sc-prop-struct.tmp");
    const std::string org = wf.read("sc-prop-struct.org");
    ASSERT_NE(scaled, org);
    ASSERT_GT(scaled.size(), 32u);
    const std::string records = scaled.substr(0, scaled.size() - 32);
    std::filesystem::remove(wf.file("sc-prop-struct.tmp"));
    wf.write("sc-prop-struct.tmp", records);
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    EXPECT_EQ(wf.read("sc-prop-struct.org"), records);
    EXPECT_EQ(wf.read("timeloop.log").find("stays the base"), std::string::npos);
}

// A run that stops on its control or dimension file leaves no per-step
// result of the run before.
TEST(TimeloopRerun, BrokenSettingsLeaveNoEarlierStep)
{
    struct Row {
        const char* file;
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"sc-cntl-data.txt", "1 1x 1 1 1 1\n", "illegal integer parameter"},
        {"t-dimension-data.txt", "7\n", "at line : 7"},
    };
    const Inputs in;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        WorkFolder wf;
        Programs p;
        in.put(wf);
        ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
        wf.write(r.file, r.text);
        EXPECT_EQ(p.run(wf), 1);
        EXPECT_NE(wf.read("timeloop.log").find(r.error), std::string::npos)
            << wf.read("timeloop.log");
        for (int k = 1; k <= nsteps; ++k)
            for (const char* pattern : step_files)
                EXPECT_FALSE(wf.exists(step_name(pattern, k))) << step_name(pattern, k);
        EXPECT_FALSE(wf.exists("sc-npresl-struct.tmp"));
    }
}

// A fresh start takes the node values saved for step 0 (modelprep's initial
// temperatures), never a hand-over an earlier run left; a second fresh run
// gives the first one's results.
TEST(TimeloopRerun, FreshStartBeginsAtStepZerosValues)
{
    WorkFolder wf;
    Programs p;
    const Model m = body();
    Heat h = ramped();
    h.h0x = 0.0;
    write_model(wf, m, h, step_dt);
    Steps s;
    s.nsteps = 2;
    write_steps(wf, s);
    wf.write("sc-nresl-struct-00000.tmp", uniform_nresl(m, 20.0));
    wf.write("sc-npresl-struct.tmp", uniform_nresl(m, 100.0));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    const std::string first = wf.read("sc-nresl-struct-00002.tmp");
    for (int k = 1; k <= 2; ++k) {
        // Insulated and uniformly heated: each step adds q dt / c.
        const double expected = 20.0 + k * h.q * step_dt / h.cap;
        for (const auto& [nog, v] : node_values(wf.read(step_name("sc-nresl-struct-%05d.tmp", k))))
            EXPECT_NEAR(v, expected, 1e-9 * expected) << "step " << k << " node " << nog;
    }
    EXPECT_NE(wf.read("timeloop.log").find("    === set sc-npresl-struct.tmp ===\n"),
              std::string::npos);
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    EXPECT_EQ(wf.read("sc-nresl-struct-00002.tmp"), first);
    EXPECT_EQ(wf.read("sc-nresl-struct-00000.tmp"), uniform_nresl(m, 20.0));
}

// The node values a step starts from: the start file of a fresh run, the
// saved step of a restart and each step's own result must hold every node
// of the model once, or the solver would start that node at 0.

namespace {

constexpr double t_start = 60.0;

// Node records of body() with one value, in the order given, and the end
// record.
std::string records(const std::vector<int>& nogs, double value = t_start)
{
    std::string bytes;
    for (int nog : nogs)
        bytes += i32(nog) + i32(0) + f64(value);
    return bytes + std::string(16, '\0');
}

// body()'s nodes 1..12 (maxnog 13) without one.
std::vector<int> all_but(int left_out)
{
    std::vector<int> v;
    for (int n = 1; n <= 12; ++n)
        if (n != left_out)
            v.push_back(n);
    return v;
}

// Insulated and uniformly heated: each step adds q dt / c at every node.
Heat heated()
{
    Heat h = ramped();
    h.h0x = 0.0;
    return h;
}

void write_run(const WorkFolder& wf, int restart)
{
    write_model(wf, body(), heated(), step_dt);
    Steps s;
    s.restart = restart;
    s.t0 = restart * step_dt;
    write_steps(wf, s);
}

} // namespace

TEST(TimeloopRerun, StartValuesHoldEachNodeOnceOrTheRunStops)
{
    std::vector<int> shuffled = all_but(0);
    std::swap(shuffled[0], shuffled[11]);
    std::swap(shuffled[3], shuffled[7]);
    // In place of node 6's record (the count stays within maxnog).
    std::vector<int> twice = all_but(6);
    twice.insert(twice.begin() + 5, 5);
    std::vector<int> foreign = all_but(6);
    foreign.push_back(13);
    const char* const start = "sc-nresl-struct-00000.tmp";
    const auto fresh = [&](std::string bytes) {
        return [start, bytes](WorkFolder& wf, Programs&) {
            write_run(wf, 0);
            wf.write(start, bytes);
        };
    };
    std::string nan_at_node3 = records(all_but(0));
    nan_at_node3.replace(2 * 16 + 8, 8, f64(std::numeric_limits<double>::quiet_NaN()));
    const std::string in_start = "      Error. in sc-nresl-struct-00000.tmp(r).\n";
    // The solver's own result with the record of node 5 (the fifth) cut out.
    const std::string drop_node5 =
        "\"$REAL/potsolv\" || exit 1\nhead -c 64 sc-nresl-struct.tmp > cut\n"
        "tail -c +81 sc-nresl-struct.tmp >> cut\nmv cut sc-nresl-struct.tmp\n";

    struct Row {
        const char* what;
        std::function<void(WorkFolder&, Programs&)> setup;
        const char* file;   // named by the error; nullptr: the run goes through
        int node;           // named by the error too (0: none)
        std::string tail;   // of the log
        bool loop_begun;
    };
    const Row rows[] = {
        {"each node once, in another order", fresh(records(shuffled)), nullptr, 0, "", true},
        {"a node left out", fresh(records(all_but(5))), start, 5,
         in_start + "             no record of node no. 5.\n", false},
        {"a node twice", fresh(records(twice)), start, 5,
         in_start + "             two records of node no. 5.\n", false},
        {"a node the model lacks", fresh(records(foreign)), start, 13,
         in_start + "             node no. 13 is no node of the model.\n", false},
        {"cut short", fresh(records(all_but(0)).substr(0, 40)), start, 0, in_start, false},
        {"a node beyond maxnog", fresh(records({1, 2, 99})), start, 0,
         "      Error. node no. over the limit.\n"
         "             in sc-nresl-struct-00000.tmp, record 3: nog = 99, outside 0 .. maxnog = 13.\n",
         false},
        {"a value that is no number", fresh(nan_at_node3), start, 0,
         "      Error. in sc-nresl-struct-00000.tmp(r:aval).\n"
         "             a value is not a finite number.\n",
         false},
        {"a restart's saved step with a node left out",
         [](WorkFolder& wf, Programs&) {
             write_run(wf, 2);
             wf.write("sc-nresl-struct-00002.tmp", records(all_but(7)));
         },
         "sc-nresl-struct-00002.tmp", 7,
         "      Error. in sc-nresl-struct-00002.tmp(r).\n             no record of node no. 7.\n",
         false},
        {"a step's result with a node left out",
         [&](WorkFolder& wf, Programs& p) {
             write_run(wf, 0);
             p.script("potsolv", drop_node5);
         },
         "sc-nresl-struct.tmp", 5,
         "      Error. in sc-nresl-struct.tmp(r).\n             no record of node no. 5.\n", true},
        {"a 3-D step's result with a node twice",
         [&](WorkFolder& wf, Programs& p) {
             // A solid model's run converts nothing; its solver reads only the
             // property file the steps scale.
             write_run(wf, 0);
             Steps s;
             s.convert = 0;
             write_steps(wf, s);
             wf.write("t-dimension-data.txt", "2\n");
             wf.write("sc-prop-struct.tmp", i32(1) + std::string(84, '\0') + std::string(88, '\0'));
             wf.write("nresl.bin", records(twice));
             p.script("magfield3d", "cp nresl.bin sc-nresl-struct.tmp\n");
         },
         "sc-nresl-struct.tmp", 5,
         "      Error. in sc-nresl-struct.tmp(r).\n             two records of node no. 5.\n", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        Programs p;
        r.setup(wf, p);
        const int status = p.run(wf);
        const std::string log = wf.read("timeloop.log");
        EXPECT_EQ(log.find("the loop of time step") != std::string::npos, r.loop_begun) << log;
        if (r.file == nullptr) {
            EXPECT_EQ(status, 0) << log;
            const double expected = t_start + heated().q * step_dt / heated().cap;
            const auto t = node_values(wf.read("sc-nresl-struct-00001.tmp"));
            EXPECT_EQ(t.size(), 12u);
            for (const auto& [nog, v] : t)
                EXPECT_NEAR(v, expected, 1e-9 * expected) << "node " << nog;
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(log.ends_with(r.tail)) << log;
        const std::string err = wf.stderr_text();
        EXPECT_NE(err.find("Error. "), std::string::npos) << err;
        EXPECT_NE(err.find("in " + std::string(r.file)), std::string::npos) << err;
        if (r.node > 0) {
            const std::string node = "node no. " + std::to_string(r.node);
            const std::size_t at = err.find(node);
            const bool whole = at != std::string::npos &&
                               !std::isdigit(static_cast<unsigned char>(err[at + node.size()]));
            EXPECT_TRUE(whole) << err;
        }
        EXPECT_FALSE(wf.exists("sc-npresl-struct.tmp"));
        EXPECT_FALSE(wf.exists("sc-nresl-struct-00001.tmp"));
        EXPECT_FALSE(wf.exists("sc-nresl-struct-00003.tmp"));
    }
}

// A heated body stepped n times, converted by the run.
void write_heating(const WorkFolder& wf, const Model& m, int n)
{
    Heat h;
    h.q = 1.0;
    write_model(wf, m, h, 1.0);
    Steps s;
    s.nsteps = n;
    write_steps(wf, s);
}

// The real solver at an iteration limit of 1 misses its tolerance in every
// step; the run keeps each step's results.
TEST(TimeloopRerun, PotsolvAtItsIterationLimitWarnsInEveryStep)
{
    WorkFolder wf;
    Programs p;
    const Model m = selka_test::grid_model(204, 6, 4, 0.0, 0.6, 0.4);
    Heat h = ramped();   // the impressed field makes the field non-uniform
    write_model(wf, m, h, 1.0);
    wf.write("sc-cntl-data.txt",
             road_test::limits(m, true) + "0 1 0 0 0 0\n1 1\n1 1\n1 1e-14 1.0\n0 0\n");
    Steps s;
    s.nsteps = 2;
    write_steps(wf, s);
    EXPECT_EQ(p.run(wf), 2) << wf.read("timeloop.log");
    const std::string log = wf.read("timeloop.log");
    for (int k = 1; k <= 2; ++k) {
        const std::string line =
            "      Warning. potsolv.exe ended with status 2 (a tolerance missed) in step " +
            std::to_string(k) + "; its results are used.\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_TRUE(wf.exists(step_name("sc-nresl-struct-%05d.tmp", k)));
    }
}

// A program of the loop that ends 2 has written its results: the run goes
// on with them, says which step, and ends 2 after its end line. Status 1
// still stops it.
TEST(TimeloopRerun, ToleranceMissedInAStepWarnsAndGoesOn)
{
    struct Row {
        const char* program;
        std::string body;
        int status;
        const char* tail;
    };
    const std::string once = "[ $n -eq 2 ] && exit 2\nexit 0\n";
    const Row rows[] = {
        {"potsolv", "\"$REAL/potsolv\" || exit 1\n" + once, 2,
         "      Warning. potsolv.exe ended with status 2 (a tolerance missed) in step 2; its "
         "results are used.\n"},
        {"potsolv", "\"$REAL/potsolv\" || exit 1\n[ $n -eq 2 ] && exit 1\nexit 0\n", 1,
         "  Error. Can't execute potsolv.exe.\n"
         "             potsolv.exe ended with status 1: see potsolv.log\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tail);
        WorkFolder wf;
        Programs p;
        p.script(r.program, count_calls(r.program) + r.body);
        write_heating(wf, body(), 3);
        EXPECT_EQ(p.run(wf), r.status);
        const std::string log = wf.read("timeloop.log");
        if (r.status == 2) {
            const std::size_t at = log.find(r.tail);
            ASSERT_NE(at, std::string::npos) << log;
            EXPECT_LT(at, log.find("isteps = 3")) << log;
            EXPECT_TRUE(log.ends_with("    === The end. ===\n")) << log;
            EXPECT_NE(wf.stderr_text().find(r.tail), std::string::npos) << wf.stderr_text();
            for (int k = 1; k <= 3; ++k)
                EXPECT_TRUE(wf.exists(step_name("sc-nresl-struct-%05d.tmp", k))) << k;
        } else {
            EXPECT_TRUE(log.ends_with(r.tail)) << log;
            EXPECT_FALSE(wf.exists("sc-nresl-struct-00002.tmp"));
        }
    }
}
