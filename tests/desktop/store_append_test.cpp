// Appending to the point, line and surface stores: numbering, blocks, the
// 9999 bound, emptying and the pick lists that follow the stores.
#include <gtest/gtest.h>

#include "recording_model.hpp"

namespace {

TEST(StoreAppend, NumbersRunOnAcrossBlocks)
{
    RecordingModel m;
    for (int k = 1; k <= 1001; ++k)
        ASSERT_EQ(m.point(k, 0), k);
    EXPECT_EQ(m.m_Points.tail.block, 1);
    EXPECT_EQ(m.m_Points.tail.count, 1);
    EXPECT_EQ(m.m_Points.at(0, 999).number, 1000);
    EXPECT_EQ(m.m_Points.at(1, 0).number, 1001);
    EXPECT_EQ(m.m_Points.used[0], 1);
    EXPECT_EQ(m.m_Points.used[1], 1);
    EXPECT_EQ(m.m_Points.used[2], 0);
    ASSERT_NE(m.m_Points.backup[1], nullptr);
    EXPECT_EQ((*m.m_Points.backup[1])[0].number, 0);    // twin zeroed
    EXPECT_TRUE(m.shown.empty());
}

TEST(StoreAppend, ExplicitPointNumberThenAutomatic)
{
    RecordingModel m;
    m.point(0, 0);
    m.point(1, 0);
    m.point(2, 0);
    EXPECT_EQ(m.PointDataSet(3, 0, 0, 50), 50);
    EXPECT_EQ(m.point(4, 0), 51);
}

TEST(StoreAppend, FieldsOfEachKind)
{
    RecordingModel m;
    m.PointDataSet(1.5, -2.5, 5.0, -1);
    const PointRecord& p = m.m_Points.at(0, 0);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2.5);
    EXPECT_EQ(p.z, 0.0);    // the model is planar
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(p.link, 0);

    EXPECT_EQ(m.LineDataSet(1, 2), 1);
    EXPECT_EQ(m.ArcDataSet(3, 4, 9, 2.5, 10, 80, 2, 1, 12), 2);
    const LineRecord& l = m.m_Lines.at(0, 0);
    EXPECT_EQ(l.kind, kLineStraight);
    EXPECT_EQ(l.division, 1);
    EXPECT_EQ(l.radius, 0.0);
    const LineRecord& a = m.m_Lines.at(0, 1);
    EXPECT_EQ(a.kind, kLineArc);
    EXPECT_EQ(a.start, 2);
    EXPECT_EQ(a.end, 1);
    EXPECT_EQ(a.division, 12);
    EXPECT_EQ(a.centre_x, 3.0);
    EXPECT_EQ(a.centre_y, 4.0);
    EXPECT_EQ(a.centre_z, 0.0);    // centre z is not stored
    EXPECT_EQ(a.radius, 2.5);
    EXPECT_EQ(a.start_angle, 10.0);
    EXPECT_EQ(a.end_angle, 80.0);
}

// Each store refuses its 10,000th record with its own message, and the
// refusal changes nothing.
TEST(StoreAppend, TenThousandthRecordRefused)
{
    RecordingModel m;
    m.m_PointCopyMode = 1;    // leave the extents alone while filling
    for (int k = 0; k < 9998; ++k)
        ASSERT_NE(m.point(k, 0), 0);
    EXPECT_EQ(m.point(-1, 0), 9999);
    EXPECT_EQ(m.point(-2, 0), 0);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text, "ポイント最大数を超えています");
    EXPECT_EQ(m.shown[0].caption, "エラー");
    EXPECT_EQ(m.shown[0].icon, MessageIcon::stop);
    EXPECT_EQ(m.m_Points.size(), 9999);

    // Lines and arc lines share the bound.
    for (int k = 0; k < 5000; ++k)
        ASSERT_NE(m.LineDataSet(1, 2), 0);
    for (int k = 0; k < 4999; ++k)
        ASSERT_NE(m.ArcDataSet(0, 0, 0, 1, 0, 90, 1, 2, 10), 0);
    EXPECT_EQ(m.ArcDataSet(0, 0, 0, 1, 0, 90, 1, 2, 10), 0);
    EXPECT_EQ(m.LineDataSet(1, 2), 0);
    ASSERT_EQ(m.shown.size(), 3u);
    EXPECT_EQ(m.shown[1].text, "ライン最大数を超えています");
    EXPECT_EQ(m.shown[2].text, "ライン最大数を超えています");

    // A full surface store says so instead of returning a silent 0.
    for (int k = 0; k < 9999; ++k)
        ASSERT_EQ(m.SurfaceDataSet({"1"}, 1, 1), 1);
    EXPECT_EQ(m.SurfaceDataSet({"1"}, 1, 1), 0);
    ASSERT_EQ(m.shown.size(), 4u);
    EXPECT_EQ(m.shown[3].text, "サーフェイス最大数を超えています");
    EXPECT_EQ(m.shown[3].caption, "エラー");
    EXPECT_EQ(m.m_Surfaces.size(), 9999);
}

// Emptying keeps the blocks and the high-water pair; refilling numbers
// from 1 again in the same blocks.
TEST(StoreAppend, RefillAfterEmptyingReusesBlocks)
{
    RecordingModel m;
    for (int k = 0; k < 1500; ++k)
        m.point(k, k);
    auto* block0 = m.m_Points.blocks[0].get();
    auto* block1 = m.m_Points.blocks[1].get();
    m.m_Points.empty();
    EXPECT_EQ(m.m_Points.size(), 0);
    EXPECT_EQ(m.m_Points.high.block, 1);
    EXPECT_EQ(m.m_Points.high.count, 500);

    for (int k = 0; k < 1200; ++k)
        ASSERT_EQ(m.point(k, 0), k + 1);
    EXPECT_EQ(m.m_Points.blocks[0].get(), block0);
    EXPECT_EQ(m.m_Points.blocks[1].get(), block1);
    EXPECT_EQ(m.m_Points.high.block, 1);
    EXPECT_EQ(m.m_Points.high.count, 500);    // not lowered by the refill
    EXPECT_EQ(m.m_Points.at(1, 199).number, 1200);
    EXPECT_EQ(m.m_Points.at(1, 199).y, 0.0);    // appenders set every field
}

TEST(StoreAppend, PickListsCoverTheStores)
{
    RecordingModel m;
    EXPECT_EQ(m.m_PointPickList.capacity, 1);
    for (int k = 0; k < 100; ++k)
        m.point(k, 0);
    EXPECT_EQ(m.m_PointPickList.capacity, 1);
    m.point(100, 0);
    EXPECT_EQ(m.m_PointPickList.capacity, 2);
    EXPECT_EQ(m.m_PointPickList.entries.size(), 200u);
    EXPECT_EQ(m.m_PointPickList.entries[150].block, -1);
    EXPECT_EQ(m.m_LabelScale, -1);
}

// Memory failures: a block that cannot be had leaves the store as it was;
// a pick list that cannot grow keeps the record but reports 0.
TEST(StoreAppend, AllocationFailures)
{
    RecordingModel m;
    int fail_at = 1, calls = 0;
    m.m_AllocFault = [&] { return ++calls == fail_at; };
    EXPECT_EQ(m.point(0, 0), 0);    // the block table
    EXPECT_EQ(m.m_Points.size(), 0);
    EXPECT_TRUE(m.m_Points.blocks.empty());
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text,
              "メモリ確保エラー\t\t\t\t\t\t\nMallocErr ---CQuarloGUIView<PointDataSet>\t\t---");

    calls = 0;
    fail_at = 3;    // the twin of block 0
    EXPECT_EQ(m.LineDataSet(1, 2), 0);
    EXPECT_EQ(m.m_Lines.used[0], 0);
    EXPECT_TRUE(m.m_Lines.blocks.empty());
    EXPECT_EQ(m.shown.back().text,
              "メモリ確保エラー\t\t\t\t\t\t\nMallocErr ---CQuarloGUIView<LineDataSet>\t\t\t---");

    m.m_AllocFault = nullptr;
    for (int k = 0; k < 100; ++k)
        m.point(k, 0);
    calls = 0;
    fail_at = 1;
    m.m_AllocFault = [&] { return ++calls == fail_at; };
    EXPECT_EQ(m.point(5, 5), 0);
    EXPECT_EQ(m.m_Points.size(), 101);    // the record stays
    EXPECT_EQ(m.m_PointPickList.capacity, 1);
    m.m_AllocFault = nullptr;
    EXPECT_EQ(m.point(6, 6), 102);        // the next append grows the list
    EXPECT_EQ(m.m_PointPickList.capacity, 2);
}

TEST(StoreAppend, WindowCreationFailure)
{
    RecordingModel m;
    m.m_AllocFault = [] { return true; };
    m.shown.clear();
    EXPECT_FALSE(m.CreateModel());
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].text,
              "メモリ確保エラー\t\t\t\t\t\t\nMallocErr ---CQuarloGUIView<OnCreate>\t\t\t---");
}

TEST(StoreAppend, PickStateSwitches)
{
    RecordingModel m;
    m.LineCreateSet(1);
    m.m_LinePickCount = 2;
    m.m_LinePick = {PickEntry{0, 3}, PickEntry{0, 4}};
    m.LineCreateSet(0);
    EXPECT_EQ(m.m_LineCreate, 0);
    EXPECT_EQ(m.m_LinePickCount, 0);
    EXPECT_EQ(m.m_LinePick[1].index, -1);

    m.SurfaceCreateSet(1);
    m.m_SurfaceCreateList.count = 2;
    m.m_SurfaceCreateList.entries[1] = {0, 7};
    m.SurfaceCreateSet(0);
    EXPECT_EQ(m.m_SurfaceCreateList.count, 0);
    EXPECT_EQ(m.m_SurfaceCreateList.entries[1].block, -1);

    m.ArcCreateSet(1, 2);
    m.m_ArcCreate.count = 1;
    m.ArcCreateSet(0, 0);
    EXPECT_EQ(m.m_ArcCreate.active, 0);
    EXPECT_EQ(m.m_ArcCreate.count, 0);
    EXPECT_EQ(m.redraws.size(), 6u);
}

}  // namespace
