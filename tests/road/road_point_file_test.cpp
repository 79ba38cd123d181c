// The road script's table of point values reads "Model.pin" as probeval2
// does: a point file saved by an editor with a byte-order mark, CR LF line
// ends and commas (its values right, as probeval2 reads them) printed point
// 1 as 0.
#include <string>

#include <gtest/gtest.h>

#include "road_run.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

TEST(RoadPointFile, TableNumbersThePointsOfAMarkedCrLfFile)
{
    WorkFolder out;
    road_test::run_road_variant(out, "marked",
                                {{"Model.pin", "\xEF\xBB\xBF"
                                               "1 0.010 0.0425\r\n"
                                               "2,0.010,0.050\r\n"
                                               "  3, 0.010 0.035\r\n"
                                               "4 0.010 0.030\r\n"
                                               "0\r\n"}});
    const std::string& text = out.stdout_text();
    for (const char* row : {"    1   0.0100   0.0425 ", "    2   0.0100   0.0500 ",
                            "    3   0.0100   0.0350 ", "    4   0.0100   0.0300 "})
        EXPECT_NE(text.find(std::string("\n") + row), std::string::npos) << row << "\n" << text;
    EXPECT_EQ(text.find("\n    0 "), std::string::npos) << text;
}
