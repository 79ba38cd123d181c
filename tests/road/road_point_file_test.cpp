// The road script's table of point values reads "Model.pin" as probeval2
// does: a point file saved by an editor with a byte-order mark, CR LF line
// ends, tabs and commas (its values right, as probeval2 reads them) printed
// point 1 as 0. A point outside the model (probeval2's status 2) stopped
// the script without a table: the table is printed with that row marked,
// and the script ends 2 after a warning naming probeval2.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road_run.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

TEST(RoadPointFile, TableNumbersAndMarksThePointsAsProbeval2ReadsThem)
{
    struct Case {
        const char* name;
        std::string pin;
        int status;
        std::vector<std::string> rows;   // each row's start, as printed
        std::string warning;             // on standard output; "" for none
    };
    const std::string outside_warning =
        "Warning. probeval2 ended with status 2: a point of Model.pin lies in no element, its "
        "values are written as 0 and marked above (probeval2.log).";
    const Case cases[] = {
        {"marked",
         "\xEF\xBB\xBF"
         "1 0.010 0.0425\r\n"
         "2,0.010,0.050\r\n"
         "  3, 0.010 0.035\r\n"
         "4\t0.010\t0.030\r\n"
         "0\r\n",
         0,
         {"    1   0.0100   0.0425 ", "    2   0.0100   0.0500 ", "    3   0.0100   0.0350 ",
          "    4   0.0100   0.0300 "},
         ""},
        {"outside",
         "1 0.010 0.0425\n"
         "7 0.500 0.500\n"
         "3 0.010 0.035\n"
         "0\n",
         2,
         {"    1   0.0100   0.0425 ",
          "    7   0.5000   0.5000   0.0000e+00   0.0000e+00   0.0000e+00   0.0000e+00   "
          "0.0000e+00  in no element: written as 0\n",
          "    3   0.0100   0.0350 "},
         outside_warning},
    };
    for (const Case& c : cases) {
        WorkFolder out;
        road_test::run_road_variant(out, c.name, {{"Model.pin", c.pin}}, c.status);
        const std::string& text = out.stdout_text();
        for (const std::string& row : c.rows)
            EXPECT_NE(text.find("\n" + row), std::string::npos) << c.name << ": " << row << "\n"
                                                               << text;
        EXPECT_EQ(text.find("\n    0 "), std::string::npos) << c.name << "\n" << text;
        // Only the outside point's row is marked.
        const std::string mark = "in no element: written as 0";
        int marks = 0;
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + 1))
            ++marks;
        EXPECT_EQ(marks, c.warning.empty() ? 0 : 1) << c.name << "\n" << text;
        if (!c.warning.empty()) {
            EXPECT_NE(text.find("\n" + c.warning + "\n"), std::string::npos) << c.name << "\n"
                                                                            << text;
        }
        EXPECT_EQ(out.stderr_text().find("failed"), std::string::npos) << out.stderr_text();
    }
}
