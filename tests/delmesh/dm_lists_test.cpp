// The pieces the meshing's speed rests on must not change what it writes:
// the "%.9g" of the log lines and the node-element lists held in place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dm_mesh.hpp"

namespace {

std::string printf_g9(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string g9(double v)
{
    char buf[64];
    *dm_g9(buf, v) = '\0';
    return buf;
}

} // namespace

TEST(DelmeshText, NineDigitsAsPrintfWritesThem)
{
    // Ties of the ninth digit, the ends of the fixed form, carries into a
    // new digit, zero and the super triangle's corners.
    const double edges[] = {0.0,          -0.0,          1e-4,          9.99999999949e-5,
                            9.9999999995e-5, 0.5,        1.0,           9.9999999995,
                            9.99999999949, 999999999.4,  999999999.5,   999999999.6,
                            1e9,          123456789.5,   123456788.5,   0.1,
                            0.30000000000000004, -1.23,  2.23,          1.0000000005,
                            1.0000000015, 0.0001234567895, 1e300,       -2.5e-300};
    for (double v : edges)
        EXPECT_EQ(g9(v), printf_g9(v)) << v;
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        const double scale = std::pow(10.0, static_cast<int>(unit(gen) * 16) - 6);
        const double v = (i % 3 == 0 ? -1 : 1) * unit(gen) * scale;
        ASSERT_EQ(g9(v), printf_g9(v)) << v;
    }
}

TEST(DelmeshLists, LongListsKeepTheirOrderLikeAVector)
{
    DmNodeList list;
    std::vector<int> model;
    std::mt19937 gen(7);
    for (int step = 0; step < 4000; ++step) {
        // Grow past the entries held in place and shrink back, erasing
        // anywhere.
        const bool growing = (step / 500) % 2 == 0;
        const bool grow = model.empty() || (growing ? gen() % 4 != 0 : gen() % 4 == 0);
        if (grow) {
            list.push_back(step);
            model.push_back(step);
        } else {
            const std::size_t at = gen() % model.size();
            list.erase_at(at);
            model.erase(model.begin() + static_cast<long>(at));
        }
        ASSERT_TRUE(list == model) << "step " << step;
    }
    list = {4, 5, 6};
    EXPECT_TRUE(list == (std::vector<int>{4, 5, 6}));
    list.assign(20, 9);
    EXPECT_TRUE(list == std::vector<int>(20, 9));
}
