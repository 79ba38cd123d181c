// Text after the twelfth line of "t-cntl-data.txt" (a line added, a block
// pasted twice) is not read: a Note names the first line so left, and the
// split goes on; blank lines there are only the file's end.
#include <gtest/gtest.h>

#include <string>

#include "inpsplit_fixture.hpp"

using namespace inpsplit_test;

TEST(InpsplitCntlTail, TextAfterLineTwelveIsNoted)
{
    const struct {
        const char* what;
        std::string tail;   // after line 12's "50"
        std::string note;   // on standard error; empty: none
    } rows[] = {
        {"a 13th line", "\n9 9 9",
         "inpsplit: Note. text after line 12 at t-cntl-data.txt, line 13: the file has twelve "
         "lines, the lines from 13 on are not read.\n"},
        {"text after blank lines", "\n\n  \r\n\t0",
         "inpsplit: Note. text after line 12 at t-cntl-data.txt, line 15: the file has twelve "
         "lines, the lines from 15 on are not read.\n"},
        {"blank lines and a CR alone", "\n\n \t\r", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        EXPECT_EQ(run_inpsplit(wf, MasterCntl{}.set(12, "50" + r.tail)), 0)
            << wf.read("inpsplit.log");
        EXPECT_EQ(wf.stderr_text(), r.note);
        if (!r.note.empty()) {
            EXPECT_NE(wf.read("inpsplit.log").find(r.note.substr(10)), std::string::npos);
        }
        EXPECT_TRUE(wf.exists("as-cntl-data.txt"));
    }
}
