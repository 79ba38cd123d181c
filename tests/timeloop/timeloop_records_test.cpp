// A master text edited after a finished heat-up run, with inpsplit not run
// again: timeloop's second run takes the scaled set of the first, whose
// base was made from the earlier property text, so it must refuse as it
// does for every other text inpsplit split, before any step.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "heatup_texts.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;
namespace fs = std::filesystem;

TEST(TimeloopRecords, ATextEditedWithInpsplitForgottenIsRefusedBeforeAnyStep)
{
    // The text, and the file the refusal names (the first timeloop or its
    // potsolv reads that was made from it).
    const struct {
        const char* text;
        const char* named;
    } rows[] = {
        {"t-prop-data.txt", "sc-prop-struct.org"},
        {"t-felm-data.txt", "t-felms-struct.tmp"},
        {"t-fixc-data.txt", "sc-fixc-data.tmp"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        WorkFolder wf;
        selka_test::heatup_texts(wf, 2);
        ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
        ASSERT_EQ(wf.run("timeloop"), 0) << wf.stderr_text();
        // A blank added at a line's end changes no value but the bytes.
        std::string text = wf.read(r.text);
        text.insert(text.find('\n'), " ");
        wf.write(r.text, text);
        EXPECT_EQ(wf.run("timeloop"), 1);
        EXPECT_NE(wf.stderr_text().find(std::string("Error. ") + r.named +
                                        " was made by inpsplit from another " + r.text +
                                        ": run inpsplit again, then the steps after it."),
                  std::string::npos)
            << wf.stderr_text();
        EXPECT_FALSE(fs::exists(wf.file("sc-node-resl-00001.txt")));
        // Split again, the run takes the new text.
        ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
        EXPECT_EQ(wf.run("timeloop"), 0) << wf.stderr_text();
        EXPECT_TRUE(fs::exists(wf.file("sc-node-resl-00002.txt")));
    }
}
