// Loads set the model, the mesh and the display state aside; undo and redo
// of the load exchange them.
#include <gtest/gtest.h>

#include "journal_model.hpp"

namespace {

// Checks that a load can be undone and redone together with the view settings and mesh that went
// with the model before it. LoadModel replaces the model by a row of points and one line, writing
// the counters between load_begin and load_end as a load has to. The tests change display or mesh
// fields after a load, so that the next load or undo has something distinct to set aside. They
// then look at the view's own fields, at the camera derived from them and at the stores.
void LoadModel(Journal& j, int points, double x0)
{
    j.load_begin();
    for (int k = 0; k < points; ++k)
        j.view.PointDataSet(x0 + k, 0, 0, -1);
    j.view.LineDataSet(1, 2);
    j.frame.ModelCounts = {points, 1, 0, 0};
    j.frame.EditState = {1, 1, 0};
    j.load_end();
}

TEST(LoadBackup, ClearResetsTheDisplay)
{
    Journal j;
    // The view draws from its drawing state.
    j.view.m_PanX = 3;
    j.view.m_PanY = 4;
    j.view.m_Zoom = 0.9;
    j.view.m_WhiteBack = 1;
    j.view.AspectFactor = {2, 3, 4};
    j.view.ClearWithBackUp();
    const ViewCamera& c = j.view.m_Camera;
    EXPECT_EQ(c.offset, (std::array<double, 3>{0, 0, 0}));
    // The expected value is the float widened to double; the same digits written as a double
    // literal would differ in the last places and fail the exact comparison.
    EXPECT_EQ(c.perspective, double(0.59999996f));
    EXPECT_EQ(c.zoom_distance, 2.0);
    EXPECT_EQ(c.view_half, 1.80000008f);
    EXPECT_EQ(c.eye, (std::array<double, 3>{0, 0, 22}));
    EXPECT_EQ(c.background, 0);
    EXPECT_EQ(j.view.AspectFactor, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(j.view.m_MeshMode, -1);
    EXPECT_EQ(j.view.m_PanX, 0.0);
    EXPECT_EQ(j.view.m_PanY, 0.0);
    EXPECT_EQ(j.view.m_Zoom, double(0.59999996f));
    EXPECT_EQ(j.view.m_WhiteBack, 0);
}

TEST(LoadBackup, UndoAndRedoExchangeModelAndView)
{
    Journal j;
    LoadModel(j, 3, 0);
    // Set after the first load, so these values belong to model A and are what the second load has
    // to set aside.
    j.view.m_PanX = 5;
    j.view.m_PanY = 6;
    j.view.m_ViewSize = 3.5;
    j.view.AspectFactor = {2, 1, 1};
    j.view.m_WhiteBack = 1;
    ModelSnapshot model_a = Snap(j);
    LoadModel(j, 2, 100);
    j.view.m_PanX = -1;
    j.view.m_PanY = -2;
    j.view.AspectFactor = {7, 8, 9};
    ModelSnapshot model_b = Snap(j);

    // Taken as a base, so that calls made during the two loads do not matter; the undo has to add
    // exactly one.
    int inits = j.view.combo_inits;
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), model_a);
    // Shows that the camera was rebuilt and not merely the fields restored: pan 5 and 6 become the
    // offset and the eye position, and the view size 3.5 the zoom distance.
    EXPECT_EQ(j.view.m_Camera.offset, (std::array<double, 3>{5, 6, 0}));
    EXPECT_EQ(j.view.m_Camera.zoom_distance, 3.5);
    EXPECT_EQ(j.view.m_Camera.eye, (std::array<double, 3>{5, 6, 22}));
    EXPECT_EQ(j.view.m_Camera.clear_colour[0], 1.0f);
    EXPECT_EQ(j.view.AspectFactor, (std::array<int, 3>{2, 1, 1}));
    EXPECT_EQ(j.view.combo_inits, inits + 1);
    EXPECT_EQ(j.view.m_PanX, 5.0);
    EXPECT_EQ(j.view.m_ViewSize, 3.5);
    EXPECT_EQ(j.view.m_WhiteBack, 1);
    EXPECT_EQ(j.view.m_ListValid[30], 0);    // the other model's drawings are stale

    j.frame.OnEditRedo();
    // The redo has to bring back model B with the pan and aspect set after its load, so the undo
    // must have saved the current state before replacing it.
    EXPECT_EQ(Snap(j), model_b);
    EXPECT_EQ(j.view.m_Camera.offset, (std::array<double, 3>{-1, -2, 0}));
    EXPECT_EQ(j.view.m_PanX, -1.0);
    EXPECT_EQ(j.view.AspectFactor, (std::array<int, 3>{7, 8, 9}));
}

TEST(LoadBackup, LargerModelIsSwappedBackCompletely)
{
    Journal j;
    LoadModel(j, 5, 0);
    ModelSnapshot small = Snap(j);
    LoadModel(j, 1500, 10);    // opens a second block
    ModelSnapshot large = Snap(j);
    // The second round swaps sets that have already been exchanged once, 5 points against 1500, so
    // leftovers of the larger model would show in the smaller.
    for (int round = 0; round < 2; ++round) {
        j.frame.OnEditUndo();
        EXPECT_EQ(Snap(j), small);
        j.frame.OnEditRedo();
        EXPECT_EQ(Snap(j), large);
    }
}

TEST(LoadBackup, StateFieldsAreNotExchanged)
{
    Journal j;
    LoadModel(j, 2, 0);
    LoadModel(j, 2, 5);
    // Snap does not read link, so it is checked directly. After the undo x is 0 from the first
    // load instead of 5, while link keeps the value written into the slot.
    j.view.m_Points.at(0, 0).link = 42;
    j.frame.OnEditUndo();
    EXPECT_EQ(j.view.m_Points.at(0, 0).x, 0);
    EXPECT_EQ(j.view.m_Points.at(0, 0).link, 42);    // stayed in its slot
}

TEST(LoadBackup, MeshTravelsWithTheLoad)
{
    Journal j;
    // The slot has to exist before it is written. Number and count are set directly, so the mesh
    // can be followed through the load without building one.
    ASSERT_TRUE(j.view.m_MeshNodes.ensure(0));
    j.view.m_MeshNodes.at(0L).number = 17;
    j.view.m_NodeCount = 1;
    j.load_begin();
    j.load_end();
    EXPECT_EQ(j.view.m_NodeCount, 0);
    j.frame.OnEditUndo();
    EXPECT_EQ(j.view.m_NodeCount, 1);
    EXPECT_EQ(j.view.m_MeshNodes.at(0L).number, 17);
}

}  // namespace
