// Finding records by number: the block and bisection path, the scan behind
// it, blocks of one or two records, and absent numbers.
#include <gtest/gtest.h>

#include "recording_model.hpp"

namespace {

struct Found {
    bool ok;
    int block, index;
};

Found find_point(const ViewModel& m, int number)
{
    Found f{false, 7, 7};
    f.ok = m.PointNumberSearch(number, f.block, f.index);
    return f;
}

TEST(NumberSearch, FindsEveryRecordOfEveryBlockSize)
{
    // Tail blocks of 1, 2, 3 and 1000 records; a full last block leaves
    // an empty tail block behind it.
    for (int n : {1, 2, 3, 999, 1000, 1001, 1002, 2000, 2500}) {
        RecordingModel m;
        m.m_PointCopyMode = 1;
        for (int k = 0; k < n; ++k)
            m.point(k, 0);
        for (int number = 1; number <= n; ++number) {
            Found f = find_point(m, number);
            ASSERT_TRUE(f.ok) << n << " " << number;
            ASSERT_EQ(f.block * 1000 + f.index, number - 1) << n << " " << number;
        }
        Found past = find_point(m, n + 1);
        EXPECT_FALSE(past.ok) << n;
        EXPECT_EQ(past.block, -1);
        EXPECT_EQ(past.index, -1);
    }
}

TEST(NumberSearch, EmptyStoreFindsNothing)
{
    RecordingModel m;
    Found f = find_point(m, 1);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.block, -1);
    int b = 5, i = 5;
    EXPECT_FALSE(m.LineNumberSearch(1, b, i));
    EXPECT_FALSE(m.SurfaceNumberSearch(1, b, i));
    EXPECT_EQ(i, -1);
}

// Explicit numbers out of order are found by the scan.
TEST(NumberSearch, OutOfOrderNumbersFoundByScan)
{
    RecordingModel m;
    for (int k = 0; k < 1200; ++k)
        m.point(k, 0);
    m.PointDataSet(0, 0, 0, 7);       // a second 7 at position 1200
    m.PointDataSet(0, 0, 0, 5000);
    m.PointDataSet(0, 0, 0, 3);
    Found seven = find_point(m, 7);
    EXPECT_TRUE(seven.ok);
    EXPECT_EQ(seven.block * 1000 + seven.index, 6);    // the first in store order
    Found three = find_point(m, 3);
    EXPECT_EQ(three.block * 1000 + three.index, 2);
    Found big = find_point(m, 5000);
    EXPECT_EQ(big.block * 1000 + big.index, 1201);

    RecordingModel odd;
    odd.PointDataSet(0, 0, 0, 40);
    odd.PointDataSet(0, 0, 0, 10);
    odd.PointDataSet(0, 0, 0, 30);
    odd.PointDataSet(0, 0, 0, 20);
    for (int n : {10, 20, 30, 40})
        EXPECT_TRUE(find_point(odd, n).ok) << n;
    EXPECT_FALSE(find_point(odd, 25).ok);
}

TEST(NumberSearch, LinesAndSurfaces)
{
    RecordingModel m;
    m.point(0, 0);
    m.point(1, 0);
    for (int k = 0; k < 1003; ++k)
        m.LineDataSet(1, 2);
    int b = 0, i = 0;
    ASSERT_TRUE(m.LineNumberSearch(1002, b, i));
    EXPECT_EQ(b, 1);
    EXPECT_EQ(i, 1);
    m.SurfaceDataSet({"1"}, 1, 1);
    m.SurfaceDataSet({"2"}, 1, 1);
    ASSERT_TRUE(m.SurfaceNumberSearch(2, b, i));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(i, 1);
}

}  // namespace
