// An input that is not there names why where it can: a step skipped names
// the program that writes the file, and a name typed in another case the
// name the folder holds.
#include <gtest/gtest.h>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

const std::string case_sensitive = "File names are case-sensitive: the folder holds ";

} // namespace

TEST(MissingInput, ANameInAnotherCaseIsNamed)
{
    const struct {
        const char* file;   // of the tiny files
        const char* as;     // its name in the folder
    } cases[] = {
        {"Ana.csv", "ana.csv"},
        {"Prop.csv", "PROP.CSV"},
        {"Model.msh", "model.msh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.as);
        WorkFolder wf;
        write_tiny(wf);
        std::filesystem::rename(wf.file(c.file), wf.file(c.as));
        EXPECT_EQ(run_modelprep(wf, {"0", "0"}), 1);
        EXPECT_EQ(wf.stderr_text(), std::string("modelprep: Error. Can't open ") + c.file + ". " +
                                        case_sensitive + c.as + ", not " + c.file + ".\n");
    }
}

// The road of the tiny files with a step left out: the next program names
// the step.
TEST(MissingInput, AStepSkippedNamesTheProgramThatWritesTheFile)
{
    const struct {
        const char* what;
        std::vector<const char*> before;   // the programs run before it
        const char* program;
        std::string line;   // its line on standard error
    } cases[] = {
        {"losscalc before satmag-n1", {"inpsplit"}, "losscalc",
         "losscalc: Error. Can't open as-felm-struct.tmp. as-felm-struct.tmp is written by "
         "satmag-n1, satmag or harmsolv: run satmag-n1 first. (log losscalc.log)\n"},
        {"satmag-n1 before inpsplit", {}, "satmag-n1",
         "satmag-n1: Error. Can't open bh-cntl-data.txt. bh-cntl-data.txt is written by "
         "inpsplit when itmax_bh (line 10 of t-cntl-data.txt) is above 0: run inpsplit first. "
         "(log satmag.log)\n"},
        {"the thermal step before losscalc", {}, "modelprep",
         "modelprep: Error. Can't open pw-eresl-struct.tmp. pw-eresl-struct.tmp is written by "
         "losscalc at the end of the electromagnetic step: run losscalc first.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        write_tiny(wf);
        std::filesystem::remove(wf.file("pw-eresl-struct.tmp"));
        ASSERT_EQ(run_modelprep(wf, {"0", "0"}), 0) << wf.stderr_text();
        for (const char* p : c.before)
            ASSERT_EQ(wf.run(p), 0) << p << wf.stderr_text();
        const std::vector<std::string> args =
            std::string(c.program) == "modelprep" ? std::vector<std::string>{"0", "-1"}
                                                  : std::vector<std::string>{};
        EXPECT_EQ(wf.run(c.program, args), 1);
        EXPECT_EQ(wf.stderr_text(), c.line);
    }
}
