// Column choice and interpolation of material values at an element's
// temperature; the far node.
#include <gtest/gtest.h>

#include <vector>

#include "mp_columns.hpp"
#include "mp_steps.hpp"

namespace {

// Columns at the temperatures given, the thermal conductivity 1, 3, 7, 15,
// 31, ... so that every pair has its own slope.
std::vector<mp_column> columns(const std::vector<double>& temps)
{
    std::vector<mp_column> cols;
    double v = 1.0;
    for (double t : temps) {
        cols.push_back({t, 0.0, v, 0.0});
        v = 2.0 * v + 1.0;
    }
    return cols;
}

TEST(ModelprepColumns, ChoiceAndInterpolationTable)
{
    const struct {
        const char* what;
        std::vector<double> temps;
        double t;
        int column;
        double value;
    } cases[] = {
        {"weight 0.4 between columns 1 and 2", {20, 100, 200}, 140, 1, 3 + 0.4 * (7 - 3)},
        {"weight 0.6 from column 1", {0, 10, 20, 30, 40}, 16, 2, 3 + 0.6 * (7 - 3)},
        {"midway: the lower column", {0, 10, 20}, 5, 0, 1 + 0.5 * (3 - 1)},
        {"below the first: weight 1.25 from column 1", {20, 100}, 0, 0, 3 + 1.25 * (1 - 3)},
        {"above the last: from the end pair", {20, 100}, 150, 1, 1 + (130.0 / 80) * (3 - 1)},
        {"on a column", {20, 100, 200}, 100, 1, 3},
        {"equal columns: the base column", {20, 20}, 30, 0, 1},
        {"equal columns met at their temperature", {20, 20, 50}, 20, 0, 1},
        {"uneven: the pair that encloses T", {0, 10, 12}, 9.5, 1, 1 + 0.95 * (3 - 1)},
        {"one column", {50}, 500, 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<mp_column> cols = columns(c.temps);
        EXPECT_EQ(mp_choose_column(cols, c.t), c.column) << c.what;
        EXPECT_NEAR(mp_interpolate(cols, c.t, &mp_column::kappa), c.value, 1e-12) << c.what;
    }
}

TEST(ModelprepColumns, UniformColumnsInterpolateLinearlyEverywhere)
{
    // Evenly spaced columns of a linear law reproduce the law at every
    // temperature, inside the range and beyond it.
    std::vector<mp_column> cols;
    for (int c = 0; c < 5; ++c)
        cols.push_back({20.0 + 50.0 * c, 0.0, 0.0, 400.0 - 0.3 * (20.0 + 50.0 * c)});
    for (double t = -40.0; t <= 320.0; t += 7.5)
        EXPECT_NEAR(mp_interpolate(cols, t, &mp_column::cap), 400.0 - 0.3 * t, 1e-9) << t;
}

TEST(ModelprepFarNode, FirstOfATieAndASingleFarthest)
{
    const struct {
        std::vector<std::pair<double, double>> xy;
        int far;
    } cases[] = {
        {{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {5, 2}}, 1},               // four corners tie
        {{{5, 1}, {10, 5}, {5, 10}, {0, 5}, {5, 5}, {4, 6}, {10, 10}}, 7},
        {{{3, 3}}, 1},
    };
    for (const auto& c : cases) {
        mp_model m;
        for (auto [x, y] : c.xy)
            m.nodes.push_back({x, y, false, 0.0});
        mp_find_far_node(m);
        EXPECT_EQ(m.far_node, c.far);
    }
}

} // namespace
