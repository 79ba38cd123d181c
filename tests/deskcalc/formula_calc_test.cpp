// The numeric boxes' evaluator: values, the rewritten texts and the three
// kinds of refusal with the text each names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula_calc.hpp"

namespace {

// The order matters: the value is the index of the expected mark in kMarks.
enum Kind { ok, number, exponent, formula };

struct FormulaCase {
    const char* input;
    Kind kind;
    double value;        // ok only
    // A refusal over a number or exponent names just that piece, as "2,5" out of "1+2,5"; a
    // formula refusal names the whole text. Letters come back in lower case, so "2E" is named as
    // "2e".
    const char* text;    // ok: the rewritten text; else what the message names
};

// Sine and cosine take degrees, while asin gives radians; log is to base 10. Results are rounded
// to seven decimals in the text only: 1/3 is shown as 0.3333333 but returned in full. A number may
// begin with its point at the start or after a plus, but "2*.5" and "-.5" are refused.
const FormulaCase kCases[] = {
    {"", ok, 0, "0"},
    {"()", ok, 0, "0"},
    {" 1 +  2 ", ok, 3, "3"},
    {"SIN(30)", ok, 0.5, "0.5"},
    {"sin(90)", ok, 1, "1"},
    {"Cos(60)*50", ok, 25, "25"},
    {"asin(1)", ok, 1.5707963267948966, "1.5707963"},
    {"-(2+3)*2", ok, -10, "-10"},
    {"2-3-4", ok, -5, "-5"},
    {"8/4/2", ok, 1, "1"},
    {"2+3*4", ok, 14, "14"},
    {"1-2*3-4", ok, -9, "-9"},
    {"10*(1+2)/3", ok, 10, "10"},
    {"2*(-3)", ok, -6, "-6"},
    {"-sqrt(4)+exp(0)", ok, -1, "-1"},
    {"log(1000)-ln(1)", ok, 3, "3"},
    {"1e3", ok, 1000, "1000"},
    {"1E-3", ok, 0.001, "0.001"},
    {"1e+2*2", ok, 200, "200"},
    {"1e2.0", ok, 100, "100"},
    {".5", ok, 0.5, "0.5"},
    {"1+.5", ok, 1.5, "1.5"},
    {"2*0.5", ok, 1, "1"},
    {"-0.5", ok, -0.5, "-0.5"},
    {"2.50", ok, 2.5, "2.5"},
    {"1/3", ok, 1.0 / 3, "0.3333333"},
    {"0.99999999", ok, 0.99999999, "1.0"},
    {"-0.99999999", ok, -0.99999999, "-1.0000000"},
    {"100/3", ok, 100.0 / 3, "33.3333333"},
    {"3e9+0.5", ok, 3000000000.5, "3000000000.5"},
    {"-3e9-0.25", ok, -3000000000.25, "-3000000000.25"},
    {"1e15+0.125", ok, 1e15 + 0.125, "1000000000000000.125"},
    // An empty group is a 0 of its own: the numbers after it keep their
    // places.
    {"()-3", ok, -3, "-3"},
    {"2*()+3", ok, 3, "3"},

    {"y", number, 0, "y"},
    {"5.", number, 0, "5."},
    {"1..2", number, 0, "1..2"},
    {"1+2,5", number, 0, "2,5"},
    {"1e2.5", exponent, 0, "1e2.5"},
    {"1e2e3", exponent, 0, "1e2e3"},
    {"2E", exponent, 0, "2e"},
    {"x", formula, 0, "x"},
    {"5x", formula, 0, "5x"},
    {"2*.5", formula, 0, "2*.5"},
    {"-.5", formula, 0, "-.5"},
    {"2*-3", formula, 0, "2*-3"},
    {"1/0", formula, 0, "1/0"},
    {"1/(2-2)", formula, 0, "1/(2-2)"},
    {"log(0)", formula, 0, "log(0)"},
    {"ln(-1)", formula, 0, "ln(-1)"},
    {"sqrt(-4)", formula, 0, "sqrt(-4)"},
    {"asin(2)", formula, 0, "asin(2)"},
    {"sin()", formula, 0, "sin()"},
    {"sine(3)", formula, 0, "sine(3)"},
    {"(1+2", formula, 0, "(1+2"},
    {"1+2)", formula, 0, "1+2)"},
    {"3+", formula, 0, "3+"},
    {"(1+2)3", formula, 0, "(1+2)3"},
    {"2sin(30)", formula, 0, "2sin(30)"},
    {"1e400", formula, 0, "1e400"},
};

TEST(FormulaCalc, CasesTable)
{
    // Indexed by Kind. The marks stand for a number, an exponent and a formula error; the first
    // place belongs to ok, which shows no message.
    const char* kMarks[] = {"", "[数値判定エラー]", "[指数判定エラー]", "[数式判定エラー]"};
    for (const FormulaCase& c : kCases) {
        SCOPED_TRACE(c.input);
        FormulaWork work;
        std::string text = c.input;
        // Starts at the success value, so a refusal has to write -1 itself.
        int status = 1;
        std::vector<std::string> shown;
        // 42.5 is the value the box held before. No accepted row yields it, so getting it back
        // shows that a refusal kept the old value.
        double v = FormulaCalc(work, text, 42.5, status,
                               [&](const std::string& m) { shown.push_back(m); });
        if (c.kind == ok) {
            // The allowance grows with the value, as 1e15 cannot meet a fixed 1e-12, and the added
            // 1 keeps it above zero for results of 0.
            EXPECT_NEAR(v, c.value, 1e-12 * (1 + std::fabs(c.value)));
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(status, 1);
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(v, 42.5);
            // The typed text stays for correction, capitals included, even where the message shows
            // it in lower case.
            EXPECT_EQ(text, c.input);
            EXPECT_EQ(status, -1);
            // Must stop here on a mismatch, because the next line reads the first message.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], std::string(c.text) + "は不正です" + kMarks[c.kind]);
        }
    }
}

// One work area serves box after box: nothing of a failed formula leaks
// into the next.
TEST(FormulaCalc, WorkAreaReusedAfterFailure)
{
    FormulaWork work;
    int status = 1;
    auto quiet = [](const std::string&) {};
    // Fails with two groups still open and numbers already stored, the state most likely to
    // disturb the next formula.
    std::string bad = "(1+2*(3+4";
    FormulaCalc(work, bad, 0, status, quiet);
    EXPECT_EQ(status, -1);
    std::string good = "7-2*3";
    // The refusal left -1 here, so the caller puts it back before the next box.
    status = 1;
    EXPECT_DOUBLE_EQ(FormulaCalc(work, good, 0, status, quiet), 1);
    EXPECT_EQ(status, 1);
}

// Boxes hold at most 128 characters, 64 numbers; longer texts are refused
// whole instead of being cut or running past the work area.
TEST(FormulaCalc, LongFormulasBounded)
{
    auto quiet = [](const std::string&) {};
    FormulaWork work;
    int status = 1;
    std::string sum;
    // Builds 64 ones joined by 63 plus signs: 127 characters, at the limit for numbers and just
    // inside the one for characters.
    for (int k = 0; k < 64; ++k)
        sum += k ? "+1" : "1";
    EXPECT_DOUBLE_EQ(FormulaCalc(work, sum, 0, status, quiet), 64);
    EXPECT_EQ(status, 1);

    // Holds a single number, but its 401 characters are over the limit.
    std::string nested = std::string(200, '(') + "1" + std::string(200, ')');
    status = 1;
    FormulaCalc(work, nested, 0, status, quiet);
    EXPECT_EQ(status, -1);

    // Each empty group counts as a 0 of its own, so this makes 70 numbers in 210 characters,
    // beyond both limits.
    std::string many;
    for (int k = 0; k < 70; ++k)
        many += "+()";
    status = 1;
    FormulaCalc(work, many, 0, status, quiet);
    EXPECT_EQ(status, -1);
}

}  // namespace
