// What the view keeps of the mouse and keyboard between events: the last
// cursor position, a middle-button pan, a left-button band, the Ctrl key
// and the right-button menu; and the item look-ups under the cursor that
// the picking code supplies (none found while they are unset).
#pragma once

#include <functional>

#include "model_records.hpp"

// An end of a free edge: the node under the cursor in the mesh display.
struct MeshEdgeEnd {
    int property = -1;    // row of the per-property tables, -1 none
    long position = -1;   // entry of that property's edge table
    int end = 0;          // 0 the edge's first node, 1 its second
};

// A free-face entry: the element under the cursor.
struct MeshFacePick {
    int property = -1;
    long position = -1;
};

// The nearest-item searches at the cursor, by store or table position.
struct ViewSearches {
    std::function<PickEntry()> point, line, surface;
    std::function<MeshEdgeEnd()> node;
    std::function<MeshFacePick()> element;
};

struct ViewNavState {
    int m_MouseX = 0, m_MouseY = 0;    // last cursor position, logical pixels
    int m_DragX = 0, m_DragY = 0;      // last position of a middle-button pan
    int m_MiddlePan = 0;
    // Property-isolation flag of the mesh display and the value a mouse
    // gesture puts back.
    int m_MeshSubMode = 0, m_MeshSubModeSaved = 0;
    int m_BoxDrag = 0;                 // 1 while a left-button band is dragged
    int m_CtrlDown = 0;
    int m_ContextMenu = 0;             // 1 from the right-button menu to the next left move
    ViewSearches m_Searches;
};
