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
        {"-2147483648,", true, -2147483647 - 1, ','}, {"-2147483649", false, 0, 0},
        {"99999999999999999999", false, 0, 0}, {"007,", true, 7, ','}, {"+", false, 0, 0},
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

// Where a field and a row end: a comma, the line's end or the text's comes
// next, or blanks before the line's end; after a row's last field the empty
// fields a spreadsheet adds to a short row are passed.
TEST(MeshTextScan, FieldsAndRowsEnd)
{
    const struct {
        const char* text;
        bool field_end, row_end;
        int next;   // the integer of the next line, when the row ends
    } cases[] = {
        {"12,3", true, false, 0},         {"12\n5", true, true, 5},
        {"12  \r\n5", true, true, 5},     {"12,,, \n5", true, true, 5},
        {"12, ,\t,\r\n5", true, true, 5}, {"12", true, true, 0},
        {"12 ,3", false, false, 0},       {"12x", false, false, 0},
        {"12 x\n", false, false, 0},     {"12,,x", true, false, 0},
    };
    for (const auto& c : cases) {
        Text t(c.text);
        MtScan in(t.fp);
        int v = 0;
        ASSERT_TRUE(in.int_value(v)) << c.text;
        EXPECT_EQ(in.at_field_end(), c.field_end) << c.text;
        EXPECT_EQ(in.at_row_end(), c.row_end) << c.text;
        if (c.next != 0) {
            EXPECT_TRUE(in.int_value(v)) << c.text;
            EXPECT_EQ(v, c.next) << c.text;
        }
    }
}

// A message quotes a field and its line as they stand in the file, read
// again where it needs them: after a byte-order mark, across the reader's
// buffer, up to a comma or the line's end.
TEST(MeshTextScan, FieldsAndLinesAreReadAgainForMessages)
{
    const std::string filler(70000, ' ');   // beyond the reader's buffer
    Text t("\xEF\xBB\xBF" "1,COIL\r\n" + filler + "\n  50 Hz,7\r\n");
    MtScan in(t.fp);
    int v = 0;
    ASSERT_TRUE(in.int_value(v));
    EXPECT_EQ(in.text_at(in.line_offset(), false), "1,COIL");
    ASSERT_TRUE(in.literal(','));
    std::string s;
    in.field_text(s);
    EXPECT_EQ(s, "COIL");
    EXPECT_EQ(in.text_at(in.field_offset(), true), "COIL");
    ASSERT_TRUE(in.int_value(v));
    EXPECT_EQ(in.line(), 3);
    EXPECT_FALSE(in.at_field_end());
    EXPECT_EQ(in.text_at(in.field_offset(), true), "50 Hz");
    EXPECT_EQ(in.text_at(in.line_offset(), false), "  50 Hz,7");
    EXPECT_EQ(in.line_ahead(), "  50 Hz,7");
    ASSERT_TRUE(in.token(s));
    EXPECT_EQ(s, "Hz,7");   // the text reads on where it stood
    EXPECT_TRUE(in.at_text_end());
}

// A file saved in an encoding no reader takes, named from its first bytes.
TEST(MeshTextScan, EncodingsNoReaderTakes)
{
    const struct {
        std::string text;
        const char* encoding;
    } cases[] = {
        {"TITL\n", nullptr},
        {"\xEF\xBB\xBF" "TITL\n", nullptr},
        {"", nullptr},
        {"\xFF\xFE" "T\0I\0", "UTF-16 (a byte-order mark FF FE)"},
        {"\xFE\xFF" "\0T\0I", "UTF-16 (a byte-order mark FE FF)"},
        {std::string("\xFF\xFE\0\0T\0\0\0", 8), "UTF-32 (a byte-order mark FF FE 00 00)"},
        {std::string("T\0I\0", 4), "UTF-16 or UTF-32 without a byte-order mark (NUL bytes)"},
    };
    for (const auto& c : cases) {
        Text t(c.text);
        MtScan in(t.fp);
        const char* got = in.encoding();
        EXPECT_EQ(got == nullptr ? "" : got, std::string(c.encoding ? c.encoding : "")) << c.text;
    }
}

TEST(MeshTextScan, NameLongerThanItsBoundFails)
{
    Text t("COILS,1");
    MtScan in(t.fp);
    std::string s;
    EXPECT_FALSE(in.chars_to(',', s, 4));
}

} // namespace
