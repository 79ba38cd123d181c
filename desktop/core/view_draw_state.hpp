// The drawing state of the view that its model half keeps: the valid flags
// of the cached layer drawings, the texts the GL fonts are built from, the
// zoom, pan, projection and orientation, and the property selection of the
// mesh display. The GL side reads these; the model side and the tests
// change them without a context.
#pragma once

#include <array>
#include <string>

inline constexpr int kListSlots = 100;
inline constexpr int kGLTexts = 8;
inline constexpr int kTextBusyTitle = 5;     // "待機中", "読込中" while a mesh is read
inline constexpr int kTextProgress = 7;      // progress of the mesh reader
inline constexpr double kZoomStart = 0.59999996;
inline constexpr double kViewSizeStart = 2.0;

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
};

// Clears the valid flags of the slot group of a ReDraw kind (none for
// kinds without a group).
void ReDrawStale(ViewDrawState& s, int kind);
// Clears the valid flags of slots first to last.
void ListsStale(ViewDrawState& s, int first, int last);
// Replaces GL text slot's string; its lists are rebuilt at the next frame.
void GLTextSet(ViewDrawState& s, int slot, const std::string& text);
// Orientation back to none.
void TrackballInit(ViewDrawState& s);
