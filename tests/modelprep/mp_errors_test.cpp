// Failed runs end with status 1 and one line on standard error, print
// nothing on standard output, and leave none of their outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

// Runs modelprep on the tiny model in throwaway folders and checks how it refuses wrong arguments
// and spoiled inputs. Both tables pair a named case with its arguments and a function that damages
// the folder after write_tiny has filled it, so the damage overwrites or removes a good input. The
// first table checks that a refusal comes before a given output appears. The second plants the
// outputs of an earlier run, whose names outputs_of learns from a complete run in a folder of its
// own, and expects them gone after the failure. The last test is the counterpart that succeeds:
// two thermal elements fed from one power file.
std::string tiny_msh() { return selka_test::msh_text(tiny_nodes, tiny_elems); }

TEST(ModelprepErrors, ArgumentCountTouchesNoFile)
{
    // None, one and three arguments, around the two a run takes: the step, then -1 for a thermal
    // run, 0 for all coils or a coil number.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"0"}, {"0", "0", "0"}}) {
        // A new folder per pass keeps files left by one argument list out of the count for the
        // next.
        WorkFolder wf;
        write_tiny(wf);
        EXPECT_EQ(run_modelprep(wf, args), 1) << args.size();
        // The four are what write_tiny lays down: Ana.csv, Prop.csv, Model.msh and the power file.
        // A fifth would be something the refused run wrote, a lower count an input it removed.
        EXPECT_EQ(wf.files().size(), 4u) << args.size();
    }
}

// Inputs that a run must refuse, each with the first output it must not
// have reached (or "" when it fails before any output).
TEST(ModelprepErrors, BadInputEndsTheRun)
{
    // Rows give the first four members. With `then` left null, nothing at all may follow the error
    // line.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::function<void(const WorkFolder&)> spoil;
        // "Ana.csv" here is a marker, not an output: it is an input that stays in place, and it
        // selects the stricter check that the folder still holds just its four files.
        const char* not_written;
        const char* then = nullptr;   // the line after the error line, where there is one
    } cases[] = {
        {"mode below -1", {"0", "-2"}, [](const WorkFolder&) {}, "Ana.csv"},
        {"coil number above the coil regions", {"0", "3"}, [](const WorkFolder&) {}, "t-dimension-data.txt"},
        {"negative step", {"-1", "0"}, [](const WorkFolder&) {}, "t-dimension-data.txt"},
        {"thermal step in no segment", {"5", "-1"}, [](const WorkFolder&) {}, "t-dimension-data.txt"},
        {"missing Ana.csv", {"0", "0"}, [](const WorkFolder& wf) { std::remove(wf.file("Ana.csv").c_str()); },
         "t-dimension-data.txt"},
        {"more than 100 regions", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "\n3\n", "\n101\n")); },
         "t-dimension-data.txt"},
        {"region name over 4 characters", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "BILL", "BILLET")); },
         "t-dimension-data.txt"},
        {"hex number", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "50.0\n", "0x32\n")); },
         "t-dimension-data.txt"},
        {"missing Prop.csv", {"0", "0"}, [](const WorkFolder& wf) { std::remove(wf.file("Prop.csv").c_str()); },
         "t-cntl-data.txt"},
        {"columns that do not ascend", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "3,200.0,3.0e7", "3,90.0,3.0e7")); },
         "t-cntl-data.txt"},
        {"more than 100 columns", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "COPPER,2,3", "COPPER,2,101")); },
         "t-cntl-data.txt"},
        {"a material without columns", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "STEEL,2,3,x\n", "STEEL,0,0,x\n")); },
         "t-cntl-data.txt"},
        {"missing Model.msh", {"0", "0"}, [](const WorkFolder& wf) { std::remove(wf.file("Model.msh").c_str()); },
         "t-cntl-data.txt"},
        {"region index beyond the regions", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Model.msh", replace(tiny_msh(), "  203,    2,", "  203,    4,")); },
         "t-fixc-data.txt"},
        {"node number beyond the nodes", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Model.msh", replace(tiny_msh(), "    3,    5,    1\n", "    3,    6,    1\n")); },
         "t-fixc-data.txt"},
        {"element type 205", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Model.msh", replace(tiny_msh(), "  204,", "  205,")); },
         "t-fixc-data.txt"},
        // Refused in every mode, as typed.
        {"a zero time step in an electromagnetic step", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "3,0.5,0,1", "3,0.0,0,1")); },
         "t-dimension-data.txt"},
        {"a negative emissivity in an electromagnetic step", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "0,0.8\n", "0,-0.8\n")); },
         "t-dimension-data.txt"},
        {"elements of a material missing from Prop.csv", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "2,BILL,2,1", "2,BILL,7,1")); },
         "t-fixc-data.txt"},
        {"short sc-npresl-struct.tmp", {"2", "0"},
         [](const WorkFolder& wf) { wf.write("sc-npresl-struct.tmp", nresl_records({{2, 100.0}, {3, 100.0}}).substr(0, 32)); },
         "t-felm-data.txt"},
        {"missing power file", {"0", "-1"},
         [](const WorkFolder& wf) { std::remove(wf.file("pw-eresl-struct.tmp").c_str()); },
         "sc-proptv-struct.tmp"},
    };
    for (const auto& c : cases) {
        WorkFolder wf;
        write_tiny(wf);
        // Has to follow write_tiny, which would otherwise put the good inputs back over the
        // damage.
        c.spoil(wf);
        EXPECT_EQ(run_modelprep(wf, c.args), 1) << c.what;
        EXPECT_EQ(wf.stdout_text(), "") << c.what;
        const std::string& err = wf.stderr_text();
        // rfind with start position 0 can match only at the very beginning, so the result is 0
        // when the text starts with the prefix and npos otherwise.
        EXPECT_EQ(err.rfind("modelprep: Error. ", 0), 0u) << c.what << ": " << err;
        // Keeps the newline in `first`. If there is none, find gives npos, and npos + 1 wraps to
        // 0, so `first` is empty and the count of 1 on the next check fails instead of passing on
        // an unfinished line.
        const std::string first = err.substr(0, err.find('\n') + 1);
        EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(err.substr(first.size()), c.then != nullptr ? c.then : "") << c.what;
        // The conversion to std::string makes this compare characters; two const char* would
        // compare addresses.
        if (std::string(c.not_written) != "Ana.csv") {
            EXPECT_FALSE(wf.exists(c.not_written)) << c.what;
        } else {
            EXPECT_EQ(wf.files().size(), 4u) << c.what;
        }
    }
}

// The outputs of a mode and step, as a complete run leaves them.
std::set<std::string> outputs_of(const std::vector<std::string>& args)
{
    // Uses its own folder with undamaged inputs, so the names do not depend on the case under
    // test.
    WorkFolder wf;
    write_tiny(wf);
    // A step after 0 starts from the last node temperatures, given here for 2, 3 and 5, the nodes
    // of the one thermal element. Step 0 takes the initial temperature from Ana.csv instead, and a
    // thermal run then writes this file itself.
    if (args[0] != "0")
        wf.write("sc-npresl-struct.tmp", nresl_records({{2, 150.0}, {3, 180.0}, {5, 210.0}}));
    // Taken before the run, so that only names the run adds count as outputs. The temperature file
    // is therefore an output for a thermal step 0 but an input for step 1.
    const std::set<std::string> inputs = wf.files();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. A failure here is reported and the set is still returned.
    EXPECT_EQ(run_modelprep(wf, args), 0);
    return wf.files_besides(inputs);
}

// A run that fails, wherever it fails, leaves none of its outputs: neither
// an earlier run's (removed first) nor a part of its own (nothing is written
// before every input is read and every value checked). A temperature, a
// power density or a material value that is not finite is such a failure.
TEST(ModelprepErrors, AFailedRunLeavesNoOutput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // `error` is searched for as a part of the message, so a row can leave out what it does not
    // pin down, as "mesh cut short" does with the line number.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::function<void(const WorkFolder&)> spoil;
        const char* error;   // in the one line on standard error
    } cases[] = {
        {"missing Ana.csv", {"0", "0"},
         [](const WorkFolder& wf) { std::remove(wf.file("Ana.csv").c_str()); },
         "Error. Can't open Ana.csv."},
        {"missing Prop.csv", {"0", "-1"},
         [](const WorkFolder& wf) { std::remove(wf.file("Prop.csv").c_str()); },
         "Error. Can't open Prop.csv."},
        {"missing Model.msh", {"0", "0"},
         [](const WorkFolder& wf) { std::remove(wf.file("Model.msh").c_str()); },
         "Error. Can't open Model.msh."},
        {"mesh cut short", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Model.msh", tiny_msh().substr(0, tiny_msh().find("CONC"))); },
         "at Model.msh, line"},
        {"NaN node temperature, electromagnetic step", {"1", "0"},
         [nan](const WorkFolder& wf) { wf.write("sc-npresl-struct.tmp", nresl_records({{2, 150.0}, {3, nan}, {5, 210.0}})); },
         "Error. the temperature of thermal node 3 is not a finite number (sc-npresl-struct.tmp)."},
        {"infinite node temperature, thermal step", {"1", "-1"},
         [](const WorkFolder& wf) {
             wf.write("sc-npresl-struct.tmp",
                      nresl_records({{2, std::numeric_limits<double>::infinity()}, {3, 1.0}, {5, 1.0}}));
         },
         "Error. the temperature of thermal node 2 is not a finite number (sc-npresl-struct.tmp)."},
        {"element mean overflows", {"1", "-1"},
         [](const WorkFolder& wf) { wf.write("sc-npresl-struct.tmp", nresl_records({{2, 1e308}, {3, 1e308}, {5, 1e308}})); },
         "Error. the temperature of element 2 is not a finite number (Model.msh)."},
        {"NaN power density", {"0", "-1"},
         [nan](const WorkFolder& wf) { wf.write("pw-eresl-struct.tmp", pw_records({{1, 1.0}, {2, nan}})); },
         "Error. the power density of element 2 is not a finite number (pw-eresl-struct.tmp)."},
        {"power file in decreasing order", {"0", "-1"},
         [](const WorkFolder& wf) {
             // Turns on the last flag of region 1, which makes its quadrilateral thermal too.
             // Without this only element 2 would need a power record, and the missing element 1
             // would go unnoticed.
             wf.write("Ana.csv", replace(tiny_ana(), "1,COIL,1,2,1,0", "1,COIL,1,2,1,1"));
             // Element 1 is wanted first, but the first record is already of element 2. The record
             // of element 1 behind it does not count, since the file is expected in ascending
             // order.
             wf.write("pw-eresl-struct.tmp", pw_records({{2, 2.0e6}, {1, 1.0e6}}));
         },
         "Error. pw-eresl-struct.tmp holds no record of thermal element 1 (record 1 is of "
         "element 2)."},
        {"extrapolated conductivity overflows", {"0", "0"},
         [](const WorkFolder& wf) {
             // With the next replacement, copper's conductivity rises from 4e7 at 100 degrees to
             // 3e300 at 200, about 3e298 per degree. Carried on to 1e306 degrees that is far above
             // the largest double, about 1.8e308, though both inputs are finite.
             wf.write("Ana.csv", tiny_ana("2DIM", 1e306));
             wf.write("Prop.csv", replace(tiny_prop, "3,200.0,3.0e7", "3,200.0,3.0e300"));
         },
         "Error. the conductivity of element 1 is not a finite number (Model.msh)."},
        {"negative conductivity", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "1,20.0,5.0e7", "1,20.0,-5.0e7")); },
         "Error. electrical conductivity (S/m) \"-5.0e7\" below 0 at Prop.csv, line 5."},
        // Copper falls by 1e5 S/m per degree beyond its 200-degree column.
        {"conductivity extrapolated below 0", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", tiny_ana("2DIM", 600.0)); },
         "Error. the conductivity of element 1 at 600 degrees is -1e+07 S/m, below 0: the columns "
         "of material 1 give none there in Prop.csv."},
        {"negative thermal conductivity", {"0", "-1"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "5.0e7,400.0", "5.0e7,-400.0")); },
         "Error. thermal conductivity (W/(m K)) \"-400.0\" below 0 at Prop.csv, line 5."},
        {"negative heat capacity", {"0", "-1"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "400.0,3.4e6", "400.0,-3.4e6")); },
         "Error. heat capacity (J/(m3 K)) \"-3.4e6\" below 0 at Prop.csv, line 5."},
        // Steel's falls by 0.05 W/(m K) per degree beyond its 200-degree
        // column: 40 - 0.05 x 1000 at 1200 degrees.
        {"thermal conductivity extrapolated below 0", {"0", "-1"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", tiny_ana("2DIM", 1200.0)); },
         "Error. the thermal conductivity of element 2 at 1200 degrees is -10 W/(m K), below 0: "
         "the columns of material 2 give none there in Prop.csv."},
        // Falling from 4e6 at 100 to 3e6 at 200 degrees: 3e6 - 1e4 x 400 at 600.
        {"heat capacity extrapolated below 0", {"0", "-1"},
         [](const WorkFolder& wf) {
             wf.write("Ana.csv", tiny_ana("2DIM", 600.0));
             // Only the heat capacity of the 200-degree column changes. Steel's thermal
             // conductivity at 600 degrees is still 40 - 0.05 x 400 = 20, so it is not refused
             // ahead of the heat capacity.
             wf.write("Prop.csv", replace(tiny_prop, "40.0,4.5e6", "40.0,3.0e6"));
         },
         "Error. the heat capacity of element 2 at 600 degrees is -1e+06 J/(m3 K), below 0: the "
         "columns of material 2 give none there in Prop.csv."},
        // Steel's thermal conductivity kept at 45 past 100 degrees, where it
        // would fall below 0 first.
        // Ana.csv: the segments on lines 12 and 13, the boundary on line 15.
        {"a segment with steps of no time", {"0", "-1"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "3,0.5,0,1", "3,0.0,0,1")); },
         "Error. time step (s) \"0.0\" not above 1e-60 in a segment with steps (the solvers take a "
         "shorter step for none and solve the steady state) at Ana.csv, line 12."},
        {"a segment with steps back in time", {"0", "-1"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "2,1.0,0,0", "2,-1.0,0,0")); },
         "Error. time step (s) \"-1.0\" not above 1e-60 in a segment with steps (the solvers take a "
         "shorter step for none and solve the steady state) at Ana.csv, line 13."},
        {"a thermal step without segments", {"0", "-1"},
         [](const WorkFolder& wf) {
             // The segment count goes to 0 together with both segment lines; leaving the lines in
             // would shift what is read after them.
             wf.write("Ana.csv", replace(tiny_ana(), "\n2\n3,0.5,0,1\n2,1.0,0,0\n", "\n0\n"));
         },
         "Error. step 0 lies in no time segment (0 steps in all) in Ana.csv."},
        {"a negative heat-transfer coefficient", {"0", "-1"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "0,0.8\n", "1,-10.0\n")); },
         "Error. heat-transfer coefficient (W/(m2 K)) \"-10.0\" below 0 at Ana.csv, line 15."},
        {"a negative emissivity", {"0", "-1"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "0,0.8\n", "0,-0.8\n")); },
         "Error. emissivity \"-0.8\" below 0 at Ana.csv, line 15."},
        {"radiation coefficient overflows", {"0", "-1"},
         [](const WorkFolder& wf) {
             // The radiation coefficient grows with the cube of the temperature: 1e110 cubed is
             // 1e330, beyond a double, while the temperature itself and its square, 1e220, are
             // still finite.
             wf.write("Ana.csv", tiny_ana("2DIM", 1e110));
             // Makes the 200-degree thermal conductivity equal to the 45 at 100 degrees, so
             // extrapolation stays at 45. With 40 it would go below 0 at this temperature and end
             // the run with another error.
             wf.write("Prop.csv", replace(tiny_prop, "8.0e6,40.0", "8.0e6,45.0"));
         },
         "Error. the heat-transfer coefficient of the edge 5-2 is not a finite number (Model.msh)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_tiny(wf);
        // Same temperatures as in outputs_of, written before the spoil so that a row can replace
        // them with a NaN or an infinity.
        if (c.args[0] != "0")
            wf.write("sc-npresl-struct.tmp", nresl_records({{2, 150.0}, {3, 180.0}, {5, 210.0}}));
        // What an earlier run of the same mode and step left.
        const std::set<std::string> outputs = outputs_of(c.args);
        // Stale copies make the later check meaningful: an output that was never there could not
        // show that the run removes it.
        for (const std::string& f : outputs)
            wf.write(f, "earlier\n");
        // Must come after the stale files are written, because the record identifies them by their
        // present content. Without it they would pass for a user's files, which a run keeps aside.
        record_as_modelprep(wf, outputs);
        c.spoil(wf);
        // Taken after the spoil, so a file the row deleted is not expected back. It also contains
        // the planted outputs, which the last loop has to leave out.
        const std::set<std::string> inputs = wf.files();
        EXPECT_EQ(run_modelprep(wf, c.args), 1);
        const std::string err = wf.stderr_text();
        EXPECT_EQ(err.rfind("modelprep: ", 0), 0u) << err;
        // A successful run prints a note about region 3, which has no elements; a failed one must
        // print the error line alone, without that note.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // The circuit list is an output only when "Ana.csv" says so: an
        // unread one leaves the front end's list alone.
        const bool ana_read = wf.exists("Ana.csv");
        // For the row without Ana.csv, t-volt-data.txt must still exist and the other outputs must
        // be gone; in the remaining rows the expected value is false for each output.
        for (const std::string& f : outputs)
            EXPECT_EQ(wf.exists(f), f == "t-volt-data.txt" && !ana_read) << f;
        // An input the run reads stays; only outputs are removed.
        for (const std::string& f : inputs) {
            if (!outputs.contains(f)) {
                EXPECT_TRUE(wf.exists(f)) << f;
            }
        }
    }
}

// The accepted form of the decreasing power file above: the same two thermal elements, with their
// records in ascending order.
TEST(ModelprepErrors, IncreasingPowerFileFeedsEveryThermalElement)
{
    WorkFolder wf;
    // Makes region 1 thermal, so that element 1 takes its own record instead of being passed over
    // as in the plain tiny model.
    write_tiny(wf, replace(tiny_ana(), "1,COIL,1,2,1,0", "1,COIL,1,2,1,1"));
    wf.write("pw-eresl-struct.tmp", pw_records({{1, 1.0e6}, {2, 2.0e6}}));
    EXPECT_EQ(run_modelprep(wf, {"0", "-1"}), 0);
    std::string sc = wf.read("sc-propsc-struct.tmp");
    // Two records of 80 bytes, one per thermal element, and a closing one. ASSERT ends the test
    // here, so the reads below cannot run past a shorter file.
    ASSERT_EQ(sc.size(), 3 * 80u);
    // The first double follows two 4-byte integers, hence offset 8. Exact equality holds because
    // the power density is passed on unchanged in step 0, whose segment has heating on.
    EXPECT_EQ(selka_test::f64_at(sc, 8), 1.0e6);
    EXPECT_EQ(selka_test::f64_at(sc, 80 + 8), 2.0e6);
}

} // namespace
