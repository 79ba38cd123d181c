// The navigation arithmetic without a window: mouse to model and back for
// the four planes, the zoom box, the middle-button pan and the status
// pane's item and text.
#include <gtest/gtest.h>

#include <string>

#include "../desktop/recording_model.hpp"
#include "status_point.hpp"
#include "view_gesture.hpp"
#include "view_mapping.hpp"
#include "view_navigation.hpp"

namespace {

// A 200 by 100 window: aspect multipliers 2 and 1, h = 1.80000008 at the
// start (2 (1.5 - 0.59999996)).
constexpr double kH = 1.80000008;
void Window200x100(ViewModel& v) { ASSERT_TRUE(ViewSizeSet(v, 200, 100)); }

TEST(MouseMapping, EdgesOfTheWindowByHand)
{
    RecordingModel v;
    Window200x100(v);
    v.m_ModelCentreX = 10;
    v.m_ModelCentreY = 20;
    v.m_ModelScale = 5;
    // Right edge: x = 1 * 2 * h * 5 + 10; top edge: y = 20 + h * 5.
    ModelPoint top_right = MouseToModel(v, 200, 0);
    EXPECT_NEAR(top_right.x, 10 + 10 * kH, 1e-12);
    EXPECT_NEAR(top_right.y, 20 + 5 * kH, 1e-12);
    // A pan of 0.2 to the right shows model x 1 smaller at the centre; an
    // area factor of 3 in y stretches what one pixel covers.
    v.m_PanX = 0.2;
    v.AspectFactor[1] = 3;
    ModelPoint centre = MouseToModel(v, 100, 50);
    EXPECT_NEAR(centre.x, 9, 1e-12);
    EXPECT_NEAR(MouseToModel(v, 100, 0).y, 20 + kH * 15, 1e-12);
    // Plane 1 mirrors x: the left edge shows the largest visible x.
    v.m_PanX = 0;
    v.m_PlaneApplied = 1;
    EXPECT_NEAR(MouseToModel(v, 0, 50).x, 10 + 10 * kH, 1e-12);
    EXPECT_NEAR(MouseToModel(v, 200, 50).x, 10 - 10 * kH, 1e-12);
}

TEST(MouseMapping, ModelToScreenAndBackForTheFourPlanes)
{
    RecordingModel v;
    ASSERT_TRUE(ViewSizeSet(v, 640, 480));
    ASSERT_TRUE(ViewSizeSet(v, 640, 480));
    ASSERT_TRUE(ViewSizeSet(v, 517, 733));    // taller than wide now
    v.m_ModelCentreX = -3.25;
    v.m_ModelCentreY = 1234.5;
    v.m_ModelScale = 77.7;
    v.AspectFactor = {2, 5, 1};
    v.m_Zoom = -1.3;
    v.m_PanX = 0.37;
    v.m_PanY = -1.9;
    for (int plane = 0; plane < 4; ++plane) {
        v.m_PlaneApplied = plane;
        for (auto [x, y] : {std::pair{-3.25, 1234.5}, {500.0, -800.0}, {-1e4, 3e3}, {0.001, 0.0}}) {
            ModelPoint s = ModelToMouse(v, x, y);
            ModelPoint m = MouseToModel(v, s.x, s.y);
            EXPECT_NEAR(m.x, x, 1e-9) << plane;
            EXPECT_NEAR(m.y, y, 1e-9) << plane;
        }
        // The pan moves the picture on the screen whatever the plane: the
        // drawing's centre shows at the window's centre plus the pan.
        ModelPoint c = ModelToMouse(v, -3.25, 1234.5);
        double h = HalfExtent(v.m_ViewSize, v.m_Zoom);
        EXPECT_NEAR(c.x, 517 / 2.0 * (1 + 0.37 / (v.m_AspectX * h)), 1e-9) << plane;
        EXPECT_NEAR(c.y, 733 / 2.0 * (1 + 1.9 / (v.m_AspectY * h)), 1e-9) << plane;
    }
}

TEST(MouseMapping, MeshDisplayUsesTheMeshCentreAndHalfSizeInMillimetres)
{
    RecordingModel v;
    Window200x100(v);
    v.m_MeshMode = 3;
    v.m_MeshCentreX = 0.5;    // metres
    v.m_MeshCentreY = -0.25;
    v.m_MeshRadius = 400;     // millimetres
    v.m_ModelScale = 1;
    ModelPoint m = MouseToModel(v, 100, 50);
    EXPECT_NEAR(m.x, 500, 1e-12);
    EXPECT_NEAR(m.y, -250, 1e-12);
    EXPECT_NEAR(MouseToModel(v, 200, 50).x, 500 + 2 * kH * 400, 1e-9);
}

TEST(ZoomBox, ZeroSizeBandCentresOnItsPointAndZoomsToTheLimit)
{
    RecordingModel v;
    Window200x100(v);
    ZoomToBox(v, 150, 25, 150, 25);
    // Centre in view units: (0.75 * 2 - 1) * h * 2 and -(0.5 - 1) * h.
    EXPECT_NEAR(v.m_PanX, -kH, 1e-12);
    EXPECT_NEAR(v.m_PanY, -kH / 2, 1e-12);
    EXPECT_DOUBLE_EQ(v.m_Zoom, 1.4979);
}

TEST(ZoomBox, TallBandInAWideWindowFillsTheHeight)
{
    RecordingModel v;
    Window200x100(v);
    // Band 20 wide and 50 high around the centre: bw 0.4 h, bh h view
    // units. Visible height 2 (1.5 - z) 2 reaches h once z >= 1.05:
    // 151 steps of 0.0029999998 from 0.59999996.
    ZoomToBox(v, 90, 25, 110, 75);
    EXPECT_NEAR(v.m_PanX, 0, 1e-12);
    EXPECT_NEAR(v.m_PanY, 0, 1e-12);
    EXPECT_NEAR(v.m_Zoom, 0.59999996 + 151 * 0.0029999998, 1e-9);
    EXPECT_LE(2 * (1.5 - v.m_Zoom) * 2, kH);
    EXPECT_GT(2 * (1.5 - (v.m_Zoom - 0.0029999998)) * 2, kH);

    // A band larger than the window leaves the zoom; below zero the step is
    // 0.00596.
    v.m_Zoom = -1.0;
    ZoomToBox(v, -50, -50, 250, 150);
    EXPECT_DOUBLE_EQ(v.m_Zoom, -1.0);
    // At z = -1 (h = 5) a band 199 wide has bw = 19.9 against the visible
    // 2 (1.5 - z) 4: 19.95, 19.905, then 19.857 after three steps.
    ZoomToBox(v, 0, 0, 199, 2);
    EXPECT_NEAR(v.m_Zoom, -1.0 + 3 * 0.00596, 1e-12);
}

TEST(MiddlePan, ThreeHundredPixelsMoveByOneHalfExtent)
{
    RecordingModel v;
    PanByPixels(v, 300, -150);
    EXPECT_NEAR(v.m_PanX, kH, 1e-12);
    EXPECT_NEAR(v.m_PanY, kH / 2, 1e-12);
}

TEST(MiddlePan, MeshGoesToQuickEdgesAndComesBack)
{
    RecordingModel v;
    FrameData frame;
    v.m_Frame = &frame;
    v.m_MeshMode = 3;
    v.m_MeshSubMode = 1;
    v.m_ListValid.fill(1);
    MeshModesSave(v);
    QuickMeshMode(v);
    EXPECT_EQ(v.m_MeshMode, 3);    // nothing shown: no switch
    frame.m_MeshLoaded[0] = 1;
    QuickMeshMode(v);
    EXPECT_EQ(v.m_MeshMode, 0);
    EXPECT_EQ(v.m_MeshSubMode, 0);
    EXPECT_EQ(v.m_ListValid[30], 0);
    v.m_ListValid[30] = 1;
    MeshModesRestore(v);
    EXPECT_EQ(v.m_MeshMode, 3);
    EXPECT_EQ(v.m_MeshSubMode, 1);
    EXPECT_EQ(v.m_ListValid[30], 0);
}

// The status pane over a small model: points 1 (1.5, -2) and 2 (4, 0), line
// 1 between them with 4 divisions, nothing else.
struct StatusPane : ::testing::Test {
    RecordingModel v;
    FrameData frame;
    void SetUp() override
    {
        v.m_Frame = &frame;
        Window200x100(v);
        v.point(1.5, -2);
        v.point(4, 0);
        v.LineDataSet(1, 2);
        v.m_Lines.at(0, 0).division = 4;
        v.m_ModelCentreX = 0;
        v.m_ModelCentreY = 0;
        v.m_ModelScale = 1;
        v.m_MouseX = 150;    // model (1.8, -0.9)
        v.m_MouseY = 75;
    }
    std::string text() { return StatusPaneText(v, frame); }
};

TEST_F(StatusPane, FormatsFollowWhatIsPickedOrIdentified)
{
    EXPECT_EQ(text(), "X= 1.8000 Y=-0.9000 Z= 0.0000");
    EXPECT_EQ(frame.m_StatusNumber, -1);

    // Point identify with no search yet: no point, number 0.
    v.m_PointLabel = 1;
    EXPECT_EQ(text(), "Num=0 X= 0.0000000 Y= 0.0000000 Z= 0.0000000");
    v.m_Searches.point = [] { return PickEntry{0, 0}; };
    EXPECT_EQ(text(), "Num=1 X= 1.5000000 Y=-2.0000000 Z= 0.0000000");

    // Line identify: the division count in x.
    v.m_PointLabel = 0;
    v.m_LineLabel = 1;
    v.m_Searches.line = [] { return PickEntry{0, 0}; };
    EXPECT_EQ(text(), "Num=1 Divide= 4.0");
    // Picking lines for a dialog outranks the point label.
    v.m_LineLabel = 0;
    v.m_PointLabel = 1;
    v.m_LinePickList.active = 1;
    EXPECT_EQ(text(), "Num=1 Divide= 4.0");
    // Line creation picks points: seven decimals.
    v.m_LinePickList.active = 0;
    v.m_PointLabel = 0;
    v.m_LineCreate = 1;
    v.m_Searches.point = [] { return PickEntry{0, 1}; };
    EXPECT_EQ(text(), "Num=2 X= 4.0000000 Y= 0.0000000 Z= 0.0000000");
    // A search answering past the store's end finds nothing.
    v.m_Searches.point = [] { return PickEntry{0, 7}; };
    EXPECT_EQ(text(), "Num=0 X= 0.0000000 Y= 0.0000000 Z= 0.0000000");
}

TEST_F(StatusPane, SurfacePickingShowsTheDensityAndPrintingShowsZeros)
{
    v.point(4, 3);
    v.LineDataSet(2, 3);
    v.LineDataSet(3, 1);
    ASSERT_EQ(v.SurfaceDataSet({"1", "2", "3"}, 3, 7), 1);
    v.m_SurfacePickList.active = 1;
    v.m_PointLabel = 1;
    v.m_Searches.surface = [] { return PickEntry{0, 0}; };
    EXPECT_EQ(text(), "Num=1 Divide= 7.0");
    frame.m_ViewReady = 0;
    EXPECT_EQ(text(), "X= 0.0000 Y= 0.0000 Z= 0.0000");
}

TEST_F(StatusPane, MeshNodeAndElementInMillimetres)
{
    frame.m_MeshLoaded[0] = 1;
    v.m_MeshMode = 1;
    v.m_MeshCentreX = v.m_MeshCentreY = 0;
    v.m_MeshRadius = 10;
    // No result box ticked: the cursor in millimetres.
    EXPECT_EQ(text(), "X= 18.0000 Y=-9.0000 Z= 0.0000");

    ASSERT_TRUE(v.m_MeshNodes.ensure(1));
    v.m_MeshNodes.at(1) = MeshNode{};
    v.m_MeshNodes.at(1).number = 42;
    v.m_MeshNodes.at(1).x = 0.0125;
    v.m_MeshNodes.at(1).y = -0.5;
    v.m_FreeEdges.resize(1);
    ASSERT_TRUE(v.m_FreeEdges[0].table.ensure(0));
    v.m_FreeEdges[0].table.at(0) = EdgeEntry{0, MeshPosOf(0), MeshPosOf(1)};
    v.m_FreeEdges[0].last = 0;
    v.m_NodeResult = 1;
    v.m_Searches.node = [] { return MeshEdgeEnd{0, 0, 1}; };
    EXPECT_EQ(text(), "Num=42 X= 12.5000000 Y=-500.0000000 Z= 0.0000000");
    v.m_Searches.node = [] { return MeshEdgeEnd{0, 1, 1}; };    // past the table's last
    EXPECT_EQ(frame.m_StatusNumber, 42);
    EXPECT_EQ(text(), "Num=0 X= 0.0000000 Y= 0.0000000 Z= 0.0000000");

    v.m_NodeResult = 0;
    v.m_ElementResult = 1;
    v.m_FreeFaces.resize(1);
    ASSERT_TRUE(v.m_FreeFaces[0].table.ensure(0));
    v.m_FreeFaces[0].table.at(0) = FreeFaceEntry{7, {}, {3.5, -1.25, 0}};
    v.m_FreeFaces[0].last = 0;
    v.m_Searches.element = [] { return MeshFacePick{0, 0}; };
    EXPECT_EQ(text(), "Num=7 X= 3.5000000 Y=-1.2500000 Z= 0.0000000");
}

}  // namespace
