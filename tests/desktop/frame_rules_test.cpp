// The frame's rules without a window: command availability, the window
// size formula, control states and the message tables.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "frame_data.hpp"
#include "frame_errors.hpp"
#include "view_messages.hpp"

namespace {

// A state by name, applied to a fresh frame.
FrameData state(const std::string& name)
{
    FrameData f;
    f.m_LinkMode = 1;
    if (name == "empty")
        return f;
    if (name == "linked") {
        f.m_LinkMode = 0;
        return f;
    }
    // A model of 3 points, 4 lines (1 arc) and 1 surface.
    f.ModelCounts = {3, 4, 1, 1};
    f.EditState = {1, 1, 1};
    f.m_Modified = 1;
    if (name == "mesh")
        f.m_MeshLoaded = {1, 0};
    else if (name == "results")
        f.m_MeshLoaded = {1, 1};
    else if (name == "line_dialog")
        f.EditState = {1, 2, 1};
    else if (name == "unchanged")
        f.m_Modified = 0;
    return f;
}

TEST(FrameRules, EnablingTableOverStates)
{
    // Expected availability, one letter per state in this order:
    // empty, linked, model, mesh, results, line_dialog, unchanged.
    const char* states[] = {"empty", "linked", "model", "mesh", "results", "line_dialog",
                            "unchanged"};
    const std::map<int, const char*> table = {
        {57600, "1111011"},    // new: not while results are shown
        {154, "1111011"},      // DXF
        {178, "1111111"},      // model read
        {179, "1011111"},      // mesh and result reads: no linked file
        {180, "1011111"},
        {181, "1011111"},
        {183, "1110011"},      // model save: no mesh, no results
        {131, "0010010"},      // save to the front end's file
        {132, "1110001"},      // point creation
        {161, "1110001"},
        {133, "0010001"},      // lines need two points
        {134, "0010001"},      // surfaces need two lines
        {169, "0010001"},      // kind rule, points
        {170, "0010001"},      // kind rule, lines
        {171, "0010001"},      // kind rule, surfaces
        {156, "0010001"},      // arc division: there is an arc line
        {141, "0001100"},      // mesh delete
        {57643, "1111111"},    // undo
        {172, "1111111"},      // image save
    };
    for (const auto& [id, expected] : table)
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(CommandEnabled(id, state(states[s])), expected[s] == '1')
                << id << " in state " << states[s];
}

TEST(FrameRules, KindRulesNeedRecordsOfTheKind)
{
    FrameData f = state("model");
    f.EditState = {0, 1, 1};
    f.ModelCounts = {0, 4, 1, 0};
    EXPECT_FALSE(CommandEnabled(136, f));    // point repair
    EXPECT_TRUE(CommandEnabled(137, f));     // line repair
    EXPECT_FALSE(CommandEnabled(156, f));    // no arc lines
    f.EditState = {1, 1, 3};                 // a surface dialog open
    EXPECT_FALSE(CommandEnabled(137, f));
    EXPECT_FALSE(CommandEnabled(132, f));
    f.EditState = {1, 0, 1};
    f.ModelCounts = {5, 1, 1, 0};
    EXPECT_FALSE(CommandEnabled(134, f));
}

TEST(FrameRules, WindowSizeFormula)
{
    struct Case {
        int w0, h0;
        WindowRect rect;
    };
    const Case cases[] = {
        {1288, 1002, {88, 0, 1192, 994}},
        {800, 1200, {0, 528, 796, 663}},
        // Very wide: 6:5 at full height fits, no shrinking.
        {3000, 1002, {1790, 0, 1192, 994}},
    };
    for (const Case& c : cases) {
        WindowRect r = FrameWindowRect(c.w0, c.h0);
        EXPECT_EQ(r.x, c.rect.x) << c.w0;
        EXPECT_EQ(r.y, c.rect.y) << c.w0;
        EXPECT_EQ(r.width, c.rect.width) << c.w0;
        EXPECT_EQ(r.height, c.rect.height) << c.w0;
    }
}

TEST(FrameRules, ControlStateResetAndExchange)
{
    FrameData f = state("mesh");
    f.m_BarState.display_mode_button = 1010;
    f.m_BarState.ticks = {1, 0, 0, 1, 0};
    f.ResetControlData();
    // The state before the load is in the first snapshot.
    const ControlState& before = f.m_Snapshots[0].control;
    EXPECT_EQ(before.mesh_loaded[0], 1);
    EXPECT_EQ(before.counts[1], 4);
    EXPECT_EQ(before.display_mode_button, 1010);
    EXPECT_EQ(before.ticks[3], 1);
    EXPECT_EQ(f.ModelCounts[1], 0);
    EXPECT_EQ(f.m_MeshLoaded[0], 0);
    EXPECT_EQ(f.m_BarState.display_mode_button, 1007);
    EXPECT_EQ(f.m_BarState.projection_button, 1012);

    // The new load's state.
    f.ModelCounts = {9, 8, 7, 0};
    f.EditState = {1, 1, 1};
    f.ExchangeControlData(1);    // undo the load
    EXPECT_EQ(f.ModelCounts[0], 3);
    EXPECT_EQ(f.m_MeshLoaded[0], 1);
    EXPECT_EQ(f.m_BarState.ticks[0], 1);
    EXPECT_EQ(f.m_Snapshots[1].control.counts[0], 9);
    f.ExchangeControlData(0);    // redo it
    EXPECT_EQ(f.ModelCounts[0], 9);
    EXPECT_EQ(f.m_MeshLoaded[0], 0);
    EXPECT_EQ(f.m_Snapshots[0].control.counts[0], 3);
}

TEST(FrameRules, PrintModeSet)
{
    FrameData f;
    const int modes[][2] = {{1, 0}, {3, 0}, {2, 1}, {0, 1}, {-1, 1}};
    for (const auto& m : modes) {
        f.PrintModeSet(m[0]);
        EXPECT_EQ(f.m_ViewReady, m[1]) << m[0];
    }
}

TEST(MessageTables, FrameErrors)
{
    EXPECT_STREQ(FrameErrorText(0), "MallocErr-MainFrm<CMainFrame()>-");
    EXPECT_STREQ(FrameErrorText(10), "リストが選択されていません");
    EXPECT_STREQ(FrameErrorText(16), "MallocErr-SurfaceRepair<OnBnClickedOk()>-");
    for (int code : {7, 8, 17, 18, 19, 20, -1})
        EXPECT_STREQ(FrameErrorText(code), "") << code;
}

TEST(MessageTables, ViewErrors)
{
    EXPECT_EQ(ViewErrorText(0), "No Error");
    EXPECT_EQ(ViewErrorText(5), "wglMakeCurrect failed");
    EXPECT_EQ(ViewErrorText(14), "サーフェイス数限界エラー\t\t\t\t\n"
                                 "SurfaceErr---CQuarloGUIView<ExcelFileRead>\t\t---");
    EXPECT_EQ(ViewErrorText(28), "メモリ確保エラー\t\t\t\t\t\t\n"
                                 "MallocErr ---CQuarloGUIView<OnCreate>\t\t\t---");
    EXPECT_EQ(ViewErrorText(35), "メモリ確保エラー\t\t\t\t\t\t\n"
                                 "MallocErr ---CQuarloGUIView<RepairSurfaceLinkEdit>---");
    EXPECT_EQ(ViewErrorText(55), "メモリ確保エラー\t\t\t\t\t\t\n"
                                 "MallocErr ---CQuarloGUIView<ArcDataSet>\t\t\t---");
    EXPECT_EQ(ViewErrorText(64), "");
}

}  // namespace
