// The free-list reader: items on new lines, values over several lines (and
// whether a line holds another), the rest of an item's last line ignored,
// E and D exponents, clear failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "freelist.hpp"

namespace {

// Puts a string in a temporary file and rewinds it, so that FreeList can read it from the start
// through a FILE*. The destructor closes the file, so a Text is declared before its reader and
// outlives it.
struct Text {
    explicit Text(const std::string& s)
    {
        fp = std::tmpfile();
        std::fputs(s.c_str(), fp);
        std::rewind(fp);
    }
    ~Text() { std::fclose(fp); }
    FILE* fp;
};

using St = FreeList::Status;

} // namespace

TEST(FreeList, ItemsRunOverLinesAndDropTheirLastLinesRest)
{
    Text t("title line, with commas\r\n 3, 7 trailing words\n1 2\n\n 3\n4 5 6 ignored\n9\n");
    FreeList fl(t.fp, "in.txt");
    std::string title;
    ASSERT_TRUE(fl.whole_line(title));
    EXPECT_EQ(title, "title line, with commas");
    int a = 0, b = 0;
    ASSERT_TRUE(fl.begin_item());
    ASSERT_EQ(fl.int_value(a), St::ok);
    ASSERT_EQ(fl.int_value(b), St::ok);
    fl.end_item();
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 7);
    // Three values over three lines (one blank), the rest of "3"'s line
    // empty: the line of "1 2" holds two of them.
    int v[4] = {};
    // The item's end dropped "trailing words", so nothing is left on a line until the next item
    // begins.
    EXPECT_FALSE(fl.value_on_line());
    ASSERT_TRUE(fl.begin_item());
    for (int i = 0; i < 3; ++i) {
        // Asking does not move on to another line: after 1 and 2 are taken the answer is false,
        // and the int_value that follows passes the blank line to find 3.
        EXPECT_EQ(fl.value_on_line(), i < 2) << i;
        ASSERT_EQ(fl.int_value(v[i]), St::ok);
    }
    fl.end_item();
    EXPECT_EQ(v[0] + v[1] + v[2], 6);
    // Blank lines and the title count too: title, "3, 7", "1 2", blank, "3" makes 5.
    EXPECT_EQ(fl.line(), 5);
    ASSERT_TRUE(fl.begin_item());
    ASSERT_EQ(fl.int_value(v[3]), St::ok);
    fl.end_item();
    EXPECT_EQ(v[3], 4);
    ASSERT_TRUE(fl.begin_item());
    ASSERT_EQ(fl.int_value(a), St::ok);
    EXPECT_EQ(a, 9);
    fl.end_item();
    EXPECT_FALSE(fl.begin_item());
}

TEST(FreeList, NumberForms)
{
    struct Case {
        const char* text;
        bool as_int;
        St st;
        double want;
    };
    // The expected number is compared only where the status is ok. 99999999999 does not fit a
    // 32-bit int and 1.0e999 overflows a double, so both are bad. A D exponent reads as E does:
    // 2D+1 is 20. An empty line followed by the end of the file is end, not bad.
    const Case cases[] = {
        {"12", true, St::ok, 12},        {"-7", true, St::ok, -7},
        {"+5", true, St::ok, 5},         {"1.5", true, St::bad, 0},
        {"0x10", true, St::bad, 0},      {"99999999999", true, St::bad, 0},
        {"1.5", false, St::ok, 1.5},     {"2", false, St::ok, 2},
        {"-.25", false, St::ok, -0.25},  {"1.0E3", false, St::ok, 1000},
        {"1.0d-2", false, St::ok, 0.01}, {"2D+1", false, St::ok, 20},
        {"1e", false, St::bad, 0},       {"nan", false, St::bad, 0},
        {"inf", false, St::bad, 0},      {"0x1p3", false, St::bad, 0},
        {".", false, St::bad, 0},        {"1.0e999", false, St::bad, 0},
        {"", false, St::end, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text t(std::string(c.text) + "\n");
        FreeList fl(t.fp, "f");
        St st;
        double got = 0;
        if (c.as_int) {
            int i = 0;
            st = fl.int_value(i);
            got = i;
        } else {
            st = fl.real_value(got);
        }
        EXPECT_EQ(st, c.st);
        if (st == St::ok) {
            EXPECT_DOUBLE_EQ(got, c.want);
        }
    }
}

TEST(FreeList, FailuresNameTheFileAndLine)
{
    Text t("1 2\n3 x\n");
    FreeList fl(t.fp, "in.txt");
    int v = 0;
    ASSERT_TRUE(fl.begin_item());
    ASSERT_EQ(fl.int_value(v), St::ok);
    ASSERT_EQ(fl.int_value(v), St::ok);
    fl.end_item();
    ASSERT_TRUE(fl.begin_item());
    ASSERT_EQ(fl.int_value(v), St::ok);
    EXPECT_EQ(fl.int_value(v), St::bad);
    EXPECT_EQ(fl.error(), "in.txt, line 2: \"x\" is not an integer");
    fl.end_item();
    EXPECT_FALSE(fl.begin_item());
    EXPECT_EQ(fl.error(), "in.txt, line 3: end of file");

    Text u("5\n");
    FreeList f2(u.fp, "u");
    ASSERT_TRUE(f2.begin_item());
    ASSERT_EQ(f2.int_value(v), St::ok);
    EXPECT_EQ(f2.int_value(v), St::end);
    EXPECT_EQ(f2.error(), "u, line 2: end of file");
}
