/*
 * Converts between window pixels and model coordinates in both directions. MouseToModel turns a
 * pixel into a position from -1 to 1 across the window, scales it by aspect and half-extent, takes
 * the pan out and applies the drawing's unit and centre; ModelToMouse runs these steps backwards.
 * Both read window and scale through the same two helpers, so a change to one formula must be
 * matched in the other.
 */
#include "view_mapping.hpp"

#include "view_navigation.hpp"

namespace {

bool MirrorsX(int plane) { return plane == 1 || plane == 3; }
bool MirrorsY(int plane) { return plane == 2 || plane == 3; }

}  // namespace

ViewWindow ViewWindowOf(const ViewDrawState& s)
{
    if (s.m_ClientWidth < 1 || s.m_ClientHeight < 1 || s.m_AspectX <= 0 || s.m_AspectY <= 0)
        return {};
    return {s.m_ClientWidth, s.m_ClientHeight, s.m_AspectX, s.m_AspectY};
}

DrawingScale DrawingScaleOf(const ViewModel& v)
{
    if (v.m_MeshMode == -1)
        return {v.m_ModelCentreX, v.m_ModelCentreY, v.m_ModelScale * v.AspectFactor[0],
                v.m_ModelScale * v.AspectFactor[1]};
    // The radius is 0 until a mesh read sets it; 1 is used then, so that ModelToMouse does not
    // divide by zero.
    double r = v.m_MeshRadius > 0 ? v.m_MeshRadius : 1;
    return {v.m_MeshCentreX * 1000, v.m_MeshCentreY * 1000, r * v.AspectFactor[0],
            r * v.AspectFactor[1]};
}

ModelPoint MouseToModel(const ViewModel& v, double px, double py)
{
    ViewWindow w = ViewWindowOf(v);
    double pan_x = v.m_PanX, pan_y = v.m_PanY;
    if (MirrorsX(v.m_PlaneApplied)) {
        px = w.width - px;
        pan_x = -pan_x;
    }
    if (MirrorsY(v.m_PlaneApplied)) {
        py = w.height - py;
        pan_y = -pan_y;
    }
    double h = HalfExtent(v.m_ViewSize, v.m_Zoom);
    DrawingScale d = DrawingScaleOf(v);
    // With width 200, pixel 150 gives 2 * 150 / 200 - 1 = 0.5. Pixel y grows downwards and model y
    // upwards, hence the subtraction from centre_y.
    return {((2 * px / w.width - 1) * w.aspect_x * h - pan_x) * d.unit_x + d.centre_x,
            d.centre_y - ((2 * py / w.height - 1) * w.aspect_y * h + pan_y) * d.unit_y};
}

ModelPoint ModelToMouse(const ViewModel& v, double x, double y)
{
    ViewWindow w = ViewWindowOf(v);
    double pan_x = MirrorsX(v.m_PlaneApplied) ? -v.m_PanX : v.m_PanX;
    double pan_y = MirrorsY(v.m_PlaneApplied) ? -v.m_PanY : v.m_PanY;
    double h = HalfExtent(v.m_ViewSize, v.m_Zoom);
    DrawingScale d = DrawingScaleOf(v);
    double px = (((x - d.centre_x) / d.unit_x + pan_x) / (w.aspect_x * h) + 1) * w.width / 2;
    double py = (((d.centre_y - y) / d.unit_y - pan_y) / (w.aspect_y * h) + 1) * w.height / 2;
    // The mirror comes last here because MouseToModel applies it first.
    if (MirrorsX(v.m_PlaneApplied))
        px = w.width - px;
    if (MirrorsY(v.m_PlaneApplied))
        py = w.height - py;
    return {px, py};
}
