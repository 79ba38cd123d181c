// The result colour scale and the ruler and legend texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "colour_scale.hpp"

namespace {

TEST(ColourScale, LevelsGiveTheScaleColours)
{
    const struct {
        double level, r, g, b;
    } cases[] = {
        {0, 0, 0, 0.5},           {127, 0, 0.375, 1.0},     {128, 0, 0.36, 1.0},
        {255, 0, 0.985, 0.0},     {256, 0, 1, 0},           {511, 1, 0, 0},
        {384, 1, 1, 0},           {320, 64.0 / 127, 1, 0},
    };
    for (const auto& c : cases) {
        double r = -1, g = -1, b = -1;
        ColourMap(c.level, r, g, b);
        EXPECT_NEAR(r, c.r, 5e-3) << c.level;
        EXPECT_NEAR(g, c.g, 5e-3) << c.level;
        EXPECT_NEAR(b, c.b, 5e-3) << c.level;
    }
    for (double outside : {512.0, 1000.0, -1.0, std::nan("")}) {
        double r = 0.25, g = 0.5, b = 0.75;
        ColourMap(outside, r, g, b);
        EXPECT_EQ(r, 0.25);
        EXPECT_EQ(g, 0.5);
        EXPECT_EQ(b, 0.75);
    }
}

TEST(ColourScale, RulerLabelsByMagnitude)
{
    // Centre 500, 100 per view unit: whole numbers 390 to 610 in steps of 20
    // on x, the same with two decimals on y.
    auto x = ScaleLabels(500, 100, true);
    auto y = ScaleLabels(500, 100, false);
    for (int j = 0; j < 12; ++j) {
        char want[32];
        std::snprintf(want, sizeof want, "% .0f", 390.0 + 20 * j);
        EXPECT_EQ(x[j], want) << j;
        std::snprintf(want, sizeof want, "% .2f", 390.0 + 20 * j);
        EXPECT_EQ(y[j], want) << j;
    }
    // Within -10 to 10: two decimals on both axes.
    EXPECT_EQ(ScaleLabel(0, 0, 1, true), "-1.10");
    EXPECT_EQ(ScaleLabel(11, 0, 1, false), " 1.10");
    // Tens: truncated to one decimal on x.
    EXPECT_EQ(ScaleLabel(0, 50.04, 10, true), " 39.0");
    // Thousands are cut to tens, tens of thousands to hundreds.
    EXPECT_EQ(ScaleLabel(11, 5000, 1234, true), " 6350");
    EXPECT_EQ(ScaleLabel(11, 50000, 12345, true), " 63500");
    // Beyond the plain range: exponent form.
    EXPECT_EQ(ScaleLabel(0, 1e6, 10, true), " 1E+06");
    EXPECT_EQ(ScaleLabel(0, 0, 0.1, false), "-1.10E-01");
}

TEST(ColourScale, LegendRunsFromMinimumToMaximum)
{
    auto l = LegendLabels(-1, 4);
    EXPECT_EQ(l[0], "-1.000E+00");
    EXPECT_EQ(l[2], " 0.000E+00");
    EXPECT_EQ(l[10], " 4.000E+00");
}

}  // namespace
