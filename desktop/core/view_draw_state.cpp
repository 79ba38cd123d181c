/*
 * Changes the view's drawing state without drawing: stale layers and texts are flagged for a later
 * rebuild, and window sizes become aspect and pixel factors.
 */
#include "view_draw_state.hpp"

#include <initializer_list>
#include <utility>

void ListsStale(ViewDrawState& s, int first, int last)
{
    // Slots outside the table are skipped at both ends, so a range may overhang it.
    for (int i = first; i <= last && i < kListSlots; ++i)
        if (i >= 0)
            s.m_ListValid[i] = 0;
}

void ReDrawStale(ViewDrawState& s, int kind)
{
    auto slots = [&s](std::initializer_list<int> list) {
        for (int i : list)
            s.m_ListValid[i] = 0;
    };
    switch (kind) {
    case 1:
        slots({2});
        ListsStale(s, 4, 13);
        ListsStale(s, 30, 39);
        break;
    case 2:
        slots({5, 6, 7, 10, 13});
        break;
    case 3:
        slots({8, 9, 10, 13});
        break;
    case 4:
    case 6:
        slots({4, 7, 8, 9, 10, 13});
        break;
    case 5:
    case 7:
        slots({10, 11, 12, 13});
        break;
    case 8:
        slots({7, 8, 9, 10, 13});
        break;
    case 9:
        slots({5, 8, 10, 11});
        break;
    case 10:
        slots({31, 32});
        break;
    default:
        break;
    }
}

void GLTextSet(ViewDrawState& s, int slot, const std::string& text)
{
    if (slot < 0 || slot >= kGLTexts)
        return;
    s.m_TextStrings[slot] = text;
    s.m_TextStale[slot] = 1;
}

bool ViewSizeSet(ViewDrawState& s, int cx, int cy)
{
    // Rejecting empty sizes before anything is stored keeps zero out of the divisions below.
    if (cx < 1 || cy < 1)
        return false;
    s.m_ClientWidth = cx;
    s.m_ClientHeight = cy;
    if (s.m_SizeCount < 2) {
        s.m_RefWidth = cx;
        s.m_RefHeight = cy;
        ++s.m_SizeCount;
    }
    double ax = static_cast<double>(cx) / s.m_RefWidth;
    // Both sides are divided by the reference width, so ax / ay equals the window's own aspect.
    // With reference width 800, a 1600 by 600 window gives ax 2 and ay 0.75, hence m_AspectX about
    // 2.67 and m_PixelScaleX 0.5.
    double ay = static_cast<double>(cy) / s.m_RefWidth;
    s.m_PixelScaleX = 1 / ax;
    s.m_PixelScaleY = 1 / ay;
    if (ax > ay) {
        s.m_AspectX = ax / ay;
        s.m_AspectY = 1;
    } else {
        s.m_AspectX = 1;
        s.m_AspectY = ay / ax;
    }
    return true;
}

void TrackballInit(ViewDrawState& s) { s.m_Quat = {1, 0, 0, 0}; }
