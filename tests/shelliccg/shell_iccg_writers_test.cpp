// The older writers and parameter rules of the ICCG builds of the shell.
#include <gtest/gtest.h>

#include "orx_log.hpp"
#include "orx_param.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"
#include "work_folder.hpp"

using selka_test::lines_of;
using selka_test::WorkFolder;

// Checks how these builds format log lines, filter counted texts, and read and list parameters.
// The first test calls the formatting routines directly on fixed buffers; the second takes a
// parameter file through ORX_Read_Param and ORX_Set_Param and compares both the values and the
// log.
TEST(ShellIccgWriters, ErrorsFrom1000AndOnlyPrintableCharacters)
{
    // The letter changes from W to E between 999 and 1000, codes are padded to five digits, and -1
    // leaves the code blank.
    const std::pair<int, const char*> forms[] = {
        {999, " (T          ) W00999: x"},
        {1000, " (T          ) E01000: x"},
        {9999, " (T          ) E09999: x"},
        {-1, " (T          )       : x"},
    };
    for (const auto& [code, expected] : forms) {
        char out[128];
        orx_format_line(out, sizeof out, "T", code, "x");
        EXPECT_STREQ(out, expected);
    }
    // Control characters, tabs included, and bytes from 0xe9 up vanish without a blank in their
    // place, while 0x7f stays. Blanks at the end are cut.
    const std::pair<std::string, std::string> texts[] = {
        {"two\twords", "twowords"},
        {"ctl\x01\x1f" "end", "ctlend"},
        {"high\xe9\xff!", "high!"},
        {"del\x7f kept  ", "del\x7f kept"},
        {"tail\t\t", "tail"},
    };
    for (const auto& [in, expected] : texts) {
        char out[64];
        orx_counted_text(in.data(), static_cast<int>(in.size()), out, sizeof out);
        EXPECT_EQ(std::string(out), expected);
    }
}

TEST(ShellIccgWriters, SlotsOneAndTwoAreSkippedAndTheListingHasSevenColumns)
{
    WorkFolder w;
    w.write("p.txt", "1 5\n2 6\nLOP1 3\n");
    // Closed before the name changes, so that the next line opens the new file.
    ORX_LOGCLOSE();
    orx_copy_cut(ORXDAT.LOGFILE, sizeof ORXDAT.LOGFILE, w.file("orx.log").c_str());
    orx_copy_cut(ORXDAT.PARAMFILE, sizeof ORXDAT.PARAMFILE, w.file("p.txt").c_str());
    ORXDAT.ERRORCODE = 0;
    for (auto& d : ORXDAT.PARAMDEFAULT)
        d = 0.0;
    ORX_Read_Param();
    double v[orx_nslots];
    EXPECT_EQ(ORX_Set_Param(1, v), 1);
    // The file gives 5 and 6 for these two slots, yet they keep the default 0.
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_EQ(v[3], 3.0);
    ORX_LOGCLOSE();
    auto lines = lines_of(w.read("orx.log"));
    // Forty slots at seven a line make five full lines and one of five, which starts at slot 36.
    ASSERT_EQ(lines.size(), 4u + 6u);
    EXPECT_EQ(lines[2], "                     :     [04] LOP1     = 3.000000e+00\t [LOP1 3]");
    EXPECT_EQ(lines[4], "                     : 01:0        02:0        03:0        04:3        "
                        "05:0        06:0        07:0        ");
    EXPECT_EQ(lines[9], "                     : 36:0        37:0        38:0        39:0        "
                        "40:0        ");
}
