// A result a step made from a file changed since is refused on standard
// error with its reason, not with the reader's step alone: the one line
// names the file, the writer to run again and coilcalc.log, which holds it.
#include <gtest/gtest.h>

#include <string>

#include "coil_fixture.hpp"
#include "record_identity.hpp"
#include "work_folder.hpp"

using selka_test::record_identity;
using selka_test::WorkFolder;

TEST(CoilcalcRefusal, AStaleResultGivesItsReasonOnStandardError)
{
    // Each kind's element results, and the element file of the first kind.
    const struct {
        const char* kind;
        const char* file;
    } rows[] = {{"2", "as-eresl-struct.tmp"}, {"1", "at-eresl-struct.tmp"},
                {"0", "sc-felm-struct.tmp"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        WorkFolder wf;
        coil_fix::write_all(wf, coil_fix::two_elements());
        wf.write("fort.15", std::string("1.0 1 0 ") + r.kind + " 50 0\n");
        wf.write("t-prop-data.txt", "as the solver read it\n");
        wf.write("made-from.txt", "made-from 1\nfile " + record_identity(wf, r.file) +
                                      " harmsolv " + r.file + "\nfrom " +
                                      record_identity(wf, "t-prop-data.txt") +
                                      " t-prop-data.txt\nend\n");
        ASSERT_EQ(wf.run("coilcalc"), 0) << wf.stderr_text();
        wf.write("t-prop-data.txt", "changed since\n");
        EXPECT_EQ(wf.run("coilcalc"), 1);
        const std::string line = std::string("Error. ") + r.file +
                                 " was made by harmsolv from another t-prop-data.txt: run "
                                 "harmsolv again, then the steps after it.";
        EXPECT_EQ(wf.stderr_text(), "coilcalc: " + line + " (log coilcalc.log)\n");
        EXPECT_NE(wf.read("coilcalc.log").find("  " + line + "\n"), std::string::npos);
        EXPECT_EQ(wf.read("fort.17"), "");
    }
}
