// The scanned reader: numbers as the formatted reads take them, decimal
// only, CR LF line ends, the mesh text's bare three-digit exponent.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mt_scan.hpp"

namespace {

// A scanner over text held in a temporary file.
struct Text {
    explicit Text(const std::string& s) : fp(std::tmpfile())
    {
        std::fwrite(s.data(), 1, s.size(), fp);
        std::rewind(fp);
    }
    ~Text() { std::fclose(fp); }
    FILE* fp;
};

TEST(MeshTextScan, Integers)
{
    const struct {
        const char* text;
        bool ok;
        int v;
        char next;   // what the reader stands on afterwards
    } cases[] = {
        {"  12,", true, 12, ','}, {"\r\n-7\n", true, -7, '\n'}, {"+3", true, 3, 0},
        {"0x10", true, 0, 'x'},   // hex is not read: "x" stays for the next form
        {"12.5", true, 12, '.'},  {"abc", false, 0, 0}, {"-", false, 0, 0},
        {"2147483647", true, 2147483647, 0}, {"2147483648", false, 0, 0}, {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        Text t(c.text);
        MtScan in(t.fp);
        int v = 0;
        EXPECT_EQ(in.int_value(v), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(v, c.v) << c.text;
        if (c.next != 0) {
            EXPECT_TRUE(in.literal(c.next)) << c.text;
        }
    }
}

TEST(MeshTextScan, Reals)
{
    const struct {
        const char* text;
        bool bare;
        bool ok;
        double v;
    } cases[] = {
        {"1.5", false, true, 1.5},
        {" -.5", false, true, -0.5},
        {"2.", false, true, 2.0},
        {"1e3", false, true, 1000.0},
        {"-2.5E-02", false, true, -0.025},
        {"1.234560+100", true, true, 1.23456e100},
        {"1.234560+100", false, true, 1.23456},   // the exponent is not taken
        {"  1.000000E+01", true, true, 10.0},
        {"nan", false, false, 0},
        {"inf", false, false, 0},
        {"1e999", false, false, 0},
        {".", false, false, 0},
        {"1e", false, false, 0},
    };
    for (const auto& c : cases) {
        Text t(c.text);
        MtScan in(t.fp);
        double v = 0.0;
        EXPECT_EQ(in.real_value(v, c.bare), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.text;
        }
    }
}

TEST(MeshTextScan, LinesNamesAndLineNumbers)
{
    Text t("TITLE\r\n2DIM,COIL,,x\r\nlast");
    MtScan in(t.fp);
    std::string s;
    ASSERT_TRUE(in.whole_line(s));
    EXPECT_EQ(s, "TITLE");
    EXPECT_EQ(in.line(), 2);
    ASSERT_TRUE(in.chars_to(',', s, 4));
    EXPECT_EQ(s, "2DIM");
    ASSERT_TRUE(in.chars_to(',', s, 4));
    EXPECT_EQ(s, "COIL");
    ASSERT_TRUE(in.chars_to(',', s, 4));
    EXPECT_EQ(s, "");   // a comma right after the comma: an empty name
    ASSERT_TRUE(in.token(s));
    EXPECT_EQ(s, "x");
    ASSERT_TRUE(in.skip_line());
    EXPECT_EQ(in.line(), 3);
    EXPECT_FALSE(in.chars_to(',', s, 10));   // the text ends before a comma
    EXPECT_FALSE(in.whole_line(s));
    EXPECT_FALSE(in.skip_line());
}

TEST(MeshTextScan, NameLongerThanItsBoundFails)
{
    Text t("COILS,1");
    MtScan in(t.fp);
    std::string s;
    EXPECT_FALSE(in.chars_to(',', s, 4));
}

} // namespace
