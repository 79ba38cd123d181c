// Pick state and select-all of the copy, delete and division dialogs, and
// the boundary list of surface creation.
#include <gtest/gtest.h>

#include "pick_model.hpp"

namespace {

// Takes eight pick dialogs through one life cycle from a table of member pointers: switch on,
// select all, remove by position, empty, switch off. Each row gets its own PickView with the same
// small model, but within a row the steps build on the list the step before left behind. Rows of
// one kind share a pick list, so the mode flag and the feeder name tell them apart. The boundary
// list of surface creation has its own call and mode numbers, hence a separate test.
struct StateDialog {
    const char* name;
    int (ViewModel::*set)(int, int);
    void (ViewModel::*all)();
    PickList ViewModel::*list;
    int ViewModel::*flag;    // nullptr: the delete dialogs have none
    int slot;
    const char* feeder;
    std::vector<int> all_numbers;    // what select-all lists
};

// Points 1-3, lines 1 (straight), 2 (arc), 3 and 4 (straight), three
// surfaces on lines 1, 3 and 4.
void Model(PickView& v)
{
    int p1 = v.point(0, 0), p2 = v.point(10, 0), p3 = v.point(0, 10);
    v.line(p1, p2);
    // The half circle about (5, 0) joins p1 to p2 and is added second, so it is number 2 among
    // straight lines. Arc division must list 2 alone where the other line dialogs list 1 to 4.
    v.ArcDataSet(5, 0, 0, 5, 180, 360, p1, p2, 10);
    v.line(p2, p3);
    v.line(p3, p1);
    for (int k = 0; k < 3; ++k)
        v.surface({1, 3, 4});
}

TEST(PickState, SwitchRemoveEmptyAndSelectAll)
{
    const StateDialog dialogs[] = {
        {"point copy", &ViewModel::CopyPointSet, &ViewModel::CopyPointAll,
         &ViewModel::m_PointPickList, &ViewModel::m_PointCopyMode, 6, "PointCopyListAdd", {1, 2, 3}},
        {"point delete", &ViewModel::DeletePointSet, &ViewModel::DeletePointAll,
         &ViewModel::m_PointPickList, nullptr, 6, "PointDelListAdd", {1, 2, 3}},
        {"line copy", &ViewModel::CopyLineSet, &ViewModel::CopyLineAll, &ViewModel::m_LinePickList,
         &ViewModel::m_LineCopyMode, 9, "LineCopyListAdd", {1, 2, 3, 4}},
        {"line delete", &ViewModel::DeleteLineSet, &ViewModel::DeleteLineAll,
         &ViewModel::m_LinePickList, nullptr, 9, "LineDelListAdd", {1, 2, 3, 4}},
        {"arc division", &ViewModel::DividedArcSet, &ViewModel::DividedArcAll,
         &ViewModel::m_LinePickList, &ViewModel::m_ArcDivideMode, 9, "ArcDivideListAdd", {2}},
        {"surface copy", &ViewModel::CopySurfaceSet, &ViewModel::CopySurfaceAll,
         &ViewModel::m_SurfacePickList, &ViewModel::m_SurfaceCopyMode, 12, "SurfaceCopyListAdd",
         {1, 2, 3}},
        {"surface delete", &ViewModel::DeleteSurfaceSet, &ViewModel::DeleteSurfaceAll,
         &ViewModel::m_SurfacePickList, nullptr, 12, "SurfaceDelListAdd", {1, 2, 3}},
        {"surface division", &ViewModel::DividedSurfaceSet, &ViewModel::DividedSurfaceAll,
         &ViewModel::m_SurfacePickList, &ViewModel::m_SurfaceDivideMode, 12,
         "SurfaceDivideListAdd", {1, 2, 3}},
    };
    for (const StateDialog& d : dialogs) {
        PickView v;
        Model(v);
        PickList& list = v.*d.list;
        // Rows without a flag report 1, which satisfies the check after switching on; the
        // switch-off check needs its own guard.
        auto flag = [&] { return d.flag ? v.*d.flag : 1; };

        v.m_ListValid.fill(1);
        EXPECT_EQ((v.*d.set)(1, 0), 1) << d.name;
        EXPECT_EQ(list.active, 1) << d.name;
        EXPECT_EQ(flag(), 1) << d.name;
        EXPECT_EQ(v.m_ListValid[d.slot], 0) << d.name;
        // A slot of another kind must keep its mark: 9 for the point rows, 6 for the rest.
        EXPECT_EQ(v.m_ListValid[d.slot == 6 ? 9 : 6], 1) << d.name;

        // One entry already listed: select-all feeds from position 1 on.
        list.entries[0] = {0, 0};
        list.count = 1;
        (v.*d.all)();
        std::vector<Fed> expected;
        // The last field is the list position, one up because position 0 is taken. Point copy
        // expects 1, 2, 3 at positions 1, 2, 3; arc division expects 2 at position 1.
        for (std::size_t k = 0; k < d.all_numbers.size(); ++k)
            expected.push_back({d.feeder, d.all_numbers[k], static_cast<int>(k) + 1});
        EXPECT_EQ(v.fed, expected) << d.name;
        ASSERT_EQ(list.count, static_cast<int>(d.all_numbers.size()) + 1) << d.name;
        EXPECT_EQ(list.entries[1].index, d.all_numbers[0] - 1) << d.name;

        // Mode 1 removes one entry, the later ones moving down.
        int count = list.count;
        // Copied by value, because the removal resets this slot to -1. Point copy goes from
        // indexes 0, 0, 1, 2 to 0, 1, 2, -1.
        PickEntry last = list.entries[count - 1];
        EXPECT_EQ((v.*d.set)(0, 1), 1);
        EXPECT_EQ(list.count, count - 1) << d.name;
        EXPECT_EQ(list.entries[0].index, d.all_numbers[0] - 1) << d.name;
        EXPECT_EQ(list.entries[count - 2].index, last.index) << d.name;
        EXPECT_EQ(list.entries[count - 1].index, -1) << d.name;
        (v.*d.set)(50, 1);    // no such entry
        EXPECT_EQ(list.count, count - 1) << d.name;
        // Mode 2 empties and keeps picking on; mode 0 with 0 ends it.
        (v.*d.set)(0, 2);
        EXPECT_EQ(list.count, 0) << d.name;
        EXPECT_EQ(list.active, 1) << d.name;
        // Mode 2 left the list empty, so an entry goes back in to give the switch-off something to
        // clear.
        list.entries[list.count++] = {0, 1};
        (v.*d.set)(0, 0);
        EXPECT_EQ(list.count, 0) << d.name;
        EXPECT_EQ(list.entries[0].index, -1) << d.name;
        EXPECT_EQ(list.active, 0) << d.name;
        if (d.flag) {
            EXPECT_EQ(v.*d.flag, 0) << d.name;
        }
    }
}

TEST(PickState, SurfaceCreationListRemoveAndEmpty)
{
    PickView v;
    Model(v);
    PickList& list = v.m_SurfaceCreateList;
    for (int k = 0; k < 3; ++k)
        list.entries[list.count++] = {0, k};
    v.m_ListValid.fill(1);
    // Here mode 0 removes and mode 1 empties, unlike the dialog switches with 1 and 2. Indexes 0,
    // 1, 2 become 0, 2, -1.
    EXPECT_EQ(v.DeleteSurfaceList(1, 0), 1);
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.entries[0].index, 0);
    EXPECT_EQ(list.entries[1].index, 2);
    EXPECT_EQ(list.entries[2].index, -1);
    EXPECT_EQ(v.m_ListValid[9], 0);
    // Position 7 is past the end, yet the call succeeds: emptying does not depend on the position.
    EXPECT_EQ(v.DeleteSurfaceList(7, 1), 1);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.entries[0].index, -1);
}

}  // namespace
