// Point, line and surface repair: arc lines kept whole, the surface check
// that takes a move back, the merge after it, the surface order, and the
// failures that must leave store and journal as they were.
#include <gtest/gtest.h>

#include <cmath>

#include "georepair_model.hpp"

namespace {

// Tolerance for coordinates that come out of a turn or a recomputed arc centre. Values that are
// only copied, set or shifted by whole numbers are mostly compared exactly.
constexpr double kEps = 1e-9;

// An upper half circle of radius 1 about (cx, 0) from (cx+1, 0) to (cx-1, 0).
int HalfCircle(Journal& j, double cx, int start, int end)
{
    // The angles run from 0 to 180, so the arc begins at (cx+1, 0). The points are not placed
    // here: the caller must already have put start and end on those two spots.
    return j.arc(cx, 0, 1, 0, 180, start, end);
}

// With both ends in the list the arc keeps its two points, so no point entry appears in the
// journal, and the shift by 5 reaches the stored centre as well.
TEST(RepairPointEdit, BothArcEndsMovedCarryTheCentre)
{
    Journal j;
    j.point(1, 0);
    j.point(-1, 0);
    HalfCircle(j, 0, 1, 2);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;

    EXPECT_EQ(j.view.RepairPointEdit(Texts({1, 2}), 2, 5, 0, 0, 0, 2), 1);
    const LineRecord& arc = LineOf(j.view, 1);
    EXPECT_NEAR(arc.centre_x, 5, kEps);
    EXPECT_NEAR(arc.centre_y, 0, kEps);
    // A shift must leave radius, angles and end point numbers exactly as they were; only the
    // centre changes.
    EXPECT_EQ(arc.radius, 1);
    EXPECT_EQ(arc.start_angle, 0);
    EXPECT_EQ(arc.end_angle, 180);
    EXPECT_EQ(arc.start, 1);
    EXPECT_EQ(arc.end, 2);
    EXPECT_NEAR(PointOf(j.view, 1).x, 6, kEps);
    EXPECT_NEAR(PointOf(j.view, 2).x, 4, kEps);
    // The merge is recorded after the move even though no points coincide here, so the edit leaves
    // two entries.
    EXPECT_EQ(CodesFrom(j.h, top), (std::vector<int>{kOpMove, kOpMerge}));
    EXPECT_EQ(j.view.m_ModelMaxX, 6);    // extents follow

    ModelSnapshot after = Snap(j);
    // One undo has to take back both the move and the merge, and one redo has to bring both back.
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

// Only the start of the arc is listed. Moving it alone would pull it off the circle, so the arc is
// handed to a new point at the old place before the move: point 1 goes from (1, 0) to (1, 3), and
// the arc now runs from point 3 to point 2.
TEST(RepairPointEdit, OneMovedEndDetachesTheArcToANewPoint)
{
    Journal j;
    j.point(1, 0);
    j.point(-1, 0);
    HalfCircle(j, 0, 1, 2);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;

    EXPECT_EQ(j.view.RepairPointEdit(Texts({1}), 1, 0, 3, 0, 0, 2), 1);
    // The order matters: the new point starts out on top of point 1, and the merge runs only after
    // the move has separated them, so it does not join them again.
    EXPECT_EQ(CodesFrom(j.h, top), (std::vector<int>{kOpPoint, kOpMove, kOpMerge}));
    ASSERT_EQ(j.view.m_Points.size(), 3);
    const PointRecord& left_behind = PointOf(j.view, 3);
    EXPECT_EQ(left_behind.x, 1);
    EXPECT_EQ(left_behind.y, 0);
    EXPECT_EQ(PointOf(j.view, 1).y, 3);
    const LineRecord& arc = LineOf(j.view, 1);
    EXPECT_EQ(arc.start, 3);
    EXPECT_EQ(arc.end, 2);
    EXPECT_EQ(arc.centre_x, 0);
    EXPECT_EQ(j.frame.ModelCounts[0], 3);

    ModelSnapshot after = Snap(j);
    j.frame.OnEditUndo();
    // A single undo goes back over all three entries, including the added point.
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
}

struct Turn {
    double c, d;
    double x, y;          // the point before
    double want_x, want_y;
};

TEST(RepairPointEdit, RotationSenseAndCentre)
{
    const Turn cases[] = {
        {-1, 90, 1, 0, 0, -1},     // clockwise
        {1, 90, 1, 0, 0, 1},       // counter-clockwise
        {0, 180, 0, 2, 0, -2},     // c = 0 turns counter-clockwise
        {-1, 45, 0, 0, 0, 0},      // on the centre: stays
    };
    for (const Turn& t : cases) {
        Journal j;
        j.point(t.x, t.y);
        j.point(7, 7);
        ModelSnapshot before = Snap(j);
        // Mode 3 turns about the given centre, here the origin, by an angle in degrees. For
        // example, (1, 0) turned by 90 clockwise lands on (0, -1).
        EXPECT_EQ(j.view.RepairPointEdit(Texts({1}), 1, 0, 0, t.c, t.d, 3), 1);
        EXPECT_NEAR(PointOf(j.view, 1).x, t.want_x, kEps) << t.c << " " << t.d;
        EXPECT_NEAR(PointOf(j.view, 1).y, t.want_y, kEps) << t.c << " " << t.d;
        j.frame.OnEditUndo();
        // A turned point is compared within kEps after the undo, where the shift tests demand an
        // identical snapshot.
        EXPECT_NEAR(PointOf(j.view, 1).x, t.x, kEps);
        EXPECT_NEAR(PointOf(j.view, 1).y, t.y, kEps);
    }
}

// The arc's centre (2, 0) turns to (0, 2) and its ends (3, 0) and (1, 0) to (0, 3) and (0, 1). The
// angles must grow by the same 90 degrees, or the stored arc would no longer pass through its end
// points.
TEST(RepairPointEdit, RotatedArcTurnsItsCentreAndAngles)
{
    Journal j;
    j.point(3, 0);
    j.point(1, 0);
    HalfCircle(j, 2, 1, 2);
    EXPECT_EQ(j.view.RepairPointEdit(Texts({1, 2}), 2, 0, 0, 1, 90, 3), 1);
    const LineRecord& arc = LineOf(j.view, 1);
    EXPECT_NEAR(arc.centre_x, 0, kEps);
    EXPECT_NEAR(arc.centre_y, 2, kEps);
    EXPECT_EQ(arc.start_angle, 90);
    EXPECT_EQ(arc.end_angle, 270);    // not brought back into 0 to 360
    EXPECT_NEAR(PointOf(j.view, 1).y, 3, kEps);
    EXPECT_NEAR(PointOf(j.view, 2).y, 1, kEps);
    j.frame.OnEditUndo();
    EXPECT_EQ(LineOf(j.view, 1).start_angle, 0);
    EXPECT_NEAR(LineOf(j.view, 1).centre_x, 2, kEps);
}

// Mode 1 sets a position instead of adding a shift. Point 1 is the one that goes to (9, 8)
// although the texts name 2 first; if both were set they would lie on one spot.
TEST(RepairPointEdit, MoveSetOnlyTheFirstListedPoint)
{
    Journal j;
    j.point(1, 1);
    j.point(2, 2);
    EXPECT_EQ(j.view.RepairPointEdit(Texts({2, 1}), 2, 9, 8, 0, 0, 1), 1);
    EXPECT_EQ(PointOf(j.view, 1).x, 9);
    EXPECT_EQ(PointOf(j.view, 1).y, 8);
    EXPECT_EQ(PointOf(j.view, 2).x, 2);
    j.frame.OnEditUndo();
    EXPECT_EQ(PointOf(j.view, 1).x, 1);
    EXPECT_EQ(PointOf(j.view, 1).y, 1);
}

// Point 2 set to (-1, 0.5) makes edge 1-2 cross edge 4-1 of the square; the
// arc at point 2 had been detached first and its new point goes as well.
TEST(RepairPointEdit, BrokenSurfaceTakesTheMoveBackAndNothingRedoes)
{
    Journal j;
    AddSquare(j, 0, true);
    j.point(3, 0);
    HalfCircle(j, 2, 5, 2);
    j.point(50, 50);
    j.frame.OnEditUndo();    // waits to be redone
    // Guards the setup: without an entry waiting to be redone, the later check that nothing redoes
    // would prove nothing.
    ASSERT_GT(j.h.redo_limit, j.h.top);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;

    // Edge 2-3 now runs from (-1, 0.5) to (1, 1) and passes x = 0 at y = 0.75, which is inside
    // edge 4-1. The surface check fails and the result is 0, unlike the -1 of a memory failure.
    EXPECT_EQ(j.view.RepairPointEdit(Texts({2}), 1, -1, 0.5, 0, 0, 1), 0);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
    // The refused edit has used up the redo range: the limit falls back to the top, so the point
    // (50, 50) cannot come back and the redo below must change nothing.
    EXPECT_EQ(j.h.redo_limit, top);
    EXPECT_EQ(j.h.moves.count, 0);
    EXPECT_EQ(j.view.m_SurfaceCreateList.count, 0);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), before);
}

// Points 1 to 3 at (0, 0), (1, 0) and (x, y), lines 1-2 and 2-3.
void Chain(Journal& j, double x, double y)
{
    j.point(0, 0);
    j.point(1, 0);
    j.point(x, y);
    j.line(1, 2);
    j.line(2, 3);
}

TEST(RepairPointEdit, PointOntoAnotherIsMerged)
{
    Journal j;
    Chain(j, 5, 5);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;

    // Point 3 is set exactly onto point 2 at (1, 0). The merge keeps the lower number, 2, and
    // turns the line ends over to it.
    EXPECT_EQ(j.view.RepairPointEdit(Texts({3}), 1, 1, 0, 0, 0, 1), 1);
    EXPECT_EQ(PointNumbers(j.view), (std::vector<int>{1, 2}));
    EXPECT_EQ(j.frame.ModelCounts[0], 2);
    EXPECT_EQ(j.view.m_Lines.size(), 1);    // 2-3 became 2-2 and went
    EXPECT_EQ(j.h.codes[j.h.top - 1], kOpMerge);
    EXPECT_EQ(j.h.codes[top], kOpMove);

    ModelSnapshot after = Snap(j);
    j.frame.OnEditUndo();
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

TEST(RepairLineEdit, SharedPointsMoveOnce)
{
    Journal j;
    Chain(j, 2, 0);
    EXPECT_EQ(j.view.RepairLineEdit(Texts({1, 2, 1}), 3, 0, 1, 0, 0, 1), 1);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(PointOf(j.view, p).y, 1) << p;
    // The newest move entry lists each point once, three in all. A repeated point would also be
    // moved back twice by an undo.
    EXPECT_EQ(j.h.moves.entries[j.h.moves.count - 1].moved.count, 3);
}

// Each corner lies on two edges and the surface is named twice, yet it turns only once: (1, 0)
// goes to (0, 1), while a second quarter turn would take it on to (-1, 0).
TEST(RepairSurfaceEdit, TurnsEveryVertexOnce)
{
    Journal j;
    AddSquare(j, 0, true);
    ModelSnapshot before = Snap(j);
    EXPECT_EQ(j.view.RepairSurfaceEdit(Texts({1, 1}), 2, 0, 0, 1, 90, 2), 1);
    EXPECT_NEAR(PointOf(j.view, 2).x, 0, kEps);
    EXPECT_NEAR(PointOf(j.view, 2).y, 1, kEps);
    EXPECT_NEAR(PointOf(j.view, 3).x, -1, kEps);
    EXPECT_NEAR(PointOf(j.view, 3).y, 1, kEps);
    j.frame.OnEditUndo();
    ModelSnapshot back = Snap(j);
    for (std::size_t k = 0; k < back.points.size(); ++k) {
        EXPECT_NEAR(back.points[k][1], before.points[k][1], kEps);
        EXPECT_NEAR(back.points[k][2], before.points[k][2], kEps);
    }
    // Mode numbers differ between the commands: 3 is a turn for points, but for surfaces the turn
    // is 2 and 3 is refused with -1.
    EXPECT_EQ(j.view.RepairSurfaceEdit(Texts({1}), 1, 0, 0, 0, 0, 3), -1);    // no such mode
}

// Three triangles told apart by their first line.
std::vector<int> FirstLines(const ViewModel& v)
{
    std::vector<int> lines;
    for (int p = 0; p < v.m_Surfaces.size(); ++p)
        lines.push_back(v.m_Surfaces.at_pos(p).lines[0]);
    return lines;
}
std::vector<int> SurfaceNumbers(const ViewModel& v)
{
    std::vector<int> numbers;
    for (int p = 0; p < v.m_Surfaces.size(); ++p)
        numbers.push_back(v.m_Surfaces.at_pos(p).number);
    return numbers;
}
void AddTriangles(Journal& j)
{
    for (int k = 0; k < 3; ++k) {
        int a = j.point(10 * k, 0), b = j.point(10 * k + 1, 0), c = j.point(10 * k, 1);
        int l = j.line(a, b);
        j.line(b, c);
        j.line(c, a);
        j.surface({l, l + 1, l + 2});
        j.view.m_Surfaces.at_pos(k).density = k + 1;
    }
}

TEST(RepairSurfaceLinkEdit, ListOrderBecomesNumberOrder)
{
    Journal j;
    AddTriangles(j);
    ModelSnapshot before = Snap(j);
    // The place in the list becomes the new number: old surface 3 becomes 1, old 1 becomes 2 and
    // old 2 becomes 3.
    EXPECT_EQ(j.view.RepairSurfaceLinkEdit(Texts({3, 1, 2}), 3), 1);
    EXPECT_EQ(SurfaceNumbers(j.view), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FirstLines(j.view), (std::vector<int>{7, 1, 4}));
    EXPECT_EQ(j.view.m_Surfaces.at_pos(0).density, 3);
    EXPECT_EQ(j.h.codes[j.h.top - 1], kOpSurfaceOrder);
    ModelSnapshot after = Snap(j);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

// A list that names only some surfaces, one of them twice, still keeps
// every surface.
TEST(RepairSurfaceLinkEdit, ShortListKeepsEverySurface)
{
    Journal j;
    AddTriangles(j);
    ModelSnapshot before = Snap(j);
    // Surface 2 comes first, its repeat and the unknown 77 are passed over, and the unnamed
    // surfaces 1 and 3 follow in their old order.
    EXPECT_EQ(j.view.RepairSurfaceLinkEdit(Texts({2, 2, 77}), 3), 1);
    EXPECT_EQ(FirstLines(j.view), (std::vector<int>{4, 1, 7}));
    EXPECT_EQ(SurfaceNumbers(j.view), (std::vector<int>{1, 2, 3}));
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
}

TEST(RepairFailure, MemoryBeforeTheEditChangesNothing)
{
    Journal j;
    AddTriangles(j);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    j.view.m_AllocFault = [] { return true; };
    EXPECT_EQ(j.view.RepairPointEdit(Texts({1}), 1, 1, 1, 0, 0, 2), -1);
    EXPECT_EQ(j.view.RepairLineEdit(Texts({1}), 1, 1, 1, 0, 0, 1), -1);
    EXPECT_EQ(j.view.RepairSurfaceEdit(Texts({1}), 1, 1, 1, 0, 0, 1), -1);
    // The order command reports a memory failure with 0, the three repair commands with -1.
    EXPECT_EQ(j.view.RepairSurfaceLinkEdit(Texts({3, 2, 1}), 3), 0);
    j.view.m_AllocFault = nullptr;
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
    ASSERT_EQ(j.view.shown.size(), 4u);
    EXPECT_NE(j.view.shown[0].find("<RepairPointEdit>\t\t---"), std::string::npos);
    EXPECT_NE(j.view.shown[1].find("<RepairLineEdit>\t\t---"), std::string::npos);
    EXPECT_NE(j.view.shown[2].find("<RepairSurfaceEdit>\t---"), std::string::npos);
    EXPECT_NE(j.view.shown[3].find("<RepairSurfaceLinkEdit>---"), std::string::npos);

    // The journal's lists for the moved points cannot grow.
    for (int k = 0; k < 11; ++k)
        j.point(100 + k, 0);
    // The triangles use points 1 to 9, so the eleven added ones are 10 to 20. The snapshot is
    // taken again because they are now part of the state to be kept.
    before = Snap(j);
    top = j.h.top;
    j.h.m_AllocFault = [] { return true; };
    std::vector<int> many;
    for (int p = 10; p <= 20; ++p)
        many.push_back(p);
    EXPECT_EQ(j.view.RepairPointEdit(Texts(many), 11, 1, 0, 0, 0, 2), -1);
    // The fault is still set, so this passes only because three items need no growth of the
    // journal's lists.
    EXPECT_EQ(j.view.RepairSurfaceLinkEdit(Texts({3, 2, 1}), 3), 1);    // three fit
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
}

// The second detaching point needs the point pick list to grow past 100
// entries, which fails: the first detach is taken back with it.
TEST(RepairFailure, FailedDetachLeavesStoreAndJournal)
{
    Journal j;
    int moving = j.point(1, 0);
    int left = j.point(-1, 0);
    int right = j.point(3, 0);
    HalfCircle(j, 0, moving, left);
    HalfCircle(j, 2, right, moving);
    // Filling up to 99 points makes the first detached point the 100th and the second the 101st.
    while (j.view.m_Points.size() < 99)
        j.point(j.view.m_Points.size() * 10.0, 40);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    int calls = 0;
    j.view.m_AllocFault = [&calls] { return ++calls == 2; };

    // The moving point is an end of both arcs while their other ends stay, so each arc needs its
    // own new point.
    EXPECT_EQ(j.view.RepairPointEdit(Texts({moving}), 1, 0, 5, 0, 0, 2), -1);
    j.view.m_AllocFault = nullptr;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(j.h.moves.count, 0);
}

// Stands in for the dialogs' list boxes: each add hook records number and position in one shared
// vector, so the same expected pairs serve points, lines and surfaces.
class FeedView : public ViewModel {
public:
    FeedView() { CreateModel(); }
    std::vector<std::pair<int, int>> fed;
    std::vector<int> redraws;
    void PointRepairListAdd(int n, int at) override { fed.push_back({n, at}); }
    void LineRepairListAdd(int n, int at) override { fed.push_back({n, at}); }
    void SurfaceRepairListAdd(int n, int at) override { fed.push_back({n, at}); }
    void ReDraw(int kind) override { redraws.push_back(kind); }
};

// Member pointers let one loop drive all four dialogs. The slot is the m_ListValid index that
// switching the dialog must clear.
struct PickDialog {
    const char* name;
    int (ViewModel::*set)(int, int);
    void (ViewModel::*all)();    // nullptr: no select-all
    PickList ViewModel::*list;
    int ViewModel::*flag;
    int slot;
};

TEST(RepairPickState, SwitchRemoveEmptyAndSelectAll)
{
    const PickDialog dialogs[] = {
        {"point", &ViewModel::RepairPointSet, &ViewModel::RepairPointAll,
         &ViewModel::m_PointPickList, &ViewModel::m_PointRepairMode, 6},
        {"line", &ViewModel::RepairLineSet, &ViewModel::RepairLineAll,
         &ViewModel::m_LinePickList, &ViewModel::m_LineRepairMode, 9},
        {"surface", &ViewModel::RepairSurfaceSet, &ViewModel::RepairSurfaceAll,
         &ViewModel::m_SurfacePickList, &ViewModel::m_SurfaceRepairMode, 12},
        {"order", &ViewModel::RepairSurfaceLinkSet, nullptr, &ViewModel::m_SurfacePickList,
         &ViewModel::m_SurfaceOrderMode, 12},
    };
    for (const PickDialog& d : dialogs) {
        // A fresh view for each dialog, since the surface and order dialogs share one pick list
        // and one slot and the fed pairs would pile up.
        FeedView v;
        for (int k = 0; k < 3; ++k)
            v.PointDataSet(k, 0, 0, -1);
        for (int k = 1; k <= 3; ++k)
            v.LineDataSet(k, k % 3 + 1);
        v.SurfaceDataSet({"1", "2", "3"}, 3, 1);
        v.SurfaceDataSet({"1", "2", "3"}, 3, 1);
        v.SurfaceDataSet({"1", "2", "3"}, 3, 1);
        PickList& list = v.*d.list;

        // All slots start valid so that the one cleared by the switch stands out.
        v.m_ListValid.fill(1);
        EXPECT_EQ((v.*d.set)(1, 0), 1);
        EXPECT_EQ(list.active, 1) << d.name;
        EXPECT_EQ(v.*d.flag, 1) << d.name;
        EXPECT_EQ(v.m_ListValid[d.slot], 0) << d.name;
        EXPECT_EQ(v.m_ListValid[2], 1) << d.name;    // other layers stay

        if (d.all) {
            (v.*d.all)();
            EXPECT_EQ(v.fed, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}})) << d.name;
        } else {
            // The order dialog has no select-all, so the same three picks are entered by hand.
            for (int k = 0; k < 3; ++k)
                list.entries[list.count++] = {0, k};
        }
        ASSERT_EQ(list.count, 3) << d.name;
        (v.*d.set)(1, 1);
        // Removing position 1 closes the gap: the entries with index 0 and 2 remain, and the freed
        // last place is reset to -1.
        ASSERT_EQ(list.count, 2);
        EXPECT_EQ(list.entries[0].index, 0);
        EXPECT_EQ(list.entries[1].index, 2);
        EXPECT_EQ(list.entries[2].index, -1);
        (v.*d.set)(5, 1);    // no such entry
        EXPECT_EQ(list.count, 2);
        (v.*d.set)(0, 2);
        EXPECT_EQ(list.count, 0);
        // Emptying the list leaves the picking switched on; only the switch itself ends it.
        EXPECT_EQ(list.active, 1);
        // One pick is put back so that switching off is seen to empty the list too.
        list.entries[list.count++] = {0, 1};
        (v.*d.set)(0, 0);
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(list.active, 0);
        EXPECT_EQ(v.*d.flag, 0);
    }
}

}  // namespace
