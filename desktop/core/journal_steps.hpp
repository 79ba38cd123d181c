// Steps shared by undo and redo of the journal's entries.
#pragma once

#include <cmath>

#include "decimal_text.hpp"
#include "edit_history.hpp"
#include "store_shift.hpp"
#include "view_model.hpp"

inline constexpr double kDegree = 0.017453292519943295;

// Turns (x, y) about (cx, cy) by delta degrees.
inline void TurnAbout(double& x, double& y, double cx, double cy, double delta)
{
    double dx = x - cx, dy = y - cy;
    double r = std::sqrt(dx * dx + dy * dy);
    double t = 0;
    if (r >= 1e-7) {
        t = std::atan2(dy, dx) / kDegree;
        if (t < 0)
            t += 360;
    }
    t += delta;
    x = cx + r * std::cos(t * kDegree);
    y = cy + r * std::sin(t * kDegree);
}

inline int PositionOf(int block, int index) { return block * kStoreBlockSize + index; }

// Swaps a with b when a is non-zero.
inline void SwapIfSet(std::int32_t& a, std::int32_t& b)
{
    if (a != 0)
        std::swap(a, b);
}

// The fields of a surface that move with it when surfaces are reordered.
inline void CopySurfaceShape(SurfaceRecord& to, const SurfaceRecord& from)
{
    to.boundary_count = from.boundary_count;
    std::copy(from.vertices, from.vertices + kSurfaceMaxLines, to.vertices);
    std::copy(from.lines, from.lines + kSurfaceMaxLines, to.lines);
    std::copy(from.arc_flags, from.arc_flags + kSurfaceMaxLines, to.arc_flags);
    to.density = from.density;
}

// Swaps the value of each item with the field of the record it names.
template <class Rec, class Field>
void SwapValues(RecordStore<Rec>& store, ValueSwapPayload& e, Field field)
{
    for (ValueSwapItem& item : e.items) {
        int pos = PositionOf(item.block, item.index);
        if (pos < 0 || pos >= store.size())
            continue;
        auto& value = store.at_pos(pos).*field;
        std::int16_t old = static_cast<std::int16_t>(value);
        value = item.value;
        item.value = old;
    }
}

// Removes the inserted run of a split from a surface boundary: lines at
// [line_from, line_from + n) and vertices at [vertex_from, vertex_from + n).
void RemoveBoundaryRun(SurfaceRecord& s, int line_from, int vertex_from, int n);
// Inserts n lines (with their arc flag) at line_at and n vertices at
// vertex_at; the boundary count grows by n.
void InsertBoundaryRun(SurfaceRecord& s, int line_at, const int* lines, int vertex_at,
                       const int* vertices, int n, std::int16_t flag);
