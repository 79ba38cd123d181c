// Surface creation, order, density and the two delete dialogs: their
// statuses, model effects and when they close.
#include "point_dialog_fixture.hpp"

namespace {

// All the cases run in one open dialog. pick() and pick_boundary() only insert into the list box,
// so each case starts clean only because the OK before it emptied the box.
TEST_F(PointDialogs, SurfaceSetStatuses)
{
    SurfaceSet* d = dialogs->surface_set;
    two_squares();
    surface(kSquareA);
    std::vector<int> apart = square(5, 5);
    open(d);

    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -1);
    // One line is too few for a boundary. Two lines get past this check and fail later, with -5.
    pick(d, {5});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -2);
    EXPECT_EQ(d->ListCount(), 0);
    std::vector<int> many;
    for (int k = 1; k <= 251; ++k)
        many.push_back(k);
    pick(d, many);
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -3);

    // The boundary of surface 1 once more.
    pick_boundary(kSquareA);
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -4);
    // Two sides do not close; a loop apart from every surface joins none.
    pick_boundary({5, 6});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -5);
    pick_boundary(apart);
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -7);
    EXPECT_EQ(view->m_Surfaces.size(), 1);

    pick_boundary(kSquareB);
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, 1);
    ASSERT_EQ(view->m_Surfaces.size(), 2);
    const SurfaceRecord& s = view->m_Surfaces.at_pos(1);
    EXPECT_EQ(s.boundary_count, 4);
    EXPECT_EQ(s.density, 1);
    // The record keeps the lines in the order they were picked, 5, 6, 7, 2, not sorted.
    EXPECT_EQ(std::vector<int>(s.lines, s.lines + 4), kSquareB);
    EXPECT_EQ(d->ListCount(), 0);
    EXPECT_TRUE(d->IsOpen());
}

TEST_F(PointDialogs, SurfaceSetAllocationFailure)
{
    SurfaceSet* d = dialogs->surface_set;
    std::vector<int> a = square(0, 0);
    open(d);
    pick_boundary(a);
    // The boundary is a closed square, so the failed allocation is what stops the surface here.
    ok_without_memory(d);
    EXPECT_EQ(shown("MallocErr-SurfaceSet<OnBnClickedOk()>-"), 1);
    EXPECT_EQ(d->m_Status, -9);
    EXPECT_EQ(view->m_Surfaces.size(), 0);
}

TEST_F(PointDialogs, SurfaceLinkRepairNeedsEverySurface)
{
    SurfaceLinkRepair* d = dialogs->surface_link_repair;
    std::vector<int> a = square(0, 0);
    std::vector<int> b = square(5, 0);
    surface(a);
    surface(b);
    open(d);
    pick(d, {2});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -1);
    EXPECT_TRUE(d->IsOpen());
    // Unlike the refusals of SurfaceSet, this one keeps the picks, so the user can go on and
    // complete the order.
    EXPECT_EQ(d->ListCount(), 1);

    // Row 1 comes after the 2 already listed, so the list reads 2, 1 and the two surfaces swap
    // places.
    d->ListInsert(1, 1);
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, 1);
    EXPECT_FALSE(d->IsOpen());
    // The square at x = 5 is surface 1 now.
    EXPECT_EQ(std::vector<int>(view->m_Surfaces.at_pos(0).lines,
                               view->m_Surfaces.at_pos(0).lines + 4),
              b);
}

TEST_F(PointDialogs, SurfaceDivideSetsTheRatio)
{
    SurfaceDivide* d = dialogs->surface_divide;
    surface(square(0, 0));
    surface(square(5, 0));
    open(d);
    type(d, 1005, "25");
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -1);
    // Only surface 2 is picked, so surface 1 must keep density 1 while surface 2 takes the 25 from
    // the box.
    pick(d, {2});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, 1);
    EXPECT_EQ(view->m_Surfaces.at_pos(0).density, 1);
    EXPECT_EQ(view->m_Surfaces.at_pos(1).density, 25);
    EXPECT_EQ(d->ListCount(), 0);
    EXPECT_TRUE(d->IsOpen());

    pick(d, {1});
    ok_without_memory(d);
    EXPECT_EQ(shown("MallocErr-SurfaceDivide<OnBnClickedOk()>-"), 1);
    EXPECT_EQ(d->m_Status, -3);
    EXPECT_EQ(view->m_Surfaces.at_pos(0).density, 1);
}

TEST_F(PointDialogs, PointDelKeepsPointsOnLinesAndCloses)
{
    PointDel* d = dialogs->point_del;
    square(0, 0);
    point(9, 9);
    point(8, 8);
    open(d);
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, -2);
    EXPECT_TRUE(d->IsOpen());

    // Points 1 to 4 are the square's corners; 5 and 6 are loose. Of the six points the two loose
    // ones go and four stay.
    pick(d, {1, 5, 6});
    d->OnBnClickedOk();
    // The count of picked entries can still be read after the dialog has closed.
    EXPECT_EQ(d->m_ListCount, 3);
    EXPECT_EQ(d->m_Status, 4);    // point 1 is on two lines
    EXPECT_EQ(view->m_Points.size(), 4);
    EXPECT_FALSE(d->IsOpen());
}

// A delete that cannot run closes the dialog, and the picking ends with it.
TEST_F(PointDialogs, DeleteFailureClosesAndEndsThePicking)
{
    struct Case {
        const char* text;
        bool surfaces;
    };
    for (const Case& c : {Case{"MallocErr-PointDel<OnBnClickedOk()>-", false},
                          Case{"MallocErr-SurfaceDel<OnBnClickedOk()>-", true}}) {
        SCOPED_TRACE(c.text);
        // A new frame for each pass also restarts the message record, so shown() counts this pass
        // alone.
        fresh();
        // Made first, the loose point is number 1 and the square's corners are 2 to 5. The same
        // pick {1} then names a point on no line in one pass and the only surface in the other.
        point(9, 9);
        surface(square(0, 0));
        // Looked up after fresh(), which replaces the frame and its dialogs. The cast gives both
        // branches of the conditional a common type.
        EditDialog* d = c.surfaces ? static_cast<EditDialog*>(dialogs->surface_del)
                                   : dialogs->point_del;
        open(d);
        pick(d, {1});
        ok_without_memory(d);
        EXPECT_EQ(shown(c.text), 1);
        EXPECT_EQ(d->m_Status, -3);
        EXPECT_FALSE(d->IsOpen());
        EXPECT_FALSE(frame->MenuLocked());
        EXPECT_EQ(view->m_Points.size(), 5);
        EXPECT_EQ(view->m_Surfaces.size(), 1);
    }
}

TEST_F(PointDialogs, SurfaceDelDeletesAndCloses)
{
    SurfaceDel* d = dialogs->surface_del;
    surface(square(0, 0));
    surface(square(5, 0));
    open(d);
    pick(d, {1});
    d->OnBnClickedOk();
    EXPECT_EQ(d->m_Status, 1);
    EXPECT_EQ(d->m_ListCount, 1);
    ASSERT_EQ(view->m_Surfaces.size(), 1);
    // Deleting does not renumber: the remaining surface moves to position 0 but is still number 2.
    EXPECT_EQ(view->m_Surfaces.at_pos(0).number, 2);
    EXPECT_FALSE(d->IsOpen());
}

TEST_F(PointDialogs, CancelStatuses)
{
    struct Case {
        EditDialog* dialog;
        int status;
    };
    // The table holds pointers into the current frame's dialogs, so the loop must not call
    // fresh(). Cancel gives -1 in the two delete dialogs and 0 in the others.
    const Case cases[] = {
        {dialogs->point_copy, 0},     {dialogs->surface_copy, 0},
        {dialogs->point_repair, 0},   {dialogs->surface_repair, 0},
        {dialogs->point_set, 0},      {dialogs->surface_divide, 0},
        {dialogs->surface_set, 0},    {dialogs->surface_link_repair, 0},
        {dialogs->point_del, -1},     {dialogs->surface_del, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        open(c.dialog);
        c.dialog->OnCancel();
        EXPECT_EQ(c.dialog->m_Status, c.status);
        EXPECT_FALSE(c.dialog->IsOpen());
    }
}

}  // namespace
