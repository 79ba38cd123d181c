/*
 * Applies navigation gestures to the view's zoom and pan, and switches the mesh display to a quick
 * mode and back. Box zoom and panning both convert pixels through HalfExtent at the current zoom.
 * MeshModesSave has to run before QuickMeshMode, because MeshModesRestore brings back whatever was
 * saved last.
 */
#include "view_gesture.hpp"

#include <cmath>

#include "view_navigation.hpp"

namespace {

constexpr double kZoomTop = 1.498;
constexpr double kZoomBottom = -2.98;

// Zooms in by trackbar steps until the visible extent 2 (1.5 - z) V a is
// no longer larger than size.
double ZoomUntilFilled(double z, double size, double view_size, double aspect)
{
    // At least one step is taken. For size 1, view size 2 and aspect 1 the loop ends once z
    // reaches about 1.25.
    do {
        z += z >= 0 ? 0.0029999998 : 0.00596;
        if (z >= kZoomTop || z <= kZoomBottom)
            break;
    } while (size < 2 * (1.5 - z) * view_size * aspect);
    return z;
}

}  // namespace

void ZoomToBox(ViewModel& v, int x0, int y0, int x1, int y1)
{
    ViewWindow w = ViewWindowOf(v);
    // The pan and the box size both use the half extent from before the zoom, so it is taken once,
    // ahead of any change to m_Zoom.
    double h = HalfExtent(v.m_ViewSize, v.m_Zoom);
    double cx = ((x0 + x1) / 2.0 / w.width * 2 - 1) * h * w.aspect_x;
    double cy = -((y0 + y1) / 2.0 / w.height * 2 - 1) * h * w.aspect_y;
    if (std::fabs(cx) >= 1e-7)
        v.m_PanX -= cx;
    if (std::fabs(cy) >= 1e-7)
        v.m_PanY -= cy;
    double bw = std::fabs((2.0 * x1 / w.width - 1) - (2.0 * x0 / w.width - 1)) * h * w.aspect_x;
    double bh = std::fabs((2.0 * y1 / w.height - 1) - (2.0 * y0 / w.height - 1)) * h * w.aspect_y;
    // The larger side drives the zoom, provided it is smaller than the visible extent.
    if (bw > bh && bw < 2 * h * w.aspect_x)
        v.m_Zoom = ZoomUntilFilled(v.m_Zoom, bw, v.m_ViewSize, w.aspect_x);
    else if (bh < 2 * h * w.aspect_y)
        v.m_Zoom = ZoomUntilFilled(v.m_Zoom, bh, v.m_ViewSize, w.aspect_y);
    v.m_Zoom = ZoomLimit(v.m_Zoom);
}

void PanByPixels(ViewModel& v, int dx, int dy)
{
    // A half extent of 1.5 gives 200 pixels per unit, so a 20 pixel drag pans by 0.1. Pixel y
    // grows downwards, hence the minus for m_PanY.
    double s = 300 / HalfExtent(v.m_ViewSize, v.m_Zoom);
    v.m_PanX += dx / s;
    v.m_PanY -= dy / s;
}

// Orientation and the layers' valid flags are left as they are.
void ViewResetState(ViewModel& v)
{
    v.AspectFactor = {1, 1, 1};
    v.m_PanX = v.m_PanY = 0;
    v.m_Zoom = kZoomStart;
    v.m_ViewSize = kViewSizeStart;
}

void MeshModesSave(ViewModel& v)
{
    v.m_MeshModeSaved = v.m_MeshMode;
    v.m_MeshSubModeSaved = v.m_MeshSubMode;
}

void MeshModesRestore(ViewModel& v)
{
    // The quick drawing and the user's drawing of mode 0 differ.
    if (v.m_MeshMode != v.m_MeshModeSaved || v.m_MeshSubMode != v.m_MeshSubModeSaved)
        v.m_ListValid[30] = 0;
    v.m_MeshMode = v.m_MeshModeSaved;
    v.m_MeshSubMode = v.m_MeshSubModeSaved;
}

void QuickMeshMode(ViewModel& v)
{
    bool shown = v.m_Frame && (v.m_Frame->m_MeshLoaded[0] || v.m_Frame->m_MeshLoaded[1]);
    if (!shown)
        return;
    v.m_MeshMode = 0;
    v.m_MeshSubMode = 0;
    v.m_ListValid[30] = 0;
}

bool PickingActive(const ViewModel& v)
{
    return v.m_LineCreate || v.m_SurfaceCreate || v.m_ArcCreate.active || v.m_PointCreateMode ||
           v.m_PointPickList.active || v.m_LinePickList.active || v.m_SurfacePickList.active;
}
