// The repair dialogs' OK: set, move and turn from the boxes, and the
// statuses of an empty list, two points to set and a broken surface.
#include "point_dialog_fixture.hpp"

namespace {

struct RepairCase {
    const char* name;
    int radio;
    std::vector<std::string> boxes;    // 1005 1006 1027 1029 1030 1031 1032
    double x, y;                       // where point (2, 1) ends up
};

TEST_F(PointDialogs, PointRepairSetsMovesOrTurns)
{
    const RepairCase cases[] = {
        {"set", 1007, {"5", "6", "0", "9", "9", "9", "9"}, 5, 6},
        {"move", 1008, {"1", "1", "0", "3", "4", "0", "0"}, 4, 4},
        {"turn", 1009, {"1", "1", "0", "0", "0", "1", "90"}, 1, 2},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        PointRepair* d = dialogs->point_repair;
        point(0, 0);
        int p = point(2, 1);
        open(d);
        click(d, c.radio);
        for (int k = 0; k < 7; ++k)
            type(d, kFormulaBoxes[k], c.boxes[k]);
        pick(d, {p});
        d->OnBnClickedOk();
        EXPECT_EQ(d->m_Status, 1);
        EXPECT_NEAR(point_at(p).x, c.x, 1e-9);
        EXPECT_NEAR(point_at(p).y, c.y, 1e-9);
        EXPECT_DOUBLE_EQ(point_at(1).x, 0);
        EXPECT_EQ(d->ListCount(), 0);
        EXPECT_EQ(view->m_EditBusy, 0);
        EXPECT_TRUE(d->IsOpen());
    }
}

TEST_F(PointDialogs, PointRepairRefusals)
{
    PointRepair* d = dialogs->point_repair;
    square(0, 0);
    surface({1, 2, 3, 4});
    open(d);
    type(d, 1005, "7");
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -1);

    // Setting coordinates takes one point.
    pick(d, {1, 2});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -2);
    EXPECT_DOUBLE_EQ(point_at(1).x, 0);
    EXPECT_DOUBLE_EQ(point_at(2).x, 1);

    // (0, 0) to (2, 0.5) makes the square's edges cross: taken back.
    type(d, 1005, "2");
    type(d, 1006, "0.5");
    pick(d, {1});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -3);
    EXPECT_DOUBLE_EQ(point_at(1).x, 0);
    EXPECT_DOUBLE_EQ(point_at(1).y, 0);
    EXPECT_EQ(view->m_EditBusy, 0);
}

TEST_F(PointDialogs, SurfaceRepairMovesOrRefusesABrokenNeighbour)
{
    auto build = [this] {
        two_squares();
        surface(kSquareA);
        surface(kSquareB);
    };
    build();
    SurfaceRepair* d = dialogs->surface_repair;
    open(d);
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -1);

    // Both surfaces moved by direction - base = (2, 3).
    const std::vector<std::string> move{"1", "1", "0", "3", "4", "0", "0"};
    for (int k = 0; k < 7; ++k)
        type(d, kFormulaBoxes[k], move[k]);
    pick(d, {1, 2});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, 1);
    EXPECT_NEAR(point_at(1).x, 2, 1e-9);
    EXPECT_NEAR(point_at(1).y, 3, 1e-9);
    EXPECT_NEAR(point_at(6).x, 4, 1e-9);
    EXPECT_NEAR(point_at(6).y, 4, 1e-9);

    // Turning A alone by 90 degrees about its corner folds B onto itself.
    fresh();
    build();
    d = dialogs->surface_repair;
    open(d);
    click(d, 1008);
    const std::vector<std::string> turn{"0", "0", "0", "0", "0", "1", "90"};
    for (int k = 0; k < 7; ++k)
        type(d, kFormulaBoxes[k], turn[k]);
    pick(d, {1});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -2);
    EXPECT_DOUBLE_EQ(point_at(2).x, 1);
    EXPECT_DOUBLE_EQ(point_at(2).y, 0);
}

// The frame appends the point from the values the boxes' formulas give;
// the dialog stays for the next one.
TEST_F(PointDialogs, PointSetHandsTheValuesToTheFrame)
{
    PointSet* d = dialogs->point_set;
    open(d);
    type(d, 1005, "4/2");
    type(d, 1006, "1.5*2");
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, 1);
    EXPECT_DOUBLE_EQ(d->m_X, 2);
    EXPECT_DOUBLE_EQ(d->m_Y, 3);
    ASSERT_EQ(view->m_Points.size(), 1);
    EXPECT_DOUBLE_EQ(view->m_Points.at_pos(0).x, 2);
    EXPECT_DOUBLE_EQ(view->m_Points.at_pos(0).y, 3);
    EXPECT_EQ(d->ControlText(1005), "2");
    EXPECT_TRUE(d->IsOpen());
}

}  // namespace
