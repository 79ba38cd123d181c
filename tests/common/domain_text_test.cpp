// The one form of a refused field: the field and its unit, the text as it
// stood, why, the file and the line; and the causes a spreadsheet user's
// slips are named by.
#include <gtest/gtest.h>

#include <string>

#include "domain_text.hpp"

TEST(DomainText, TheOneForm)
{
    EXPECT_EQ(t_domain_text({"frequency", "Hz"}, "50 Hz", t_why_no_number("50 Hz", false),
                            "Ana.csv", 9),
              "frequency (Hz) \"50 Hz\" is no number: a unit typed in the cell (the number "
              "alone is read) at Ana.csv, line 9");
    EXPECT_EQ(t_domain_text({"emissivity"}, "80", t_why_above(1), "Ana.csv", 15),
              "emissivity \"80\" above 1 at Ana.csv, line 15");
    EXPECT_EQ(t_domain_text({"time step", "s"}, "0", t_why_not_above(0)),
              "time step (s) \"0\" not above 0");
    EXPECT_EQ(t_domain_text({"loop count"}, "1001", t_why_outside(0, 1000), "d2.in", 0),
              "loop count \"1001\" outside 0 to 1000 in d2.in");
    // Invisible bytes are shown: a no-break space and a tab.
    EXPECT_EQ(t_domain_text({"count"}, "3\xC2\xA0\t", "is no integer"),
              "count \"3<U+00A0>\\x09\" is no integer");
}

TEST(DomainText, TheCauseOfATextThatIsNoNumber)
{
    const struct {
        const char* text;
        bool integer;
        const char* cause;   // "" none
    } rows[] = {
        {"50 Hz", false, "a unit typed in the cell"},
        {"20°C", false, "a unit typed in the cell"},
        {"10mm", true, "a unit typed in the cell"},
        {"10,5", false, "a decimal comma"},
        {"5,8e7", false, "a decimal comma"},
        {"-0,025", false, "a decimal comma"},
        {"1;20", false, "a semicolon"},
        {"\"4\"", true, "quotes"},
        {"'4", true, "apostrophe"},
        {"1.000.000", true, "a thousands separator"},
        {"1,000,000", true, "a thousands separator"},
        {"1'000", true, "a thousands separator"},
        {"0x10", true, "hexadecimal"},
        {"nan", false, "no finite number"},
        {"-Inf", false, "no finite number"},
        {"1.5", true, "a decimal number where an integer is due"},
        {"1e3", true, "a decimal number where an integer is due"},
        {"", true, "an empty field"},
        {"1\tCOIL\t1", true, "a tab between values"},
        {"1 COIL 1 1 1 1", true, "blanks between values"},
        {"50 60", false, "blanks between values"},
        {"20 deg C", false, "a unit typed in the cell"},
        {"1.0e6 A/m2", false, "a unit typed in the cell"},
        {"0,,", false, "commas after the number"},
        {"12,", true, "commas after the number"},
        {"abc", false, ""},
        {"1.2.3", false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const std::string cause = t_number_text_cause(r.text, r.integer);
        if (*r.cause == '\0')
            EXPECT_EQ(cause, "");
        else
            EXPECT_NE(cause.find(r.cause), std::string::npos) << cause;
    }
    EXPECT_EQ(t_why_no_number("abc", true), "is no integer");
    EXPECT_EQ(t_why_no_number("10,5", false),
              "is no number: a decimal comma (the decimal mark is a point)");
}

TEST(DomainText, AnEncodingTheReadersDoNotTake)
{
    const struct {
        std::string head;
        const char* encoding;   // nullptr: taken
    } rows[] = {
        {std::string("\xFF\xFE" "1\0,\0", 6), "UTF-16 (a byte-order mark FF FE)"},
        {std::string("\xFE\xFF\0" "1", 4), "UTF-16 (a byte-order mark FE FF)"},
        {std::string("\xFF\xFE\0\0" "1\0\0\0", 8), "UTF-32 (a byte-order mark FF FE 00 00)"},
        {std::string("1\0,\0", 4), "UTF-16 or UTF-32 without a byte-order mark (NUL bytes)"},
        {"\xEF\xBB\xBF" "1,2\r\n", nullptr},
        {"1,2\n", nullptr},
        {"1,2\r3,4\r", "text with lines ended by CR alone (as classic Mac OS saves it)"},
        // A single line ended by CR alone, or a CR before the head's end.
        {"1,2\r", nullptr},
        {"1,2\r\n3\r4", nullptr},
    };
    for (const auto& r : rows) {
        const char* e = t_text_encoding(reinterpret_cast<const unsigned char*>(r.head.data()),
                                        r.head.size());
        if (r.encoding == nullptr)
            EXPECT_EQ(e, nullptr);
        else
            EXPECT_STREQ(e, r.encoding);
    }
    EXPECT_EQ(t_encoding_text("Ana.csv", "UTF-16 (a byte-order mark FF FE)"),
              "Ana.csv is saved as UTF-16 (a byte-order mark FF FE): save it as UTF-8 (a "
              "spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed)");
}
