// Field forms of the mesh text: widths, sign blanks, the three-digit
// exponent without its letter, and the lines built of them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "mt_fields.hpp"
#include "msh_fixture.hpp"

namespace {

TEST(MeshTextFields, IntegerFieldIsFiveColumnsRightAligned)
{
    const struct {
        int v;
        const char* text;
    } cases[] = {{1, "    1"}, {-1, "   -1"}, {-9999, "-9999"}, {99999, "99999"},
                 {123456, "123456"}};   // too wide: the field widens
    for (const auto& c : cases)
        EXPECT_EQ(mt_int_field(c.v), c.text) << c.v;
}

TEST(MeshTextFields, RealFieldIsSevenDigitsInFourteenColumns)
{
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {10.0, "  1.000000E+01"},
        {-2.5, " -2.500000E+00"},
        {0.0, "  0.000000E+00"},
        {1.23456789e-5, "  1.234568E-05"},   // rounded to seven digits
        {1.0e100, "  1.000000+100"},         // three exponent digits: no E
        {-1.5e-120, " -1.500000-120"},
        {9.9999996e99, "  1.000000+100"},    // rounding carries into the third digit
        {9.9999994e99, "  9.999999E+99"},
    };
    for (const auto& c : cases) {
        std::string f = mt_real_field(c.v);
        EXPECT_EQ(f, c.text) << c.v;
        EXPECT_EQ(f.size(), 14u);
    }
}

TEST(MeshTextFields, RealFieldHasTheDigitsOfPrintf)
{
    // The field as printf's "%.6E" writes it, over the whole double range:
    // subnormals, ties of the seventh digit, both exponent widths.
    auto printf_field = [](double v) {
        char num[40];
        std::snprintf(num, sizeof num, "%.6E", v);
        if (char* e = std::strchr(num, 'E'); e != nullptr && std::strlen(e) > 4)
            std::memmove(e, e + 1, std::strlen(e));
        char buf[48];
        std::snprintf(buf, sizeof buf, "%14s", num);
        return std::string(buf);
    };
    const double edges[] = {-0.0, 5e-324, -2.2250738585072014e-308, 1.7976931348623157e308,
                            1.0000005, 1.0000015, 2.5e-7, 0.125, 9.9999995e-100, 1e-99};
    for (double v : edges)
        EXPECT_EQ(mt_real_field(v), printf_field(v)) << v;
    std::mt19937_64 gen(2024);
    for (int i = 0; i < 100000; ++i) {
        // Random bit patterns: every exponent, and short decimals near ties.
        double v = std::bit_cast<double>(gen());
        if (!std::isfinite(v))
            continue;
        if (i % 2 == 0)
            v = static_cast<double>(static_cast<std::int64_t>(gen() % 20000001) - 10000000) /
                std::pow(10.0, static_cast<int>(gen() % 12));
        ASSERT_EQ(mt_real_field(v), printf_field(v)) << v;
    }
}

TEST(MeshTextFields, LinesOfTheMeshText)
{
    std::vector<selka_test::MshNode> nodes = {{0.0, -1.0}, {2.0, 0.5}, {2.0, 3.0}, {0.0, 3.0}};
    std::vector<selka_test::MshElem> elems = {{203, 1, {1, 2, 3}}, {204, 2, {1, 2, 3, 4}}};
    std::string text = selka_test::msh_text(nodes, elems, "SHORT TITLE");
    std::string expected =
        "TITL\n" + std::string("SHORT TITLE") + std::string(69, ' ') + "\n" +
        "MSIZ\n"
        "    2,    4,    1,    1,    2,    4,    1,    1,    4,    1,    1,    1\n"
        "GRID\n"
        "    1,  0.000000E+00, -1.000000E+00,0\n"
        "    2,  2.000000E+00,  5.000000E-01,0\n"
        "    3,  2.000000E+00,  3.000000E+00,0\n"
        "    4,  0.000000E+00,  3.000000E+00,0\n"
        "   -1\n"
        "CONC\n"
        "    1,  203,    1,    1,    2,    3,    1\n"
        "    2,  204,    2,    1,    2,    3,    4,    1\n"
        "   -1\n"
        "\n";
    EXPECT_EQ(text, expected);
}

TEST(MeshTextFields, TitleIsAlwaysEightyColumns)
{
    for (std::size_t n : {0u, 79u, 80u, 81u, 200u}) {
        std::string title(n, 'T');
        std::string line = selka_test::msh_text({{0, 0}}, {}, title).substr(5);
        line = line.substr(0, line.find('\n'));
        EXPECT_EQ(line.size(), 80u) << n;
        EXPECT_EQ(line.substr(0, std::min<std::size_t>(n, 80)), title.substr(0, 80)) << n;
    }
}

} // namespace
