// The load backup: before a load the model, the mesh and the display state
// go into the backup and the view is emptied; undoing or redoing the load
// exchanges current and backup. State, link and work fields of records
// stay where they are.
#include <algorithm>
#include <utility>

#include "view_model.hpp"

namespace {

void SwapField(auto& a, auto& b) { std::swap(a, b); }

void ExchangeRecord(PointRecord& a, PointRecord& b)
{
    SwapField(a.number, b.number);
    SwapField(a.x, b.x);
    SwapField(a.y, b.y);
    SwapField(a.z, b.z);
}

void ExchangeRecord(LineRecord& a, LineRecord& b)
{
    SwapField(a.kind, b.kind);
    SwapField(a.number, b.number);
    SwapField(a.start, b.start);
    SwapField(a.end, b.end);
    SwapField(a.division, b.division);
    SwapField(a.start_angle, b.start_angle);
    SwapField(a.end_angle, b.end_angle);
    SwapField(a.radius, b.radius);
    SwapField(a.centre_x, b.centre_x);
    SwapField(a.centre_y, b.centre_y);
    SwapField(a.centre_z, b.centre_z);
}

// The boundary is exchanged up to the longer of the two, so that neither
// side loses a position.
void ExchangeRecord(SurfaceRecord& a, SurfaceRecord& b)
{
    // With counts 3 and 5 all five positions change sides. The clamp keeps a count outside 0 to
    // kSurfaceMaxLines from running past the arrays.
    int n = std::clamp(std::max(a.boundary_count, b.boundary_count), 0, kSurfaceMaxLines);
    SwapField(a.number, b.number);
    SwapField(a.boundary_count, b.boundary_count);
    SwapField(a.density, b.density);
    std::swap_ranges(a.vertices, a.vertices + n, b.vertices);
    std::swap_ranges(a.lines, a.lines + n, b.lines);
    std::swap_ranges(a.arc_flags, a.arc_flags + n, b.arc_flags);
}

void CopyRecord(PointRecord& to, const PointRecord& from)
{
    // Swapping with a local copy leaves the source untouched and keeps the list of copied fields
    // in one place, ExchangeRecord.
    PointRecord f = from;
    ExchangeRecord(to, f);
}
void CopyRecord(LineRecord& to, const LineRecord& from)
{
    LineRecord f = from;
    ExchangeRecord(to, f);
}
void CopyRecord(SurfaceRecord& to, const SurfaceRecord& from)
{
    to.number = from.number;
    to.boundary_count = from.boundary_count;
    to.density = from.density;
    // Only the positions the source uses are copied. Older entries of the target beyond them stay,
    // but the copied boundary_count excludes them.
    int n = std::clamp(from.boundary_count, 0, kSurfaceMaxLines);
    std::copy(from.vertices, from.vertices + n, to.vertices);
    std::copy(from.lines, from.lines + n, to.lines);
    std::copy(from.arc_flags, from.arc_flags + n, to.arc_flags);
}

// Every record up to the store's high-water pair, with its twin.
template <class Rec, class F>
void EachTwin(RecordStore<Rec>& store, F f)
{
    // A high-water pair of block 2, count 5 gives 2 * kStoreBlockSize + 5 positions. The tail
    // would not do as the limit, since it describes the current side only and the backup may hold
    // more records.
    int high = store.high.block * kStoreBlockSize + store.high.count;
    for (int pos = 0; pos < high; ++pos) {
        int b = pos / kStoreBlockSize, i = pos % kStoreBlockSize;
        // The walk needs both the block and its twin, and ends at the first position where either
        // is absent.
        if (b >= static_cast<int>(store.blocks.size()) || !store.blocks[b] || !store.backup[b])
            break;
        f((*store.blocks[b])[i], (*store.backup[b])[i]);
    }
}

// The view draws from its drawing state; the snapshots keep the camera.
// Quaternions: the camera's (x, y, z, w), the drawing state's (w, x, y, z).
void CameraFromDraw(const ViewDrawState& s, ViewCamera& c)
{
    c.perspective = s.m_Zoom;
    c.offset[0] = s.m_PanX;
    c.offset[1] = s.m_PanY;
    c.orthographic = s.m_Ortho;
    c.background = s.m_WhiteBack;
    c.zoom_distance = s.m_ViewSize;
    c.property_selection = s.m_PropertySelect;
    c.single_property = s.m_SingleProperty;
    // The scalar part moves from the front to the back: an unrotated (1, 0, 0, 0) becomes (0, 0,
    // 0, 1). DrawFromCamera makes the opposite move, so the two must be changed together.
    c.rotation = {s.m_Quat[1], s.m_Quat[2], s.m_Quat[3], s.m_Quat[0]};
}

void DrawFromCamera(const ViewCamera& c, ViewDrawState& s)
{
    s.m_Zoom = c.perspective;
    s.m_PanX = c.offset[0];
    s.m_PanY = c.offset[1];
    s.m_Ortho = c.orthographic;
    s.m_WhiteBack = c.background;
    s.m_ViewSize = c.zoom_distance;
    s.m_PropertySelect = c.property_selection;
    s.m_SingleProperty = c.single_property;
    s.m_Quat = {c.rotation[3], c.rotation[0], c.rotation[1], c.rotation[2]};
    // Another model is shown: every cached drawing is out of date.
    ListsStale(s, 0, kListSlots - 1);
}

// Gathers what a snapshot needs from the view without changing it. RestoreDisplay is the
// counterpart: a field added here has to be written back there.
ViewDisplayState CaptureDisplay(const ViewModel& v)
{
    ViewDisplayState d;
    // The whole camera is copied first, so that fields the drawing state does not hold, such as
    // mesh_options, are kept; the live drawing values are then laid over it.
    d.camera = v.m_Camera;
    CameraFromDraw(v, d.camera);
    d.camera.plane_index[0] = v.m_Plane;
    d.mesh_mode = v.m_MeshMode;
    d.aspect = v.AspectFactor;
    d.points = v.m_Points.tail;
    d.lines = v.m_Lines.tail;
    d.surfaces = v.m_Surfaces.tail;
    d.half_size = v.m_ModelScale;
    d.centre_x = v.m_ModelCentreX;
    d.centre_y = v.m_ModelCentreY;
    d.min_x = v.m_ModelMinX;
    d.max_x = v.m_ModelMaxX;
    d.min_y = v.m_ModelMinY;
    d.max_y = v.m_ModelMaxY;
    d.node_count = v.m_NodeCount;
    d.element_count = v.m_ElementCount;
    d.node_last = v.m_NodeLast;
    d.element_last = v.m_ElementLast;
    // RestoreDisplay reads this array by index 0 to 9, so the order here is fixed.
    d.mesh_extents = {v.m_MeshMinX,    v.m_MeshMaxX,    v.m_MeshMinY,    v.m_MeshMaxY,
                      v.m_MeshMinZ,    v.m_MeshMaxZ,    v.m_MeshCentreX, v.m_MeshCentreY,
                      v.m_MeshCentreZ, v.m_MeshRadius};
    d.mesh_kind = v.m_MeshKind;
    d.mesh_mode_saved = v.m_MeshModeSaved;
    d.property_list = v.m_PropertyList;
    d.property_count = v.m_PropertyCount;
    return d;
}

void RestoreDisplay(ViewModel& v, const ViewDisplayState& d)
{
    v.m_Camera = d.camera;
    ViewCamera& c = v.m_Camera;
    DrawFromCamera(c, v);
    // The half view, the eye and the clear colour are derived again instead of being taken from
    // the snapshot. A zoom distance of 2.0 and a perspective of 0.6 give 2.0 * (1.5 - 0.6) = 1.8.
    c.view_half = static_cast<float>(c.zoom_distance) * (1.5f - static_cast<float>(c.perspective));
    c.eye = {c.offset[0], c.offset[1], 22};
    float bg = c.background == 1 ? 1.0f : 0.0f;
    c.clear_colour = {bg, bg, bg, 0};
    v.m_MeshMode = d.mesh_mode;
    v.AspectFactor = d.aspect;
    v.m_Plane = c.plane_index[0];
    // The record exchange moves contents only; the tails set here tell how many of the exchanged
    // records are current.
    v.m_Points.tail = d.points;
    v.m_Lines.tail = d.lines;
    v.m_Surfaces.tail = d.surfaces;
    v.m_ModelScale = d.half_size;
    v.m_ModelCentreX = d.centre_x;
    v.m_ModelCentreY = d.centre_y;
    v.m_ModelMinX = d.min_x;
    v.m_ModelMaxX = d.max_x;
    v.m_ModelMinY = d.min_y;
    v.m_ModelMaxY = d.max_y;
    v.m_NodeCount = d.node_count;
    v.m_ElementCount = d.element_count;
    v.m_NodeLast = d.node_last;
    v.m_ElementLast = d.element_last;
    const auto& m = d.mesh_extents;
    v.m_MeshMinX = m[0];
    v.m_MeshMaxX = m[1];
    v.m_MeshMinY = m[2];
    v.m_MeshMaxY = m[3];
    v.m_MeshMinZ = m[4];
    v.m_MeshMaxZ = m[5];
    v.m_MeshCentreX = m[6];
    v.m_MeshCentreY = m[7];
    v.m_MeshCentreZ = m[8];
    v.m_MeshRadius = m[9];
    v.m_MeshKind = d.mesh_kind;
    v.m_MeshModeSaved = d.mesh_mode_saved;
    v.m_PropertyList = d.property_list;
    v.m_PropertyCount = d.property_count;
}

}  // namespace

// Runs before a load. Snapshot 0 receives the state before the load, which ExchangeBackUp(1) later
// restores. The capture and the copies to the twins come first, because everything after them
// overwrites the values they read.
void ViewModel::ClearWithBackUp()
{
    if (m_Frame)
        m_Frame->m_Snapshots[0].view = CaptureDisplay(*this);
    EachTwin(m_Points, [](PointRecord& r, PointRecord& t) { CopyRecord(t, r); });
    EachTwin(m_Lines, [](LineRecord& r, LineRecord& t) { CopyRecord(t, r); });
    EachTwin(m_Surfaces, [](SurfaceRecord& r, SurfaceRecord& t) { CopyRecord(t, r); });
    // The mesh goes to the backup whole; the blocks of the backup it
    // replaces are reused by the next read.
    m_MeshNodes.exchange_twins();
    m_MeshElements.exchange_twins();

    ViewCamera& c = m_Camera;
    // The rotation is not reset below, so taking it from the drawing state here lets the present
    // orientation survive the round trip through DrawFromCamera.
    CameraFromDraw(*this, c);
    c.offset = {0, 0, 0};
    c.perspective = 0.59999996f;
    c.zoom_distance = 2.0;
    c.orthographic = 1;
    c.view_half = 2.0f * (1.5f - 0.59999996f);
    c.eye = {0, 0, 22};
    c.background = 0;
    c.clear_colour = {0, 0, 0, 0};
    c.mesh_options = {0, 0};
    c.property_selection = 0;
    c.single_property = 0;
    c.plane_index = {0, 0};
    // Carries the reset values to the state the view draws from and marks every cached list stale.
    DrawFromCamera(c, *this);
    AspectFactor = {1, 1, 1};
    m_MeshMode = -1;
    m_PointLabel = m_LineLabel = m_SurfaceLabel = 0;
    m_NodeResult = m_ElementResult = 0;
    m_ResultIndex = 0;
    m_Plane = 0;

    // By now the records are in their twins and the old tails in snapshot 0, so the stores can be
    // emptied.
    m_Points.empty();
    m_Lines.empty();
    m_Surfaces.empty();
    m_ModelScale = 1;
    m_ModelMinX = m_ModelMinY = -1;
    m_ModelMaxX = m_ModelMaxY = 1;
    m_ModelCentreX = m_ModelCentreY = 0;
    m_MeshMinX = m_MeshMaxX = m_MeshMinY = m_MeshMaxY = m_MeshMinZ = m_MeshMaxZ = 0;
    m_MeshCentreX = m_MeshCentreY = m_MeshCentreZ = 0;
    m_MeshRadius = 0;
    m_NodeCount = m_ElementCount = 0;
    m_NodeLast = m_ElementLast = kNoMeshPos;
    m_PropertyList.fill(-1);
    m_PropertyCount = 0;

    PropertyComboClear();
    m_LabelScale = -1;
    ReDraw(1);
}

// Serves both directions, since exchanging twice restores the start. An undo (1) saves the present
// state in snapshot 1 and restores snapshot 0; any other value saves in 0 and restores 1. The
// saving must come first, as the restore overwrites the same fields.
void ViewModel::ExchangeBackUp(int undo)
{
    bool undoing = undo == 1;
    if (m_Frame)
        m_Frame->m_Snapshots[undoing ? 1 : 0].view = CaptureDisplay(*this);
    EachTwin(m_Points, [](PointRecord& r, PointRecord& t) { ExchangeRecord(r, t); });
    EachTwin(m_Lines, [](LineRecord& r, LineRecord& t) { ExchangeRecord(r, t); });
    EachTwin(m_Surfaces, [](SurfaceRecord& r, SurfaceRecord& t) { ExchangeRecord(r, t); });
    m_MeshNodes.exchange_twins();
    m_MeshElements.exchange_twins();
    if (m_Frame) {
        RestoreDisplay(*this, m_Frame->m_Snapshots[undoing ? 0 : 1].view);
        // The label switches are not in the snapshot; they follow the ticks of the bar, whose
        // order is line, surface, point.
        m_LineLabel = m_Frame->m_BarState.ticks[0] ? 1 : 0;
        m_SurfaceLabel = m_Frame->m_BarState.ticks[1] ? 1 : 0;
        m_PointLabel = m_Frame->m_BarState.ticks[2] ? 1 : 0;
    }
    // The free-edge and free-face tables are not backed up. They are built anew from the exchanged
    // mesh, which needs the node count and property list that RestoreDisplay has just put back.
    MeshTableRebuild();
    PropertyComboClear();
    PropertyComboInit();
    m_LabelScale = -1;
    ReDraw(1);
}
