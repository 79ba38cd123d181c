// Settings that stop timeloop before its first step: each case changes one
// input of a good model and names the lines the log must end with.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <functional>

#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

// One row of the table: a label, an edit to a work folder that already holds a good model, and the
// text the log must end with.
struct Case {
    const char* what;
    // Runs after the model and step files are written, so it can delete, replace or add a file.
    std::function<void(WorkFolder&)> change;
    // Compared with the end of the log, not searched for in it: output after these lines fails the
    // row.
    std::string tail;
};

} // namespace

// Each row must give exit status 1, the expected last log lines and no sign of a started step. The
// status alone would not tell one refusal from another.
TEST(TimeloopErrors, PreparationStopsWithItsLines)
{
    // Declared outside the loop because the model is the same for each row; only the files in the
    // folder differ.
    const Model m = selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1);
    const std::string cntl_head = road_test::limits(m, true);
    // A row that writes a file replaces it whole, so its other fields repeat good values. For
    // example, "0 3 2 0 1" asks for a linear restart from step 3, and the new folder has no
    // sc-nresl-struct-00003.tmp.
    const Case cases[] = {
        {"step data missing", [](WorkFolder& wf) { std::filesystem::remove(wf.file("at-step-data.txt")); },
         "    === Now, reading at-step-data.txt ===\n" + selka_test::cant_open_log("at-step-data.txt")},
        {"nodal variant of the step data", [](WorkFolder& wf) { wf.write("at-step-data.txt", "0 0 2 0 1 1\n0.0\n"); },
         "      Error. no. of parameters is illegal.\n             at line : 0 0 2 0 1 1\n"},
        {"no step", [](WorkFolder& wf) { wf.write("at-step-data.txt", "0 0 0 0 1\n0.0\n"); },
         "             at line : 0 0 0 0 1\n"
         "             step count \"0\" below 1 at at-step-data.txt, line 1.\n"},
        {"text switch on",
         [&](WorkFolder& wf) { wf.write("sc-cntl-data.txt", cntl_head + "1 1 0 0 0 0\n1 1\n" + road_test::iccg_lines); },
         "  Error. sc_cntl.iswtxt is not 0.\n"},
        // Each step adds delta_t to the time: steps of no time, or back in
        // time, whatever iswtrans says.
        {"time steps of no time",
         [&](WorkFolder& wf) { wf.write("sc-cntl-data.txt", cntl_head + "0 1 0 0 0 0\n0 0.0\n" + road_test::iccg_lines); },
         "      Error. time step(cntl.delta_t) is zero.\n             at line : 0 0.0\n"
         "             time step delta_t (s) \"0.0\" not above 0 at sc-cntl-data.txt, line 3.\n"},
        {"time steps back in time",
         [&](WorkFolder& wf) { wf.write("sc-cntl-data.txt", cntl_head + "0 1 0 0 0 0\n1 -5.0\n" + road_test::iccg_lines); },
         "      Error. double parameter over the limit. ip = 2 \n             at line : 1 -5.0\n"
         "             time step delta_t (s) \"-5.0\" not above 0 at sc-cntl-data.txt, line 3.\n"},
        {"time steps back in time, no previous values",
         [&](WorkFolder& wf) { wf.write("sc-cntl-data.txt", cntl_head + "0 1 0 0 0 0\n0 -5.0\n" + road_test::iccg_lines); },
         "      Error. double parameter over the limit. ip = 2 \n             at line : 0 -5.0\n"
         "             time step delta_t (s) \"-5.0\" not above 0 at sc-cntl-data.txt, line 3.\n"},
        {"nonlinear control of another kind",
         [](WorkFolder& wf) {
             // The leading 1 selects the nonlinear run; the rest is two steps from the start, with
             // conversion and no time functions.
             wf.write("at-step-data.txt", "1 0 2 0 1\n0.0\n");
             wf.write("bh-cntl-data.txt", "1 20 1e-4 0 0 0\n");
         },
         "    === Now, checking bh-cntl-data.txt ===\n  Error. bh_cntl.isw_analysis is not 0.\n"
         "             at line : 1 20 1e-4 0 0 0\n"
         "             analysis kind isw_analysis \"1\" is not 0: timeloop steps the scalar "
         "analysis at bh-cntl-data.txt, line 1.\n"},
        {"nonlinear control converting texts",
         [](WorkFolder& wf) {
             wf.write("at-step-data.txt", "1 0 2 0 1\n0.0\n");
             // The first field stays 0, so the text switch at the end is the one setting under
             // test.
             wf.write("bh-cntl-data.txt", "0 20 1e-4 0 0 1\n");
         },
         "  Error. bh_cntl.iswtxt is not 0.\n             at line : 0 20 1e-4 0 0 1\n"
         "             text switch iswtxt \"1\" is not 0: timeloop converts the texts itself, "
         "by the conversion switch of at-step-data.txt at bh-cntl-data.txt, line 1.\n"},
        {"hysteresis tables in a linear run",
         [](WorkFolder& wf) { wf.write("hs-tableh-data.txt", "0\n"); },
         "  Error. Non-linear analysis is not choosen,\n         for hysteresis analysis.\n"},
        {"restart without the saved step",
         [](WorkFolder& wf) { wf.write("at-step-data.txt", "0 3 2 0 1\n1.5\n"); },
         "    === set sc-npresl-struct.tmp ===\n" + selka_test::cant_open_log("sc-nresl-struct-00003.tmp")},
        {"short circuit counts",
         [](WorkFolder& wf) { wf.write("t-volt-data2.tmp", i32(3) + i32(0)); },
         "    === Now, reading t-volt-data2.tmp ===\n      Error. in t-volt-data2.tmp(r:nvoltv).\n"},
        {"time functions missing",
         [](WorkFolder& wf) { wf.write("at-step-data.txt", "0 0 2 3 1\n0.0\n"); },
         "    === func. at_rd_tfunc_data ===\n" + selka_test::cant_open_log("at-tfunc-data.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps a file such as hs-tableh-data.txt from reaching the next
        // one.
        WorkFolder wf;
        Programs p;
        Heat h;
        write_model(wf, m, h, 1.0);
        Steps s;
        s.nsteps = 2;
        write_steps(wf, s);
        // Must follow write_model and write_steps, which would otherwise overwrite the change or
        // restore a removed file.
        c.change(wf);
        EXPECT_EQ(p.run(wf), 1);
        const std::string log = wf.read("timeloop.log");
        EXPECT_TRUE(log.size() >= c.tail.size() && log.ends_with(c.tail)) << log;
        // The driver logs this heading just before its first step, so its absence shows that
        // preparation ended the run.
        EXPECT_EQ(log.find("the loop of time step"), std::string::npos);
        // A finished step renames this log with its number, so this check catches a solver that
        // was started and left its log behind.
        EXPECT_FALSE(wf.exists("potsolv.log"));
    }
}
