// The plain tables of "hs-tableh-data.txt" pass to "bh-table-data.txt" for
// the nonlinear solver: an unsigned one must start at H = 0, B = 0, as in
// satmag's own table file; the curves of a hysteresis table are signed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hs_tables.hpp"
#include "work_folder.hpp"

namespace {

selka_test::Outcome convert(selka_test::WorkFolder& wf, const std::string& text)
{
    wf.write("hs-tableh-data.txt", text);
    cntl c;
    c.maxprp = 3;
    c.maxtdat = 6;
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* txt = std::fopen("hs-tableh-data.txt", "r");
        FILE* bh = std::fopen("bh-table-data.txt", "w");
        FILE* sw = std::fopen("hs-tableh-switch.tmp", "wb");
        FILE* func = std::fopen("hs-tableh-func.tmp", "wb");
        hs_rd_tableh_data(c, txt, bh, sw, func, log);
        for (FILE* f : {txt, bh, sw, func})
            std::fclose(f);
    });
}

} // namespace

TEST(TablehOrigin, AnUnsignedPlainTableStartsAtTheOrigin)
{
    selka_test::WorkFolder wf;
    const selka_test::Outcome o = convert(wf, "1 0 0 1\n1 10 5000 0\n2 100 15000 0\n0 0 0 0\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.log.ends_with(
        "      Error. the B-H table 1 does not start at H = 0, B = 0: its first point is "
        "H = 10 Oe, B = 5000 G.\n"
        "             An unsigned table (iswr 0) begins with the point 0 0.\n"
        "             at line : 1 10 5000 0\n"
        "             field strength H (Oe) \"10\" is not 0 at the first point of the unsigned "
        "table 1 (iswr 0 begins with the point 0 0) at hs-tableh-data.txt, line 2.\n"))
        << o.log;

    // A signed table, and a hysteresis table's curves, may start anywhere.
    selka_test::WorkFolder signed_table;
    EXPECT_EQ(convert(signed_table, "1 0 1 0\n1 -10 -1 0\n2 10 1 0\n0 0 0 0\n0 0 0 0\n").status,
              0);
}

// A field of the point and direction lines that is refused is named with
// its unit (Oe and G with the unit flag 1), as satmag's table reader names
// the same columns.
TEST(TablehFields, ARefusedFieldIsNamedWithItsUnit)
{
    const std::string hysteresis = "1 0 1 0 1 0 0 1\n";
    const struct {
        const char* what;
        std::string text;
        const char* form;
    } rows[] = {
        {"H of a plain table in oersted", "1 0 1 1\n1 x10 5000 0\n0 0 0 0\n0 0 0 0\n",
         "field strength H (Oe) \"x10\" is no number at hs-tableh-data.txt, line 2."},
        {"B of a plain table with a decimal comma", "1 0 1 0\n1 0 1,5 0\n0 0 0 0\n0 0 0 0\n",
         "flux density B (T) \"1,5\" is no number: a decimal comma (the decimal mark is a point) "
         "at hs-tableh-data.txt, line 2."},
        {"the point number", "1 0 1 0\n1.5 0 1 0\n0 0 0 0\n0 0 0 0\n",
         "point no. k \"1.5\" is no integer: a decimal number where an integer is due at "
         "hs-tableh-data.txt, line 2."},
        {"the hysteresis switch", hysteresis + "2 2 0.1\n",
         "hysteresis switch iswhys \"2\" above 1 at hs-tableh-data.txt, line 2."},
        {"the least field step", hysteresis + "1 2 -0.1\n",
         "least field step delth_min \"-0.1\" below 0 at hs-tableh-data.txt, line 2."},
        {"z of a hysteresis curve", hysteresis + "1 2 0.1\n1 -2 -1 0.7 5O\n",
         "hysteresis flux density z (T) \"5O\" is no number: the letter O after its digits (a 0 "
         "typed as O?) at hs-tableh-data.txt, line 3."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        selka_test::WorkFolder wf;
        const selka_test::Outcome o = convert(wf, r.text);
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.log.ends_with(std::string("             ") + r.form + "\n")) << o.log;
    }
}
