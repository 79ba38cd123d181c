// The copy dialogs' OK: moved and turned copies from the boxes, skipped
// duplicates, the record limit and a failed allocation.
#include "point_dialog_fixture.hpp"

#include <cmath>

namespace {

struct CopyCase {
    const char* name;
    int radio;
    std::vector<std::string> boxes;    // 1005 1006 1027 1029 1030 1031 1032
    double x1, y1, x2, y2;             // the two copies of point (2, 1)
};

TEST_F(PointDialogs, PointCopyMovesOrTurnsFromTheBoxes)
{
    // Base (1, 1): a move by direction - base = (2, 1) per copy; a turn about
    // the base by 90 degrees, anticlockwise for direction z above base z.
    const CopyCase cases[] = {
        {"move", 1007, {"1", "1", "0", "3", "2", "0", "0"}, 4, 2, 6, 3},
        {"turn", 1008, {"1", "1", "2", "0", "0", "5", "90"}, 1, 2, 0, 1},
        {"clockwise", 1008, {"1", "1", "5", "0", "0", "2", "90"}, 1, 0, 0, 1},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        PointCopy* d = dialogs->point_copy;
        int p = point(2, 1);
        open(d);
        click(d, c.radio);
        for (int k = 0; k < 7; ++k)
            type(d, kFormulaBoxes[k], c.boxes[k]);
        type(d, 1033, "2");
        pick(d, {p});
        d->OnBnClickedOk();
        EXPECT_EQ(d->m_Status, 1);
        EXPECT_EQ(d->m_Expected, 2);
        EXPECT_EQ(d->m_Result, 2);
        ASSERT_EQ(view->m_Points.size(), 3);
        EXPECT_NEAR(view->m_Points.at_pos(1).x, c.x1, 1e-9);
        EXPECT_NEAR(view->m_Points.at_pos(1).y, c.y1, 1e-9);
        EXPECT_NEAR(view->m_Points.at_pos(2).x, c.x2, 1e-9);
        EXPECT_NEAR(view->m_Points.at_pos(2).y, c.y2, 1e-9);
        // Ready for the next copy.
        EXPECT_EQ(d->ListCount(), 0);
        EXPECT_EQ(view->m_EditBusy, 0);
        EXPECT_TRUE(d->IsOpen());
    }
}

TEST_F(PointDialogs, PointCopyOfExistingCopiesMakesNone)
{
    PointCopy* d = dialogs->point_copy;
    for (int x = 0; x < 5; ++x)
        point(x, 0);
    open(d);
    type(d, 1029, "1");    // move by (1, 0): every copy lands on a point
    type(d, 1033, "2");
    pick(d, {1, 2, 3});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -3);
    EXPECT_EQ(d->m_Expected, 6);
    EXPECT_EQ(d->m_Result, 0);
    EXPECT_EQ(view->m_Points.size(), 5);
}

TEST_F(PointDialogs, PointCopyPastTheLimitCopiesNothing)
{
    PointCopy* d = dialogs->point_copy;
    for (int k = 0; k < 9998; ++k)
        point(k, 0);
    open(d);
    type(d, 1030, "1");
    type(d, 1033, "2");
    pick(d, {1});
    d->OnBnClickedOk();
    std::string caption;
    EXPECT_EQ(shown("ポイント数は最大9999までです", &caption), 1);
    EXPECT_EQ(caption, "エラー");
    EXPECT_EQ(d->m_Status, -1);
    EXPECT_EQ(view->m_Points.size(), 9998);
    EXPECT_EQ(view->m_EditBusy, 0);
    // The list stays for a smaller count.
    EXPECT_EQ(d->ListCount(), 1);
}

TEST_F(PointDialogs, SurfaceCopyPastTheLimitRefusesSilently)
{
    SurfaceCopy* d = dialogs->surface_copy;
    surface(square(0, 0));
    frame->ModelCounts[2] = 9998;
    open(d);
    type(d, 1029, "2");
    type(d, 1033, "2");
    pick(d, {1});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -1);
    EXPECT_EQ(view->m_Surfaces.size(), 1);
    EXPECT_EQ(shown("ポイント数は最大9999までです"), 0);
}

TEST_F(PointDialogs, SurfaceCopyMakesSurfacesOrReportsAnEmptyList)
{
    SurfaceCopy* d = dialogs->surface_copy;
    surface(square(0, 0));
    open(d);
    type(d, 1029, "2");
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -2);
    EXPECT_EQ(view->m_Surfaces.size(), 1);

    pick(d, {1});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, 1);
    EXPECT_EQ(d->m_Expected, 1);
    EXPECT_EQ(view->m_Surfaces.size(), 2);
}

// A failed copy of the list runs no copy: nothing is made from strings
// that were never filled.
TEST_F(PointDialogs, CopyAllocationFailureCopiesNothing)
{
    struct Case {
        const char* text;
        bool surfaces;
    };
    for (const Case& c : {Case{"MallocErr-PointCopy<OnBnClickedOk()>-", false},
                          Case{"MallocErr-SurfaceCopy<OnBnClickedOk()>-", true}}) {
        SCOPED_TRACE(c.text);
        fresh();
        surface(square(0, 0));
        EditDialog* d = c.surfaces ? static_cast<EditDialog*>(dialogs->surface_copy)
                                   : dialogs->point_copy;
        open(d);
        type(d, 1029, "5");
        pick(d, {1});
        ok_without_memory(d);
        std::string caption;
        EXPECT_EQ(shown(c.text, &caption), 1);
        EXPECT_EQ(caption, "エラー");
        EXPECT_EQ(d->m_Status, -4);
        EXPECT_EQ(view->m_Points.size(), 4);
        EXPECT_EQ(view->m_Surfaces.size(), 1);
        EXPECT_EQ(view->m_EditBusy, 0);
    }
}

}  // namespace
