// The record over the road of examples/road: two or more steps skipped in
// a row are refused naming the earliest, a B-H table is a source of the
// driver's results, and a variable in the environment turns nothing off.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../road/road_run.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

using namespace road_test;

// One finished road is built, and every case then works in its own copy of it, so that an edit
// made for one case can't reach the next. A case edits an input with sed, reruns some of the steps
// and leaves out the one that should have followed the edit; the last step run must then be
// refused. run_slip_steps runs the steps and hands back the standard error, in which, or in the
// log a case names, the message is looked for.
struct Skip {
    const char* what;
    std::vector<std::vector<std::string>> steps;   // run in order, the last refused
    const char* message;   // in the last one's standard error, or in its log
    const char* log = "";  // the log that holds the message ("": standard error)
};

TEST(RecordsRoad, StepsSkippedInARowAreRefusedNamingTheEarliest)
{
    const std::vector<std::string> modelprep = {"modelprep", "0", "0"};
    const Skip skips[] = {
        {"t-prop-data.txt's J0 doubled, inpsplit and satmag-n1 skipped",
         {{"sh", "sed -i 's/2.00000E+06/4.00000E+06/' t-prop-data.txt"}, {"losscalc"}},
         "losscalc: Error. as-prop-struct.tmp was made by inpsplit from another t-prop-data.txt: "
         "run inpsplit again, then the steps after it."},
        {"Ana.csv's J0 doubled, modelprep to losscalc skipped",
         {{"sh", "sed -i 's/^1,1,2.0e6,50.0$/1,1,4.0e6,50.0/' Ana.csv"}, {"reswrite"}},
         "was made by modelprep from another Ana.csv: run modelprep again, then the steps after "
         "it."},
        {"a B-H point of the copper changed, satmag-n1 forgotten",
         {{"sh", "sed -i '0,/^2,100000.0,100000.0$/s//2,100000.0,150000.0/' Prop.csv"},
          modelprep,
          {"inpsplit"},
          {"losscalc"}},
         "was made by satmag-n1 from another bh-table-data.txt: run satmag-n1 again, then the "
         "steps after it."},
        {"the B-H iteration limit cut, satmag-n1 forgotten",
         {{"sh", "sed -i '1s/^\\( *[0-9]* *\\)[0-9]*/\\12/' bh-cntl-data.txt"}, {"reswrite"}},
         "from another bh-cntl-data.txt: run satmag-n1 again, then the steps after it."},
        {"the variable exported as a script keeps it: refused as without it",
         {{"sh", "sed -i 's/2.00000E+06/4.00000E+06/' t-prop-data.txt"},
          {"sh", "export SELKA_TAKEN_AS_IS=as-prop-struct.tmp; exec \"$0\"",
           (selka_test::bin_dir() / "losscalc").string()}},
         "losscalc: Error. as-prop-struct.tmp was made by inpsplit from another t-prop-data.txt"},
        {"the variable exported for reswrite",
         {{"sh", "sed -i 's/2.00000E+06/4.00000E+06/' t-prop-data.txt"},
          {"sh", "export SELKA_TAKEN_AS_IS=as-prop-struct.tmp; exec \"$0\"",
           (selka_test::bin_dir() / "reswrite").string()}},
         "reswrite: Error. as-prop-struct.tmp was made by inpsplit from another t-prop-data.txt"},
        {"the variable exported for coilcalc, the solver forgotten",
         {{"sh", "sed -i 's/^1,1,2.0e6,50.0$/1,1,4.0e6,50.0/' Ana.csv"},
          modelprep,
          {"sh", "export SELKA_TAKEN_AS_IS=fort.15; exec \"$0\"",
           (selka_test::bin_dir() / "coilcalc").string()}},
         "from another t-prop-data.txt: run inpsplit again, then the steps after it.",
         "coilcalc.log"},
    };
    WorkFolder out;
    const fs::path road = run_road(out);
    // The road must have reached its last result; otherwise a refusal below could come from a file
    // that was never made.
    ASSERT_TRUE(fs::exists(road / "Model_post.pst"));
    int n = 0;
    for (const Skip& s : skips) {
        SCOPED_TRACE(s.what);
        // The copies are named skip1, skip2 and so on, since the case texts hold spaces and
        // quotes.
        const fs::path dir = out.path() / ("skip" + std::to_string(++n));
        fs::copy(road, dir, fs::copy_options::recursive);
        std::string err;
        const bool in_err = *s.log == '\0';
        // When the message belongs in a log, an empty text is passed here and the log is searched
        // below.
        run_slip_steps(out, dir, s.steps, true, 1, in_err ? s.message : "", {}, {}, err);
        // A fatal assertion inside a called function leaves only that function, so the test has to
        // ask for it and stop by itself.
        if (::testing::Test::HasFatalFailure())
            return;
        if (!in_err) {
            const std::string log = file_text(dir / s.log);
            EXPECT_NE(log.find(s.message), std::string::npos) << log;
        }
        // The cases that export the variable are picked by the word "variable" in their text:
        // rewording one without it drops this check.
        if (std::string(s.what).find("variable") != std::string::npos) {
            EXPECT_NE(err.find("Note. SELKA_TAKEN_AS_IS is set in the environment and ignored"),
                      std::string::npos)
                << err;
        }
    }
}

} // namespace
