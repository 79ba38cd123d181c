// A control file edited by hand after a split (a restart set in
// "at-step-data.txt") is the user's: a split again keeps it under
// "<name>.user" with a Note, whether it ends well or stops on the master,
// and removes the files that are as it wrote them without a word.
#include <gtest/gtest.h>

#include <string>

#include "heatup_texts.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

TEST(InpsplitUsersFiles, AHandEditedControlFileIsKeptAside)
{
    const std::string edited = "0 2 2 6 0 \n1.000000e+01 \n";
    const std::string note =
        "  Note. at-step-data.txt was not written by inpsplit as it is now (edited or written "
        "by hand): kept as at-step-data.txt.user; put it back after this step if it is to be "
        "used.\n";
    const struct {
        const char* what;
        const char* first_line;   // of t-cntl-data.txt; nullptr: as it is
        int status;
    } rows[] = {{"a split that ends well", nullptr, 0},
                {"a split that stops on the master's first line", "0 x", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        selka_test::heatup_texts(wf, 4);
        ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
        const std::string split = wf.read("at-step-data.txt");
        wf.write("at-step-data.txt", edited);
        if (r.first_line != nullptr) {
            std::string cntl = wf.read("t-cntl-data.txt");
            cntl.replace(0, cntl.find('\n'), r.first_line);
            wf.write("t-cntl-data.txt", cntl);
        }
        EXPECT_EQ(wf.run("inpsplit"), r.status) << wf.stderr_text();
        EXPECT_EQ(wf.read("at-step-data.txt.user"), edited);
        EXPECT_NE(wf.stderr_text().find("inpsplit: " + note.substr(2)), std::string::npos)
            << wf.stderr_text();
        EXPECT_NE(wf.read("inpsplit.log").find(note), std::string::npos);
        // The split's own control file is no user's: nothing of it is kept.
        EXPECT_FALSE(wf.exists("sc-cntl-data.txt.user"));
        if (r.status == 0) {
            EXPECT_EQ(wf.read("at-step-data.txt"), split);
        } else {
            EXPECT_FALSE(wf.exists("at-step-data.txt"));
            EXPECT_FALSE(wf.exists("sc-cntl-data.txt"));
        }
    }
}
