// The main frame's flags, counters and saved display states, with the
// rules that follow from them (which commands are available, where the
// window goes). No GUI toolkit here: CMainFrame derives from FrameData.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "view_display.hpp"

// The frame part of a display snapshot, eighteen ints in this order.
struct ControlState {
    std::int32_t view_ready;
    std::int32_t edit_state[3];         // points, lines, surfaces
    std::int32_t mesh_loaded[2];        // mesh shown, results shown
    std::int32_t counts[4];             // points, lines, surfaces, arc lines
    std::int32_t display_mode_button;   // 1007 to 1010
    std::int32_t projection_button;     // 1011 or 1012
    std::int32_t background_button;     // 1013 or 1014
    std::int32_t ticks[5];              // boxes 1017, 1018, 1021, 1037, 1038
};
static_assert(sizeof(ControlState) == 72);
static_assert(offsetof(ControlState, counts) == 24);
static_assert(offsetof(ControlState, display_mode_button) == 40);
static_assert(offsetof(ControlState, ticks) == 52);

// Boxes of the drawing-control bar whose ticks the control state keeps.
inline constexpr std::array<int, 5> kTickBoxes{1017, 1018, 1021, 1037, 1038};

// The frame's and the view's state around a load.
struct DisplaySnapshot {
    ControlState control;
    ViewDisplayState view;
};

// Selections of the drawing-control bar, kept even while the bar has no
// window, so that saving and restoring a control state never depends on it.
struct DrawBarState {
    int display_mode_button = 1007;
    int projection_button = 1012;
    int background_button = 1013;
    std::array<int, 5> ticks{};
};

inline constexpr int kKindPoints = 0;
inline constexpr int kKindLines = 1;
inline constexpr int kKindSurfaces = 2;

struct FrameData {
    int m_LinkMode = 1;           // 0 linked front-end file, 1 none, 2 during Save As
    int m_ViewReady = 1;          // 0 while the view prints
    int m_ScaleNotifyCount = 0;
    int m_Modified = 0;           // 0 unchanged, 1 changed, 3 while closing asks
    std::array<int, 4> ModelCounts{};    // points, lines, surfaces, arc lines
    int m_StatusNumber = 0;       // status pane: item number, x, y, z
    double m_StatusX = 0, m_StatusY = 0, m_StatusZ = 0;
    std::array<int, 3> EditState{};      // 0 none, 1 idle, 2 or 3 dialog open
    std::array<int, 2> m_MeshLoaded{};   // mesh shown, results shown
    int m_SavedMeshMode = 0;
    std::array<DisplaySnapshot, 2> m_Snapshots{};
    DrawBarState m_BarState;

    ControlState CurrentControlState() const;
    // Sets the flags and counts and the bar's selections from state.
    void ApplyControlState(const ControlState& state);
    // The frame data of ControlStateReset: the current state into the first
    // snapshot, then flags, counts and bar selections of an empty model.
    void ResetControlData();
    // The frame data of ControlStateExchange: direction 1 saves into the
    // second snapshot and restores the first, any other the reverse.
    void ExchangeControlData(int direction);
    // 1: printing starts (m_ViewReady 0); 2: it ends; others nothing.
    void PrintModeSet(int mode);

    bool NoDialogOpen() const;
    // The rule of the kind-specific commands.
    bool KindRule(int kind) const;
};

// Whether command id is available in this state; ids without a rule
// (platform commands) are always available.
bool CommandEnabled(int id, const FrameData& frame);

struct WindowRect {
    int x, y, width, height;
};
// Size and place of the main window, 6 wide to 5 high, its bottom-right
// corner at the reduced maximized size of a w0 by h0 display.
WindowRect FrameWindowRect(int w0, int h0);
