// The drawing state of the view that its model half keeps: the valid flags
// of the cached layer drawings, the texts the GL fonts are built from, the
// zoom, pan, projection and orientation, and the property selection of the
// mesh display. The GL side reads these; the model side and the tests
// change them without a context.
#pragma once

#include <array>
#include <string>

#include "model_records.hpp"

inline constexpr int kListSlots = 100;
inline constexpr int kGLTexts = 8;
inline constexpr int kTextBusyTitle = 5;     // "待機中", "読込中" while a mesh is read
inline constexpr int kTextProgress = 7;      // progress of the mesh reader
inline constexpr double kZoomStart = 0.59999996;
inline constexpr double kViewSizeStart = 2.0;

// Rubber band of a zoom or pick drag: anchor and moving corner in logical
// pixels of the view, top-left origin.
struct BandRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct ViewDrawState {
    std::array<int, kListSlots> m_ListValid{};
    std::array<std::string, kGLTexts> m_TextStrings{
        "Quarlo", "Brenwick co.,LTD", "x", "y", "z", "待機中", "しばらくお待ち下さい", "0/0 - 0/0"};
    // 1 while the GL lists of a text no longer match its string.
    std::array<int, kGLTexts> m_TextStale{1, 1, 1, 1, 1, 1, 1, 1};

    double m_ViewSize = kViewSizeStart;
    double m_Zoom = kZoomStart;
    double m_PanX = 0, m_PanY = 0;
    int m_Ortho = 1;
    int m_WhiteBack = 0;
    std::array<double, 4> m_Quat{1, 0, 0, 0};    // orientation (w, x, y, z)
    int m_PlaneApplied = 0;

    // Combo entry k >= 1 shows the property at list position m_ComboIndex[k - 1].
    std::array<int, 1000> m_ComboIndex{};
    int m_PropertySelect = 0;    // 0 all, p > 0 the property at position p - 1
    int m_SingleProperty = 0;

    // Window size: the first two sizes fix the reference width that keeps
    // texts and corner symbols at their pixel size.
    int m_RefWidth = -1, m_RefHeight = -1;
    int m_SizeCount = 0;
    double m_ClientWidth = 0, m_ClientHeight = 0;
    double m_AspectX = 0, m_AspectY = 0;
    double m_PixelScaleX = 1.0, m_PixelScaleY = 1.0;

    // The navigation code sets the band while a drag shows it; the view
    // paints it over the GL frame while m_BandShown is 1.
    BandRect m_Band;
    int m_BandShown = 0;

    // What the cursor is over, set by the look-ups of the picking code
    // and drawn by the hover layers; kNoPick or -1 for nothing.
    PickEntry m_HoverPoint = kNoPick;
    PickEntry m_HoverLine = kNoPick;
    PickEntry m_HoverSurface = kNoPick;
    long m_HoverNode = -1, m_HoverElement = -1;
    int m_Printing = 0;

    // Ruler labels and what they were made from; the centre of what is
    // drawn (model centre, or the mesh centre in millimetres).
    std::array<std::string, 12> m_ScaleLabelX, m_ScaleLabelY;
    std::array<int, 3> m_LabelAspect{1, 1, 1};
    double m_LabelCentreX = 0, m_LabelCentreY = 0;
    double m_DrawCentreX = 0, m_DrawCentreY = 0;
};

// Clears the valid flags of the slot group of a ReDraw kind (none for
// kinds without a group).
void ReDrawStale(ViewDrawState& s, int kind);
// Clears the valid flags of slots first to last.
void ListsStale(ViewDrawState& s, int first, int last);
// Replaces GL text slot's string; its lists are rebuilt at the next frame.
void GLTextSet(ViewDrawState& s, int slot, const std::string& text);
// A window size: ignored (false) when either side is below 1; else the
// client size, the reference size of the first two calls, the aspect
// multipliers and the pixel scales.
bool ViewSizeSet(ViewDrawState& s, int cx, int cy);
// Orientation back to none.
void TrackballInit(ViewDrawState& s);
