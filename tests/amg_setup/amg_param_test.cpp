// The default table of the parameter vector and the truncating readers.
#include <gtest/gtest.h>

#include <cmath>

#include "amg_param.hpp"
#include "amg_work.hpp"
#include "orx_param.hpp"

TEST(AmgParam, DefaultsSlotBySlot)
{
    double p[amg_nparam];
    // The arguments after p land in slots 3, 4, 5, 6, 20, 30 and 24, in that order; the other
    // slots hold fixed defaults.
    amg_default_param(p, 250, 2, 3, 4, 0.35, 1.2, 512.0);
    const double expected[amg_nparam] = {
        1, 40, 250, 2, 3, 4, 500, 10000, 0, 0,
        1, 1, 1, 3e-05, 0, 0, 0, 0, 1, 0.35,
        0, -2, 5, 512.0, 6, 100, 1, 0.8, 0, 1.2,
        2, 2, 2, 13, 80, 0, 0, 0, 0, 0};
    for (int k = 0; k < amg_nparam; ++k)
        EXPECT_EQ(p[k], expected[k]) << "slot " << k + 1;
}

TEST(AmgParam, KeywordsReachTheirSlots)
{
    // The file's "OMG" is the coarse-point ratio of slot 20, not slot 30.
    const std::pair<const char*, int> table[] = {
        {"MSTEP", 3}, {"LOP1", 4}, {"LU0SW", 5}, {"MRC", 10}, {"MINRC", 11}, {"LG", 12},
        {"LPMW", 13}, {"RCZZZ", 14}, {"OMG", 20}, {"35", 35}, {"41", 0}, {"-3", 0}};
    // A word made of digits names its slot directly, so "35" gives 35, while "41" and "-3" give 0.
    for (auto [word, slot] : table)
        EXPECT_EQ(varno(word), slot) << word;
}

TEST(AmgParam, IntegerSlotsTruncateTowardZero)
{
    double p[amg_nparam] = {};
    const std::pair<double, int> table[] = {
        {2.9, 2}, {0.5, 0}, {-1.7, -1}, {1.9, 1}, {NAN, 0}, {1e300, 2147483647}};
    for (auto [value, expected] : table) {
        // Index 3 is slot 4, since the reader counts slots from 1. NaN and 1e300 need their own
        // handling because a plain cast to int is undefined for them.
        p[3] = value;
        EXPECT_EQ(amg_param_int(p, 4), expected) << value;
    }
}
