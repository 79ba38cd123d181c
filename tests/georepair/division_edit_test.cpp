// Arc division counts and surface density ratios: value swaps in the
// journal, the surface re-check that withdraws a division count, and the
// list growth failure that must put the values back.
#include <gtest/gtest.h>

#include "georepair_model.hpp"

namespace {

std::vector<int> Divisions(const ViewModel& v)
{
    std::vector<int> d;
    for (int p = 0; p < v.m_Lines.size(); ++p)
        d.push_back(v.m_Lines.at_pos(p).division);
    return d;
}

std::vector<int> Densities(const ViewModel& v)
{
    std::vector<int> d;
    for (int p = 0; p < v.m_Surfaces.size(); ++p)
        d.push_back(v.m_Surfaces.at_pos(p).density);
    return d;
}

std::vector<std::string> OneToEleven()
{
    std::vector<std::string> texts;
    for (int k = 1; k <= 11; ++k)
        texts.push_back(std::to_string(k));
    return texts;
}

// The journal's lists cannot grow during call: its result, store and
// journal as before, one message naming the operation.
template <class Call>
void ExpectListFailureChangesNothing(Journal& j, Call call, int result, const std::string& name)
{
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    j.h.m_AllocFault = [] { return true; };
    EXPECT_EQ(call(), result);
    j.h.m_AllocFault = nullptr;
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
    ASSERT_EQ(j.view.shown.size(), 1u);
    EXPECT_NE(j.view.shown[0].find(name), std::string::npos);
}

TEST(DividedArcEdit, UnusedArcSwapsWithUndoAndRedo)
{
    Journal j;
    j.point(1, 0);
    j.point(-1, 0);
    j.arc(0, 0, 1, 0, 180, 1, 2);
    j.line(1, 2);
    int top = j.h.top;
    EXPECT_EQ(j.view.DividedArcEdit(Texts({1, 99}), 2, 24), 1);
    EXPECT_EQ(Divisions(j.view), (std::vector<int>{24, 1}));
    EXPECT_EQ(CodesFrom(j.h, top), (std::vector<int>{kOpArcDivision}));
    j.frame.OnEditUndo();
    EXPECT_EQ(Divisions(j.view), (std::vector<int>{10, 1}));
    j.frame.OnEditRedo();
    EXPECT_EQ(Divisions(j.view), (std::vector<int>{24, 1}));
    j.frame.OnEditUndo();
    EXPECT_EQ(Divisions(j.view), (std::vector<int>{10, 1}));

    // A number that is no line still records an entry that changes nothing.
    EXPECT_EQ(j.view.DividedArcEdit(Texts({42}), 1, 5), 1);
    EXPECT_EQ(j.h.top, top + 1);
    j.frame.OnEditUndo();
    EXPECT_EQ(Divisions(j.view), (std::vector<int>{10, 1}));
}

TEST(DividedArcEdit, CountsOutsideTheRangeAreRefused)
{
    Journal j;
    j.point(1, 0);
    j.point(-1, 0);
    j.arc(0, 0, 1, 0, 180, 1, 2);
    int top = j.h.top;
    for (int bad : {1, 241, 0, -3, 40000})
        EXPECT_EQ(j.view.DividedArcEdit(Texts({1}), 1, bad), 0) << bad;
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(Divisions(j.view), (std::vector<int>{10}));
    EXPECT_EQ(j.view.DividedArcEdit(Texts({1}), 1, 240), 1);
    EXPECT_EQ(j.view.DividedArcEdit(Texts({1}), 1, 2), 1);
}

// An upper half circle from A (1, 0) to B (-1, 0) closed by B-D and D-A
// with D (0.8, 0.3): D lies inside the 10-segment polygon of the arc but
// beyond the chord from A to the top that two segments leave, so B-D
// crosses it.
TEST(DividedArcEdit, CountThatBreaksASurfaceIsWithdrawn)
{
    Journal j;
    j.point(1, 0);
    j.point(-1, 0);
    j.point(0.8, 0.3);
    int arc = j.arc(0, 0, 1, 0, 180, 1, 2);
    int bd = j.line(2, 3);
    int da = j.line(3, 1);
    j.surface({arc, bd, da});
    j.point(9, 9);
    j.point(8, 8);
    int other_arc = j.arc(8.5, 8.5, 0.7071067811865476, 45, 225, 4, 5);
    j.point(20, 20);
    j.frame.OnEditUndo();    // waits to be redone
    ModelSnapshot before = Snap(j);
    int top = j.h.top;

    EXPECT_EQ(j.view.DividedArcEdit(Texts({other_arc, arc}), 2, 2), 0);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(Divisions(j.view), (std::vector<int>{10, 1, 1, 10}));
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(j.h.redo_limit, top);
    EXPECT_EQ(j.h.divisions.count, 0);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), before);

    // A finer count keeps the surface valid.
    EXPECT_EQ(j.view.DividedArcEdit(Texts({arc}), 1, 30), 1);
}

// Eleven arcs need the entry's list to grow past ten items; it cannot.
TEST(DividedArcEdit, ListGrowthFailurePutsTheCountsBack)
{
    Journal j;
    for (int k = 0; k <= 11; ++k)
        j.point(k, 0);
    for (int k = 1; k <= 11; ++k)
        j.arc(k - 0.5, 0, 0.5, 0, 180, k + 1, k);
    ModelSnapshot before = Snap(j);
    ExpectListFailureChangesNothing(
        j, [&] { return j.view.DividedArcEdit(OneToEleven(), 11, 20); }, -1,
        "<DividedArcEdit>\t\t---");
    EXPECT_EQ(j.view.DividedArcEdit(OneToEleven(), 11, 20), 1);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
}

TEST(DividedSurfaceEdit, EachSurfaceGetsItsOwnRatioBack)
{
    Journal j;
    AddSquare(j, 0, true);
    AddSquare(j, 5, true);
    AddSquare(j, 10, true);
    for (int k = 0; k < 3; ++k)
        j.view.m_Surfaces.at_pos(k).density = 4 + k;
    int top = j.h.top;
    EXPECT_EQ(j.view.DividedSurfaceEdit(Texts({3, 1, 2, 1}), 4, 9), 1);
    EXPECT_EQ(Densities(j.view), (std::vector<int>{9, 9, 9}));
    EXPECT_EQ(CodesFrom(j.h, top), (std::vector<int>{kOpDensity}));
    j.frame.OnEditUndo();
    EXPECT_EQ(Densities(j.view), (std::vector<int>{4, 5, 6}));
    j.frame.OnEditRedo();
    EXPECT_EQ(Densities(j.view), (std::vector<int>{9, 9, 9}));

    EXPECT_EQ(j.view.DividedSurfaceEdit(Texts({1}), 1, 0), 0);
    EXPECT_EQ(j.view.DividedSurfaceEdit(Texts({1}), 1, 10001), 0);
    EXPECT_EQ(Densities(j.view), (std::vector<int>{9, 9, 9}));
}

TEST(DividedSurfaceEdit, ListGrowthFailurePutsTheRatiosBack)
{
    Journal j;
    for (int k = 0; k < 11; ++k)
        AddSquare(j, 2 * k, true);
    ExpectListFailureChangesNothing(
        j, [&] { return j.view.DividedSurfaceEdit(OneToEleven(), 11, 3); }, 0,
        "<DividedSurfaceEdit>\t---");
}

}  // namespace
