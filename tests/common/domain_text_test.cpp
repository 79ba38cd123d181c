// The one form of a refused field: the field and its unit, the text as it
// stood, why, the file and the line; and the causes a spreadsheet user's
// slips are named by.
#include <gtest/gtest.h>

#include <string>

#include "domain_text.hpp"

// Pins the exact wording users see when a field, a line or a whole file is refused, and the cause
// given for it. The t_why_ functions build the reason, and t_domain_text and t_note_text set it
// between the field with its text and the place. Causes come from looking at the refused text
// itself, so most of the checks are tables of typed slips and what each should be called. Full
// sentences are compared whole, while the table of causes looks for a telling piece.
TEST(DomainText, TheOneForm)
{
    EXPECT_EQ(t_domain_text({"frequency", "Hz"}, "50 Hz", t_why_no_number("50 Hz", false),
                            "Ana.csv", 9),
              "frequency (Hz) \"50 Hz\" is no number: a unit typed in the cell (the number "
              "alone is read) at Ana.csv, line 9");
    // Without a unit the parentheses go as well.
    EXPECT_EQ(t_domain_text({"emissivity"}, "80", t_why_above(1), "Ana.csv", 15),
              "emissivity \"80\" above 1 at Ana.csv, line 15");
    // With no file given, the sentence ends after the reason.
    EXPECT_EQ(t_domain_text({"time step", "s"}, "0", t_why_not_above(0)),
              "time step (s) \"0\" not above 0");
    EXPECT_EQ(t_domain_text({"loop count"}, "1001", t_why_outside(0, 1000), "d2.in", 0),
              "loop count \"1001\" outside 0 to 1000 in d2.in");
    // A Note: the place, then what follows from it.
    EXPECT_EQ(t_note_text({"node total"}, "10", "below the 16 boundary nodes", "in.txt", 2,
                          "no interior node is added"),
              "node total \"10\" below the 16 boundary nodes at in.txt, line 2: no interior node "
              "is added");
    // An empty consequence drops the colon too, so the note ends with its place.
    EXPECT_EQ(t_note_text({"factor"}, "0", "gives no heat", "AnaP.csv", 1, ""),
              "factor \"0\" gives no heat at AnaP.csv, line 1");
    // Invisible bytes are shown: a no-break space and a tab.
    EXPECT_EQ(t_domain_text({"count"}, "3\xC2\xA0\t", "is no integer"),
              "count \"3<U+00A0>\\x09\" is no integer");
}

TEST(DomainText, TheCauseOfATextThatIsNoNumber)
{
    // The integer flag is part of the question, as one text can be fine or wrong by what is due:
    // "1e3" has a cause where an integer is due and none where a number is. Grouping decides
    // between separators: "1,000,000" has a thousands separator, but "1,000" as a number is taken
    // for a decimal comma. Literals such as "\xA0" "000" are split because a hex escape would
    // otherwise swallow the digits after it.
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
        {"1,000.5", false, "a thousands separator"},
        {"10,000.0", false, "a thousands separator"},
        {"1.000,5", false, "a thousands separator"},
        {"1\xC2\xA0" "000", true, "a thousands separator"},
        {"2\xE2\x80\xAF" "500\xE2\x80\xAF" "000", true, "a thousands separator"},
        {"1,000", false, "a decimal comma"},
        {"0.5e", false, "an exponent without digits"},
        {"1E+", false, "an exponent without digits"},
        {"5O", false, "the letter O after its digits (a 0 typed as O?)"},
        {"5O.000000", false, "the letter O among its digits"},
        {"1l5", true, "the letter l among its digits"},
        {"\xEF\xBB\xBF" "4", true, "a byte-order mark <U+FEFF> inside the file"},
        {"0.005\xC2\xA0" "0.005", false, "a no-break space <U+00A0> that looks like a blank"},
        {"1\x01", false, "a byte a terminal does not show (\\x01)"},
        {"1e3", false, ""},
        {"10mm", false, "a unit typed in the cell"},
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
        // An empty expectation needs its own comparison: find("") succeeds on any string and would
        // let a wrong cause pass.
        if (*r.cause == '\0')
            EXPECT_EQ(cause, "");
        else
            EXPECT_NE(cause.find(r.cause), std::string::npos) << cause;
    }
    // With no cause found, the reason stops at the bare statement; the next check shows a cause
    // joined on after a colon.
    EXPECT_EQ(t_why_no_number("abc", true), "is no integer");
    EXPECT_EQ(t_why_no_number("10,5", false),
              "is no number: a decimal comma (the decimal mark is a point)");
}

TEST(DomainText, AnEncodingTheReadersDoNotTake)
{
    // The lengths are given because these heads contain NUL bytes, at which a plain literal would
    // be cut off: FF FE 31 00 2C 00 makes 6. The UTF-32 mark FF FE 00 00 begins with the UTF-16
    // mark FF FE, so the longer one has to be tried first. A new row needs its byte count right,
    // or the head is cut or runs past the literal.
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
        // The size goes along with the bytes, since a NUL inside the head is evidence of the
        // encoding and not its end.
        const char* e = t_text_encoding(reinterpret_cast<const unsigned char*>(r.head.data()),
                                        r.head.size());
        // A null result means the text is taken, so it is compared as a pointer; the named
        // encodings are compared by their characters.
        if (r.encoding == nullptr)
            EXPECT_EQ(e, nullptr);
        else
            EXPECT_STREQ(e, r.encoding);
    }
    EXPECT_EQ(t_encoding_text("Ana.csv", "UTF-16 (a byte-order mark FF FE)"),
              "Ana.csv is saved as UTF-16 (a byte-order mark FF FE): save it as UTF-8 (a "
              "spreadsheet's \"CSV UTF-8\"; the byte-order mark is allowed)");
}

// The sentences every family's readers share for a field too wide, a
// decimal comma a comma-splitting reader parted, a comma locale's line and
// a line whose fields are not parted by blanks.
TEST(DomainText, TheSharedSentencesOfALine)
{
    // The limit is on characters, not on the value: 1000000000 has 10 of them against a width of
    // 9. The last argument picks the words "integer field" or "number field".
    EXPECT_EQ(t_why_too_wide("1000000000", 9, true),
              "holds 10 characters, more than the 9 of an integer field");
    // The 0, the comma and 16 digits make 18 characters, one over the limit. The comma is named as
    // well, as a second slip in the same text.
    EXPECT_EQ(t_why_too_wide("0,0000000000000001", 17, false),
              "holds 18 characters, more than the 17 of a number field: a decimal comma (the "
              "decimal mark is a point)");
    // Takes the two fields a comma split made of one number, and joins them with a point to show
    // what was probably meant: 50 and 5 give 50.5.
    EXPECT_EQ(t_why_split_comma("50", "5"),
              "is no number: a decimal comma (the decimal mark is a point, 50.5; a comma "
              "separates fields, so this reads as 50 and 5)");

    // Commas between the semicolons, as in 0,025, add the decimal comma to the cause; the next
    // check has none and names the semicolon alone. The last argument is put into the sentence as
    // the separators this file does take.
    EXPECT_EQ(t_semicolon_cause("1;0,025;0,0", "Model.pin", "blanks"),
              "a semicolon as the field separator and a decimal comma (Model.pin takes blanks "
              "between fields and a point as the decimal mark)");
    EXPECT_EQ(t_semicolon_cause("1;2", "f.txt", "blanks, tabs or commas"),
              "a semicolon as the field separator (f.txt takes blanks, tabs or commas between "
              "fields and a point as the decimal mark)");
    // A decimal comma without a semicolon is not this function's case, so it returns an empty
    // string.
    EXPECT_EQ(t_semicolon_cause("1,5 2", "f.txt", "blanks"), "");

    // The meaning of a comma depends on its company: in "1;2,5;3" the semicolons part the fields,
    // so the comma is called a decimal mark, while in "1,2,3" it is itself the mistaken separator.
    // A line parted by blanks gives an empty string.
    const struct {
        const char* line;
        const char* slip;
    } slips[] = {
        {"1\t2 3", "a tab is no separator"},
        {"1;2;3", "a semicolon is no separator but part of a field"},
        {"1;2,5;3", "a semicolon is no separator but part of a field, and the decimal mark is a "
                    "point, not a comma"},
        {"1,2,3", "a comma is no separator (nor a decimal mark)"},
        {"1 2 3", ""},
    };
    for (const auto& r : slips)
        EXPECT_EQ(t_separator_slip(r.line), r.slip) << r.line;

    // The flag chooses the evidence named, semicolons between fields for true and a decimal comma
    // for false; the advice on how to save the file is the same.
    EXPECT_EQ(t_comma_locale_advice("Prop.csv", true),
              "Prop.csv holds semicolons between its fields, as a spreadsheet writes them where "
              "the language's decimal mark is a comma: save it with commas as separators and a "
              "point as the decimal mark");
    EXPECT_EQ(t_comma_locale_advice("Ana.csv", false),
              "Ana.csv holds a decimal comma, as a spreadsheet writes it where the language's "
              "decimal mark is a comma: save it with commas as separators and a point as the "
              "decimal mark");
}
