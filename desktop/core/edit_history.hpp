// The edit journal of the main frame: one code per recorded change, and
// for the codes that carry data one payload entry on that code's stack.
// Payloads are swap records: undo or redo writes back the value it
// replaces, so one entry serves both directions.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model_records.hpp"
#include "record_store.hpp"

inline constexpr int kHistoryEntries = 1000;

enum HistoryOp : int {
    kOpLoad = 1,
    kOpPoint = 2,
    kOpLine = 3,
    kOpArc = -3,
    kOpSurface = 4,
    kOpMove = 5,
    kOpDeletePoints = 7,
    kOpDeleteLines = 8,
    kOpDeleteSurfaces = 9,
    kOpDeleteMesh = 10,
    kOpDensity = 11,
    kOpArcDivision = 12,
    kOpSurfaceOrder = 13,
    kOpSplit = 15,
    kOpCopyPoints = 16,
    kOpCopyLines = 17,
    kOpCopySurfaces = 18,
    kOpMerge = 19,
    kOpAutoSurfaces = 20,
};

// A payload list: items in recording order, grown 10 at a time.
template <class Item>
struct PayloadList {
    std::vector<Item> items = std::vector<Item>(10);
    int count = 0;
    int capacity = 1;    // in tens

    // Appends item; false (list unchanged) when it cannot grow.
    bool append(const Item& item, const AllocFault& fault)
    {
        if (count == capacity * 10) {
            if (fault && fault())
                return false;
            try {
                items.resize(static_cast<std::size_t>(capacity + 1) * 10);
            } catch (const std::bad_alloc&) {
                return false;
            }
            ++capacity;
        }
        items[count++] = item;
        return true;
    }
    Item* begin() { return items.data(); }
    Item* end() { return items.data() + count; }
};

struct MovedPoint {
    std::int16_t block, index;
};
struct MovedArc {
    std::int16_t block, index;
    std::int16_t role;    // 0 start re-attached, 1 end re-attached, 2 both ends moved
    std::int16_t point_block, point_index;
};
struct MovePayload {
    PayloadList<MovedPoint> moved;
    PayloadList<MovedArc> arcs;
    std::int32_t mode = 0;    // 1 set, 2 move, 3 rotate
    double first = 0, second = 0;
    double direction = 0;
    double angle = 0;         // degrees
};

// Deleted records keep every field, so that the slot they are put back
// into can hand its previous contents to the payload whole.
template <class Rec>
struct DeletedRecord {
    std::int32_t block, index;
    Rec record;
};
struct DeletedPointsPayload {
    PayloadList<DeletedRecord<PointRecord>> items;
};
struct DeletedLinesPayload {
    PayloadList<DeletedRecord<LineRecord>> items;
};
struct DeletedSurfacesPayload {
    PayloadList<DeletedRecord<SurfaceRecord>> items;
};

struct ValueSwapItem {
    std::int16_t block, index, value;
};
struct ValueSwapPayload {
    PayloadList<ValueSwapItem> items;
};

struct SurfaceOrderItem {
    char number[6];    // former number as decimal text
    std::int32_t block, index;
};
struct SurfaceOrderPayload {
    PayloadList<SurfaceOrderItem> items;
};

struct SplitSlot {
    std::int32_t surface_block = -1, surface_index = -1;
    std::int32_t position = -1;    // the line's boundary position
    std::int32_t reversed = -1;    // 1 when the surface walks the line from its end
    std::int32_t first_point = -1;
    std::int32_t second_point = 0;
};
struct SplitPayload {
    std::int32_t last_a_block = 0, last_a_index = 0;
    std::int32_t last_b_block = 0, last_b_index = 0;
    std::int32_t a_block = 0, a_index = 0;
    std::int32_t b_block = 0, b_index = 0;
    std::array<SplitSlot, 4> surface_slots{};    // 0, 1 for line A; 2, 3 for line B
    std::int32_t state_a = 0, state_b = 0;    // -1 not split, 0 first, 1 both, 2 second
    std::int32_t points_created = 0;
    double x = 0, y = 0;
};

struct AppendCountPayload {
    std::int32_t points = 0, lines = 0, arcs = 0, surfaces = 0;
};

struct MergedLine {
    std::int32_t block, index, start, end;    // other side's numbers, 0 unchanged
};
struct MergedSurface {
    std::int32_t block, index;
    std::int32_t vertices[kSurfaceMaxLines];
    std::int32_t lines[kSurfaceMaxLines];
};
struct MergePayload {
    PayloadList<MergedLine> lines;
    PayloadList<MergedSurface> surfaces;
    std::int32_t points_deleted = 0, lines_deleted = 0, surfaces_deleted = 0;
};

template <class T>
struct HistoryStack {
    int count = 0;
    int capacity = 1;    // in tens
    std::vector<T> entries = std::vector<T>(10);
};

struct EditHistory {
    int top = 0;
    int last_load = -1;
    int redo_limit = 0;
    std::array<int, kHistoryEntries> codes{};
    long pushes = 0;    // entries recorded since creation

    HistoryStack<AppendCountPayload> copy_points, copy_lines, copy_surfaces, auto_surfaces;
    HistoryStack<MovePayload> moves;
    HistoryStack<SplitPayload> splits;
    HistoryStack<SurfaceOrderPayload> orders;
    HistoryStack<DeletedPointsPayload> deleted_points;
    HistoryStack<DeletedLinesPayload> deleted_lines;
    HistoryStack<DeletedSurfacesPayload> deleted_surfaces;
    HistoryStack<ValueSwapPayload> densities, divisions;
    HistoryStack<MergePayload> merges;

    // Test hook: returns true to make the next journal allocation fail.
    AllocFault m_AllocFault;

    // Calls f with the stack of code; false for a code without one.
    template <class F>
    bool with_stack(int code, F&& f)
    {
        switch (code) {
        case kOpCopyPoints: f(copy_points); return true;
        case kOpCopyLines: f(copy_lines); return true;
        case kOpCopySurfaces: f(copy_surfaces); return true;
        case kOpAutoSurfaces: f(auto_surfaces); return true;
        case kOpMove: f(moves); return true;
        case kOpSplit: f(splits); return true;
        case kOpSurfaceOrder: f(orders); return true;
        case kOpDeletePoints: f(deleted_points); return true;
        case kOpDeleteLines: f(deleted_lines); return true;
        case kOpDeleteSurfaces: f(deleted_surfaces); return true;
        case kOpDensity: f(densities); return true;
        case kOpArcDivision: f(divisions); return true;
        case kOpMerge: f(merges); return true;
        default: return false;
        }
    }

    // Adds 10 fresh entries to the stack of code, whose capacity the caller
    // has raised by one; false (entries as they were) when memory fails.
    bool GrowStack(int code);
    // Drops the oldest entry and its payload.
    void HistoryShift();
    // Records code on top (shifting at 1000 entries); a code with a stack
    // counts the entry its operation filled.
    void Push(int code);
    // Records a load: the previous load entry and everything before it go.
    void PushLoad();
};

// Empties an entry for a new record; its lists keep their allocations.
inline void ClearEntry(MovePayload& e)
{
    e.moved.count = e.arcs.count = 0;
    e.mode = 0;
    e.first = e.second = e.direction = e.angle = 0;
}
inline void ClearEntry(DeletedPointsPayload& e) { e.items.count = 0; }
inline void ClearEntry(DeletedLinesPayload& e) { e.items.count = 0; }
inline void ClearEntry(DeletedSurfacesPayload& e) { e.items.count = 0; }
inline void ClearEntry(ValueSwapPayload& e) { e.items.count = 0; }
inline void ClearEntry(SurfaceOrderPayload& e) { e.items.count = 0; }
inline void ClearEntry(SplitPayload& e) { e = SplitPayload{}; }
inline void ClearEntry(AppendCountPayload& e) { e = AppendCountPayload{}; }
inline void ClearEntry(MergePayload& e)
{
    e.lines.count = e.surfaces.count = 0;
    e.points_deleted = e.lines_deleted = e.surfaces_deleted = 0;
}

// The stack entry at index count, emptied, for an operation to fill; the
// caller has made room for it.
template <class T>
T& PendingEntry(HistoryStack<T>& stack)
{
    T& e = stack.entries[stack.count];
    ClearEntry(e);
    return e;
}
