// What the readers of the mesh text say when its lines disagree with it,
// and how a message shows bytes a terminal does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "domain_text.hpp"
#include "mt_layout.hpp"
#include "mt_scan.hpp"

TEST(MeshTextLayout, MessagesNameTheCountAndThePosition)
{
    EXPECT_EQ(mt_number_off("node", 700, 2),
              "node number 700 is not its position 2 in the list: number the lines 1, 2, 3, ... "
              "in order");
    EXPECT_EQ(mt_count_above("element", 1600, 1512),
              "the section end \"-1\" after 1512 element lines: the element count 1600 of line 4 "
              "is not their number");
    EXPECT_EQ(mt_count_below("node", 799),
              "\"-1\" expected after the 799 node lines: the node count 799 of line 4 is not "
              "their number");
}

TEST(MeshTextLayout, SectionEnd)
{
    const struct {
        const char* line;
        bool end;
    } rows[] = {
        {"   -1", true}, {"-1", true}, {"   -1\r", true}, {"\t-1  ", true},
        {"", false},     {"   ", false}, {"   -1,", false}, {"  801,  1.0E+00,  2.0E+00,0", false},
        {"-10", false},  {"1", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(mt_is_section_end(r.line), r.end) << '"' << r.line << '"';
}

TEST(MeshTextLayout, UnseenBytesAreShown)
{
    const struct {
        std::string text;
        std::string shown;
    } rows[] = {
        {"1", "1"},
        {"\xEF\xBB\xBF" "1", "<U+FEFF>1"},
        {"1\x01", "1\\x01"},
        {"1\t2", "1\\x092"},
        {"\x7F", "\\x7F"},
        {"2\xC2\xA0" "3", "2<U+00A0>3"},          // no-break space
        {"\xE2\x80\x8B" "1", "<U+200B>1"},         // zero-width space
        {"\xE2\x80\xAE" "x", "<U+202E>x"},         // right-to-left override
        {"\xFF" "1", "\\xFF1"},                    // no UTF-8
        {"\xE2\x80", "\\xE2\\x80"},                // cut sequence
        {"\xC3\xA9t\xC3\xA9 \xC2\xB5m", "\xC3\xA9t\xC3\xA9 \xC2\xB5m"},   // seen: kept
    };
    for (const auto& r : rows)
        EXPECT_EQ(mt_visible(r.text), r.shown) << r.shown;
    EXPECT_EQ(mt_bom_inside("\"\xEF\xBB\xBF" "1\" is not an integer"),
              std::string(": ") + t_bom_inside_cause);
    EXPECT_EQ(mt_bom_inside("\"x\" is not an integer"), "");
}

// A mark after the first line's start is a byte-order mark the scanner
// stands before, found across the end of its buffer too.
TEST(MeshTextLayout, ScannerSeesAMarkInsideTheFile)
{
    for (std::size_t before : {std::size_t{2}, std::size_t{65535}, std::size_t{65536}}) {
        std::string text(before, ' ');
        text += "\xEF\xBB\xBF" "1\n";
        FILE* fp = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), fp);
        std::rewind(fp);
        MtScan scan(fp);
        int v = 0;
        EXPECT_FALSE(scan.int_value(v)) << before;
        EXPECT_TRUE(scan.at_byte_order_mark()) << before;
        std::fclose(fp);
    }
    FILE* fp = std::tmpfile();
    std::fputs("  \xEF\xBB" "1\n", fp);
    std::rewind(fp);
    MtScan scan(fp);
    EXPECT_FALSE(scan.at_byte_order_mark());
    std::fclose(fp);
}
