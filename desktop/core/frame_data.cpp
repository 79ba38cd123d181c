// Frame state that the loaders, the editing commands and undo share.
#include "frame_data.hpp"

#include <algorithm>

// Must stay field for field the inverse of ApplyControlState, or a value is lost on each save and
// restore. m_LinkMode, m_Modified and the status pane numbers are not part of the state, so they
// carry over when states are swapped.
ControlState FrameData::CurrentControlState() const
{
    ControlState s{};
    s.view_ready = m_ViewReady;
    std::copy(EditState.begin(), EditState.end(), s.edit_state);
    std::copy(m_MeshLoaded.begin(), m_MeshLoaded.end(), s.mesh_loaded);
    std::copy(ModelCounts.begin(), ModelCounts.end(), s.counts);
    s.display_mode_button = m_BarState.display_mode_button;
    s.projection_button = m_BarState.projection_button;
    s.background_button = m_BarState.background_button;
    std::copy(m_BarState.ticks.begin(), m_BarState.ticks.end(), s.ticks);
    return s;
}

// The lengths 3, 2, 4 and 5 repeat the array sizes in ControlState and must change with them.
void FrameData::ApplyControlState(const ControlState& s)
{
    m_ViewReady = s.view_ready;
    std::copy(s.edit_state, s.edit_state + 3, EditState.begin());
    std::copy(s.mesh_loaded, s.mesh_loaded + 2, m_MeshLoaded.begin());
    std::copy(s.counts, s.counts + 4, ModelCounts.begin());
    m_BarState.display_mode_button = s.display_mode_button;
    m_BarState.projection_button = s.projection_button;
    m_BarState.background_button = s.background_button;
    std::copy(s.ticks, s.ticks + 5, m_BarState.ticks.begin());
}

void FrameData::ResetControlData()
{
    // Saved before the clearing below; afterwards only the empty state would be left to save.
    m_Snapshots[0].control = CurrentControlState();
    m_ViewReady = 1;
    EditState = {};
    m_MeshLoaded = {};
    ModelCounts = {};
    m_BarState = DrawBarState{};
}

void FrameData::ExchangeControlData(int direction)
{
    // Direction 1 saves into slot 1 and restores slot 0; 0, 2 or any other value saves into slot 0
    // and restores slot 1. Only the control half of a snapshot is touched here, not its view.
    int save = direction == 1 ? 1 : 0;
    m_Snapshots[save].control = CurrentControlState();
    ApplyControlState(m_Snapshots[1 - save].control);
}

void FrameData::PrintModeSet(int mode)
{
    if (mode == 1)
        m_ViewReady = 0;
    else if (mode == 2)
        m_ViewReady = 1;
}

bool FrameData::NoDialogOpen() const
{
    return std::all_of(EditState.begin(), EditState.end(), [](int s) { return s < 2; });
}

// kind indexes EditState unchecked, so it must be 0 to 2. The kind's own state has to be 1, since
// NoDialogOpen rejects 2 and above.
bool FrameData::KindRule(int kind) const
{
    return !m_MeshLoaded[0] && !m_MeshLoaded[1] && EditState[kind] != 0 && NoDialogOpen();
}

bool CommandEnabled(int id, const FrameData& f)
{
    bool mesh = f.m_MeshLoaded[0] != 0, results = f.m_MeshLoaded[1] != 0;
    bool model_free = !mesh && !results;
    switch (id) {
    case 57600:    // new
    case 154:      // DXF import
        // A mesh alone does not block these two; only loaded results do.
        return !results;
    case 179:      // mesh and result reads: only without a linked file
    case 180:
    case 181:
        return f.m_LinkMode != 0;
    case 183:      // model save as
        return model_free;
    case 131:      // save to the front end's file
        return model_free && f.ModelCounts[2] != 0 && f.m_Modified != 0;
    case 132:      // point and arc creation
    case 161:
    case 162:
    case 163:
        return model_free && f.NoDialogOpen();
    case 133:      // line creation
        // A line needs two points to join, hence the count besides the edit state.
        return model_free && f.EditState[kKindPoints] != 0 && f.ModelCounts[0] > 1 &&
               f.NoDialogOpen();
    case 134:      // surface creation
        return model_free && f.EditState[kKindLines] != 0 && f.ModelCounts[1] >= 2 &&
               f.NoDialogOpen();
    case 169:
    case 136:
    case 138:
        return f.KindRule(kKindPoints);
    case 170:
    case 182:
    case 137:
    case 167:
    case 139:
        return f.KindRule(kKindLines);
    case 171:
    case 168:
    case 164:
    case 140:
    case 135:
        return f.KindRule(kKindSurfaces);
    case 156:      // arc division
        return f.KindRule(kKindLines) && f.ModelCounts[3] != 0;
    case 141:      // mesh delete
        return mesh;
    default:
        return true;
    }
}

// Shrinks the display size in proportion, then fits a 6 to 5 window into it. For 1288 by 1002 the
// area is 1280 by 994, the width 994 / 5 * 6 = 1192 after truncation, and the result {88, 0, 1192,
// 994}.
WindowRect FrameWindowRect(int w0, int h0)
{
    int w = w0 + static_cast<int>(w0 / 1288.0 * -8.0);
    int h = h0 + static_cast<int>(h0 / 1002.0 * -8.0);
    int width, height;
    if (w > h) {
        width = static_cast<int>(h / 5.0 * 6.0);
        height = h;
        // Both sides shrink by a tenth until the width fits: in an area of 1000 by 900, 1080 by
        // 900 becomes 972 by 810. Truncation can move the ratio slightly off 6 to 5.
        while (width > w) {
            width = static_cast<int>(width * 0.9);
            height = static_cast<int>(height * 0.9);
        }
    } else {
        width = w;
        height = static_cast<int>(w / 6.0 * 5.0);
        while (height > h) {
            width = static_cast<int>(width * 0.9);
            height = static_cast<int>(height * 0.9);
        }
    }
    return {w - width, h - height, width, height};
}
