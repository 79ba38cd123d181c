// Splitting two lines at their intersection: the points and pieces made,
// the surfaces that gain them, the journal group and its undo and redo.
#include <gtest/gtest.h>

#include <cmath>

#include "geom_fixture.hpp"

namespace {

struct Seg {
    double x1, y1, x2, y2;
};

// Two straight lines, 1 and 2, on their own end points 1-2 and 3-4.
void TwoLines(Journal& j, Seg a, Seg b)
{
    j.point(a.x1, a.y1);
    j.point(a.x2, a.y2);
    j.point(b.x1, b.y1);
    j.point(b.x2, b.y2);
    j.line(1, 2);
    j.line(3, 4);
}

// Line 1 at y = 5 from x = -20 to 20 over arc 2, the upper half circle of
// radius 10 about the origin: they cross twice.
void LineOverArc(Journal& j)
{
    j.point(-20, 5);
    j.point(20, 5);
    j.point(10, 0);
    j.point(-10, 0);
    j.line(1, 2);
    j.arc(0, 0, 10, 0, 180, 3, 4);
}

TEST(LineBreak, CrossingLinesGiveOnePointTwoPiecesAndTheGroup)
{
    Journal j;
    TwoLines(j, {0, 5, 10, 5}, {2, -4, 8, 14});    // y = 3x - 10 meets y = 5 at x = 5
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    ASSERT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), 1);

    EXPECT_EQ(CodesFrom(j, top), (std::vector<int>{kOpPoint, kOpLine, kOpLine, kOpSplit, kOpMerge}));
    const PointRecord& p = PointNo(j, 5);
    EXPECT_NEAR(p.x, 5, 1e-12);
    EXPECT_NEAR(p.y, 5, 1e-12);
    EXPECT_EQ(LineNo(j, 1).end, 5);
    EXPECT_EQ(LineNo(j, 2).end, 5);
    EXPECT_EQ(LineNo(j, 3).start, 5);    // the rest of line 1
    EXPECT_EQ(LineNo(j, 3).end, 2);
    EXPECT_EQ(LineNo(j, 4).start, 5);    // the rest of line 2
    EXPECT_EQ(LineNo(j, 4).end, 4);
    EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{5, 4, 0, 0}));
    const SplitPayload& e = j.h.splits.entries[0];
    EXPECT_EQ(e.state_a, 0);
    EXPECT_EQ(e.state_b, 0);
    EXPECT_EQ(e.points_created, 1);
    EXPECT_EQ(e.last_b_index, 3);
    ExpectOneStepRoundTrip(j, before, Snap(j));
}

TEST(LineBreak, FirstOnlySplitsLineAWhereBOrItsExtensionMeetsIt)
{
    // B crosses A: only A is split.
    Journal j;
    TwoLines(j, {0, 5, 10, 5}, {5, 0, 5, 10});
    int top = j.h.top;
    ASSERT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 1), 1);
    EXPECT_EQ(CodesFrom(j, top), (std::vector<int>{kOpPoint, kOpLine, kOpSplit, kOpMerge}));
    EXPECT_EQ(LineNo(j, 1).end, 5);
    EXPECT_EQ(LineNo(j, 2).end, 4);
    EXPECT_EQ(j.view.m_Lines.size(), 3);

    // B stops short of A; its extension meets A inside: A is split.
    Journal k;
    TwoLines(k, {0, 5, 10, 5}, {5, 6, 5, 10});
    ASSERT_EQ(k.view.BreakLineEdit(Texts({1, 2}), 1), 1);
    EXPECT_EQ(LineNo(k, 1).end, 5);
    EXPECT_EQ(LineNo(k, 2).start, 3);
    EXPECT_NEAR(PointNo(k, 5).y, 5, 1e-12);

    // A stops short of B: A's extension does not split it.
    Journal m;
    TwoLines(m, {0, 5, 4, 5}, {5, 0, 5, 10});
    ModelSnapshot before = Snap(m);
    int mtop = m.h.top;
    EXPECT_EQ(m.view.BreakLineEdit(Texts({1, 2}), 1), -2);
    EXPECT_EQ(Snap(m), before);
    EXPECT_EQ(m.h.top, mtop);
}

TEST(LineBreak, IntersectionAtBsEndSplitsAWithoutANewPoint)
{
    Journal j;
    TwoLines(j, {0, 0, 10, 0}, {5, 0, 5, 10});
    int top = j.h.top;
    ASSERT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), 1);
    EXPECT_EQ(CodesFrom(j, top), (std::vector<int>{kOpLine, kOpSplit, kOpMerge}));
    EXPECT_EQ(j.view.m_Points.size(), 4);
    EXPECT_EQ(LineNo(j, 1).end, 3);    // B's start point
    EXPECT_EQ(LineNo(j, 3).start, 3);
    EXPECT_EQ(LineNo(j, 3).end, 2);
    EXPECT_EQ(LineNo(j, 2).start, 3);
    EXPECT_EQ(LineNo(j, 2).end, 4);
}

// Every case that has nothing to split at leaves the model and the journal
// as they were.
TEST(LineBreak, NothingToSplitAtIsRefusedUnchanged)
{
    struct Case {
        const char* name;
        Seg a, b;
        std::vector<int> pick;
    };
    const Case cases[] = {
        {"both ends", {0, 0, 10, 0}, {10, 0, 10, 10}, {1, 2}},
        {"parallel horizontal", {0, 0, 10, 0}, {0, 5, 10, 5}, {1, 2}},
        {"parallel vertical", {0, 0, 0, 10}, {5, 0, 5, 10}, {1, 2}},
        {"parallel sloped", {0, 0, 10, 10}, {0, 5, 10, 15}, {1, 2}},
        {"collinear", {0, 0, 10, 10}, {5, 5, 15, 15}, {1, 2}},
        {"same line twice", {0, 0, 10, 10}, {0, 10, 10, 0}, {1, 1}},
        {"no such line", {0, 0, 10, 10}, {0, 10, 10, 0}, {1, 7}},
        {"apart", {0, 0, 1, 1}, {5, 0, 6, -1}, {1, 2}},
    };
    for (const Case& c : cases) {
        Journal j;
        TwoLines(j, c.a, c.b);
        ModelSnapshot before = Snap(j);
        int top = j.h.top;
        EXPECT_EQ(j.view.BreakLineEdit(Texts(c.pick), 0), -2) << c.name;
        EXPECT_EQ(Snap(j), before) << c.name;
        EXPECT_EQ(j.h.top, top) << c.name;
    }
    // Circles: concentric, apart, tangent to a line.
    struct ArcCase {
        const char* name;
        double cx2, cy2, r2;
        bool second_is_line;
    };
    const ArcCase arcs[] = {
        {"concentric", 0, 0, 5, false},
        {"apart", 30, 0, 5, false},
        {"inside", 1, 0, 2, false},
        {"tangent line", 0, 0, 0, true},
    };
    for (const ArcCase& c : arcs) {
        Journal j;
        j.point(10, 0);
        j.point(-10, 0);
        j.arc(0, 0, 10, 0, 180, 1, 2);
        if (c.second_is_line) {
            j.point(-20, 10);
            j.point(20, 10);
            j.line(3, 4);
        } else {
            j.point(c.cx2 + c.r2, c.cy2);
            j.point(c.cx2 - c.r2, c.cy2);
            j.arc(c.cx2, c.cy2, c.r2, 0, 180, 3, 4);
        }
        ModelSnapshot before = Snap(j);
        EXPECT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), -2) << c.name;
        EXPECT_EQ(Snap(j), before) << c.name;
    }
}

TEST(LineBreak, LineAcrossAnArcGivesThreePiecesEachInOrder)
{
    Journal j;
    LineOverArc(j);
    j.view.m_Lines.at(0, 1).division = 7;
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    ASSERT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), 1);
    EXPECT_EQ(CodesFrom(j, top), (std::vector<int>{kOpPoint, kOpPoint, kOpLine, kOpLine, kOpArc,
                                                   kOpArc, kOpSplit, kOpMerge}));
    // Candidate 1 (+ root) is point 5 at x = +sqrt(75), at 30 degrees;
    // candidate 2 is point 6 at x = -sqrt(75), at 150 degrees.
    double s = std::sqrt(75.0);
    EXPECT_NEAR(PointNo(j, 5).x, s, 1e-12);
    EXPECT_NEAR(PointNo(j, 6).x, -s, 1e-12);
    // The straight line from x = -20: point 6 comes first.
    EXPECT_EQ(LineNo(j, 1).end, 6);
    EXPECT_EQ(LineNo(j, 3).start, 6);
    EXPECT_EQ(LineNo(j, 3).end, 5);
    EXPECT_EQ(LineNo(j, 4).start, 5);
    EXPECT_EQ(LineNo(j, 4).end, 2);
    // The arc from 0 degrees: point 5 (30) first.
    const LineRecord& arc = LineNo(j, 2);
    EXPECT_EQ(arc.end, 5);
    EXPECT_NEAR(arc.end_angle, 30, 1e-9);
    EXPECT_EQ(arc.division, 7);
    const LineRecord& mid = LineNo(j, 5);
    const LineRecord& last = LineNo(j, 6);
    EXPECT_EQ(mid.kind, kLineArc);
    EXPECT_EQ(mid.start, 5);
    EXPECT_EQ(mid.end, 6);
    EXPECT_NEAR(mid.start_angle, 30, 1e-9);
    EXPECT_NEAR(mid.end_angle, 150, 1e-9);
    EXPECT_EQ(last.start, 6);
    EXPECT_EQ(last.end, 4);
    EXPECT_NEAR(last.start_angle, 150, 1e-9);
    EXPECT_NEAR(last.end_angle, 180, 1e-9);
    EXPECT_EQ(mid.division, 10);
    EXPECT_EQ(last.division, 10);
    EXPECT_EQ(mid.radius, 10);
    EXPECT_EQ(j.frame.ModelCounts, (std::array<int, 4>{6, 6, 0, 3}));
    ExpectOneStepRoundTrip(j, before, Snap(j));
}

// x = 8 meets the circle of radius 10 at 36.87 and 323.13 degrees; an arc
// from 300 past a whole turn holds the first as 396.87.
TEST(LineBreak, ArcPastAWholeTurnSplitsAtAnglesOfItsOwnTurn)
{
    double low = std::atan2(-6.0, 8.0) * 180 / 3.141592653589793 + 360;    // 323.13
    double high = std::atan2(6.0, 8.0) * 180 / 3.141592653589793 + 360;    // 396.87
    for (double turns : {0.0, 1.0, -1.0}) {
        Journal j;
        j.point(8, -20);
        j.point(8, 20);
        j.point(10 * std::cos(300 * 0.017453292519943295), 10 * std::sin(300 * 0.017453292519943295));
        j.point(10 * std::cos(60 * 0.017453292519943295), 10 * std::sin(60 * 0.017453292519943295));
        j.line(1, 2);
        double shift = 360 * turns;
        j.arc(0, 0, 10, 300 + shift, 420 + shift, 3, 4);
        ASSERT_EQ(j.view.BreakLineEdit(Texts({2, 1}), 0), 1) << turns;
        const LineRecord& arc = LineNo(j, 2);
        EXPECT_NEAR(arc.end_angle, low + shift, 1e-9) << turns;
        EXPECT_NEAR(LineNo(j, 3).start_angle, low + shift, 1e-9) << turns;
        EXPECT_NEAR(LineNo(j, 3).end_angle, high + shift, 1e-9) << turns;
        EXPECT_NEAR(LineNo(j, 4).start_angle, high + shift, 1e-9) << turns;
        EXPECT_NEAR(LineNo(j, 4).end_angle, 420 + shift, 1e-9) << turns;
    }
}

// Two squares share line 2 (from 2 to 3); the left one walks it forward,
// the right one backward. A line across it at y = 5 splits it at point 9.
TEST(LineBreak, SharedLineGainsItsPieceInBothWalkingDirections)
{
    Journal j;
    using Pairs = std::vector<std::pair<int, int>>;
    for (auto [x, y] : Pairs{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {20, 10}, {5, 5}, {15, 5}})
        j.point(x, y);
    for (auto [a, b] : Pairs{{1, 2}, {2, 3}, {3, 4}, {4, 1}, {2, 5}, {5, 6}, {6, 3}, {7, 8}})
        j.line(a, b);
    j.surface({1, 2, 3, 4});
    j.surface({5, 6, 7, 2});
    const SurfaceRecord& left = j.view.m_Surfaces.at(0, 0);
    const SurfaceRecord& right = j.view.m_Surfaces.at(0, 1);
    ASSERT_EQ(std::vector<int>(right.vertices, right.vertices + 4), (std::vector<int>{2, 5, 6, 3}));
    ModelSnapshot before = Snap(j);
    ASSERT_EQ(j.view.BreakLineEdit(Texts({2, 8}), 0), 1);

    // Line 2 is 2-9 now and its piece, line 9, runs 9-3.
    EXPECT_EQ(LineNo(j, 9).start, 9);
    EXPECT_EQ(LineNo(j, 9).end, 3);
    ASSERT_EQ(left.boundary_count, 5);
    EXPECT_EQ(std::vector<int>(left.lines, left.lines + 5), (std::vector<int>{1, 2, 9, 3, 4}));
    EXPECT_EQ(std::vector<int>(left.vertices, left.vertices + 5),
              (std::vector<int>{1, 2, 9, 3, 4}));
    ASSERT_EQ(right.boundary_count, 5);
    EXPECT_EQ(std::vector<int>(right.lines, right.lines + 5), (std::vector<int>{5, 6, 7, 9, 2}));
    EXPECT_EQ(std::vector<int>(right.vertices, right.vertices + 5),
              (std::vector<int>{2, 5, 6, 3, 9}));
    const SplitPayload& e = j.h.splits.entries[0];
    EXPECT_EQ(e.surface_slots[0].reversed, 0);
    EXPECT_EQ(e.surface_slots[1].reversed, 1);
    EXPECT_EQ(e.surface_slots[1].position, 3);
    EXPECT_EQ(e.surface_slots[2].surface_block, -1);    // line 8 borders nothing
    ExpectOneStepRoundTrip(j, before, Snap(j));
}

// A surface over line 1 padded with unrelated lines to `lines` boundary
// lines; an arc across line 1 would give it two pieces.
void PaddedSurface(Journal& j, int lines)
{
    LineOverArc(j);
    std::vector<int> boundary{1};
    j.view.PointDataSet(0, -100, 0, -1);
    for (int k = 1; k < lines; ++k) {
        int p = j.view.PointDataSet(k, -100, 0, -1);
        boundary.push_back(j.view.LineDataSet(p - 1, p));
    }
    j.frame.ModelCounts = {j.view.m_Points.size(), j.view.m_Lines.size(), 0, 1};
    j.surface(boundary);
}

TEST(LineBreak, SurfaceThatWouldPassTheBoundaryBoundIsRefusedBeforeAnySplit)
{
    Journal j;
    PaddedSurface(j, 249);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    EXPECT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), -3);
    EXPECT_EQ(Snap(j), before);
    EXPECT_EQ(j.h.top, top);

    Journal k;
    PaddedSurface(k, 248);
    ASSERT_EQ(k.view.BreakLineEdit(Texts({1, 2}), 0), 1);
    EXPECT_EQ(k.view.m_Surfaces.at(0, 0).boundary_count, 250);
}

// The line store fills while line A's two pieces are appended: the piece
// that went in is taken back, and the journal holds just the two points.
TEST(LineBreak, FailedPieceAppendLeavesStoreAndJournalInStep)
{
    Journal j;
    LineOverArc(j);
    j.view.m_LineCopyMode = 1;    // no extents per record
    while (j.view.m_Lines.size() < 9998)
        j.view.LineDataSet(3, 4);
    j.view.m_LineCopyMode = 0;
    j.frame.ModelCounts[1] = 9998;
    ModelSnapshot before = Snap(j);
    int top = j.h.top;
    EXPECT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), 0);
    EXPECT_EQ(j.view.shown.back(), kLineStoreFull);
    EXPECT_EQ(j.view.m_Lines.size(), 9998);
    EXPECT_EQ(LineNo(j, 1).end, 2);
    EXPECT_EQ(CodesFrom(j, top), (std::vector<int>{kOpPoint, kOpPoint}));
    j.frame.OnEditUndo();
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);

    // At 9999 lines the split is refused before a piece is tried.
    j.view.LineDataSet(3, 4);
    j.frame.ModelCounts[1] = 9999;
    EXPECT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), -3);
    EXPECT_EQ(j.view.m_Lines.size(), 9999);
}

// At 1000 entries the split's own pushes drop an older split group, whose
// payload leaves the stack under the entry being filled.
TEST(LineBreak, SplitRecordedWhileTheShiftDropsAnOlderSplit)
{
    Journal j;
    TwoLines(j, {0, 5, 10, 5}, {5, 0, 5, 10});
    ASSERT_EQ(j.view.BreakLineEdit(Texts({1, 2}), 0), 1);    // 2, 3, 3, 15, 19
    j.point(100, 0);
    j.point(100, 10);
    j.point(95, 5);
    j.point(105, 5);
    j.line(6, 7);
    j.line(8, 9);
    for (int k = 0; j.h.top < kHistoryEntries; ++k)
        j.point(k, 1000);
    for (int k = 0; k < 7; ++k)    // the first split's 3, 3, 15, 19 lead now
        j.point(k, 2000);
    ASSERT_EQ(j.h.codes[0], kOpLine);
    ASSERT_EQ(j.h.codes[2], kOpSplit);
    ModelSnapshot before = Snap(j);
    ASSERT_EQ(j.view.BreakLineEdit(Texts({5, 6}), 0), 1);
    EXPECT_EQ(j.h.splits.count, 1);
    EXPECT_EQ(j.h.splits.entries[0].a_index, 4);
    ExpectOneStepRoundTrip(j, before, Snap(j));
}

class PickView : public JournalView {
public:
    std::vector<int> redraws;
    void ReDraw(int kind) override { redraws.push_back(kind); }
};

TEST(LineBreak, PickStateOfTheDialog)
{
    PickView v;
    v.CreateModel();
    PickList& list = v.m_LinePickList;
    auto fill = [&] {
        list.count = 3;
        list.entries[0] = {0, 4};
        list.entries[1] = {0, 5};
        list.entries[2] = {0, 6};
    };
    EXPECT_EQ(v.BreakLineSet(1, 0), 1);
    EXPECT_EQ(list.active, 1);
    EXPECT_EQ(v.m_LineBreakMode, 1);
    fill();
    v.BreakLineSet(1, 1);    // remove entry 1
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.entries[1].index, 6);
    v.BreakLineSet(0, 2);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.active, 1);
    fill();
    v.BreakLineSet(0, 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.active, 0);
    EXPECT_EQ(v.m_LineBreakMode, 0);
    EXPECT_EQ(v.redraws, (std::vector<int>{4, 4, 4, 4}));
}

}  // namespace
