// The view's navigation steps that need no window: zoom to a band, the
// middle-button pan, the reset, the mesh modes a mouse gesture sets aside,
// and the order in which Enter reaches the open editing dialog.
#pragma once

#include <array>

#include "view_mapping.hpp"

// Centres the view on the band (x0, y0)-(x1, y1) and zooms in until its
// longer side, measured against the window's, fills the window; a band
// larger than the view does not zoom out. A band of no size centres on its
// point and zooms in to the limit.
void ZoomToBox(ViewModel& v, int x0, int y0, int x1, int y1);
// Pan of a middle-button drag by (dx, dy) pixels: 300 pixels move the
// scene by one half-extent.
void PanByPixels(ViewModel& v, int dx, int dy);
// Pan, zoom, view size and area scale factors back to their start; the
// orientation stays.
void ViewResetState(ViewModel& v);

// The mesh display mode and isolation flag set aside and put back around a
// mouse gesture; the quick drawing a middle-button pan switches a shown
// mesh or result to (free edges, nothing isolated).
void MeshModesSave(ViewModel& v);
void MeshModesRestore(ViewModel& v);
void QuickMeshMode(ViewModel& v);

// Creation or dialog picking in progress: clicks and bands belong to it.
bool PickingActive(const ViewModel& v);

// The editing dialogs that take Enter as their OK, in precedence order.
enum class EnterTarget {
    arc_create,
    line_create,
    surface_create,
    point_copy,
    line_copy,
    surface_copy,
    point_repair,
    line_repair,
    surface_repair,
    line_break,
    surface_order,
    arc_divide,
    surface_divide,
    point_delete,
    line_delete,
    surface_delete,
};
inline constexpr std::array<EnterTarget, 16> kEnterOrder{
    EnterTarget::arc_create,     EnterTarget::line_create,    EnterTarget::surface_create,
    EnterTarget::point_copy,     EnterTarget::line_copy,      EnterTarget::surface_copy,
    EnterTarget::point_repair,   EnterTarget::line_repair,    EnterTarget::surface_repair,
    EnterTarget::line_break,     EnterTarget::surface_order,  EnterTarget::arc_divide,
    EnterTarget::surface_divide, EnterTarget::point_delete,   EnterTarget::line_delete,
    EnterTarget::surface_delete,
};
