// Undo of one journal entry (the code at top - 1). Payload entries are
// popped but keep their contents, and removed records stay in the slots
// past the store ends, for redo.
#include <algorithm>
#include <vector>

#include "journal_frame.hpp"
#include "journal_steps.hpp"

namespace {

// Puts the deleted records back in recorded order; the number restored.
template <class Rec>
int Reinsert(RecordStore<Rec>& store, PayloadList<DeletedRecord<Rec>>& items)
{
    // A position counts on the records before it being back already, so the recorded order must be
    // kept.
    int restored = 0;
    for (DeletedRecord<Rec>& item : items)
        restored += InsertRecordAt(store, PositionOf(item.block, item.index), item.record) ? 1 : 0;
    return restored;
}

// Lowers count without clearing the entry, so NextEntry finds the same contents again: from count
// 3 this is entries[2]. On an empty stack the result is nullptr, and the callers change no store.
template <class T>
T* PopEntry(HistoryStack<T>& stack)
{
    if (stack.count <= 0)
        return nullptr;
    return &stack.entries[--stack.count];
}

}  // namespace

// OnEditUndo passes the code below top and lowers top by one afterwards, so the handlers of
// compound groups leave top one above the group's bottom. The result tells the frame whether to
// recompute the extents.
bool JournalFrame::UndoEntry(int code)
{
    ViewModel& v = *m_JournalView;
    EditHistory& h = m_History;
    // The counterpart of forward in RedoEntry: a kind's state is cleared when its last record
    // goes.
    auto back = [&](int kind, int by) {
        ModelCounts[kind] -= by;
        if (ModelCounts[kind] <= 0)
            EditState[kind] = 0;
    };
    switch (code) {
    case kOpLoad:
        UndoLoad();
        return false;
    case kOpPoint:
        // Just the end moves. The record must stay untouched in its slot, since redo has no other
        // copy of it.
        MoveStoreEnd(v.m_Points, -1);
        back(kKindPoints, 1);
        return true;
    case kOpLine:
        MoveStoreEnd(v.m_Lines, -1);
        back(kKindLines, 1);
        return false;
    case kOpArc:
        MoveStoreEnd(v.m_Lines, -1);
        --ModelCounts[3];
        back(kKindLines, 1);
        return true;
    case kOpSurface:
        MoveStoreEnd(v.m_Surfaces, -1);
        back(kKindSurfaces, 1);
        return false;
    case kOpMove:
        UndoMove();
        return true;
    case kOpDeletePoints:
        if (auto* e = PopEntry(h.deleted_points)) {
            ModelCounts[0] += Reinsert(v.m_Points, e->items);
            if (ModelCounts[0] > 0)
                EditState[kKindPoints] = 1;
        }
        return true;
    case kOpDeleteLines:
        if (auto* e = PopEntry(h.deleted_lines)) {
            // The loop replaces Reinsert because restored arcs must also be added to
            // ModelCounts[3]; a failed insert changes neither count.
            for (auto& item : e->items) {
                bool arc = item.record.kind == kLineArc;
                if (InsertRecordAt(v.m_Lines, PositionOf(item.block, item.index), item.record)) {
                    ++ModelCounts[1];
                    ModelCounts[3] += arc ? 1 : 0;
                }
            }
            if (ModelCounts[1] > 0)
                EditState[kKindLines] = 1;
        }
        return true;
    case kOpDeleteSurfaces:
        if (auto* e = PopEntry(h.deleted_surfaces)) {
            ModelCounts[2] += Reinsert(v.m_Surfaces, e->items);
            if (ModelCounts[2] > 0)
                EditState[kKindSurfaces] = 1;
        }
        return false;
    case kOpDeleteMesh:
        MeshShown(true);
        return false;
    case kOpDensity:
        if (auto* e = PopEntry(h.densities))
            SwapValues(v.m_Surfaces, *e, &SurfaceRecord::density);
        return false;
    case kOpArcDivision:
        if (auto* e = PopEntry(h.divisions))
            SwapValues(v.m_Lines, *e, &LineRecord::division);
        return false;
    case kOpSurfaceOrder:
        if (auto* e = PopEntry(h.orders)) {
            // Works from a snapshot, because writing one surface back may overwrite another that
            // has not been read yet.
            std::vector<SurfaceRecord> now;
            for (int k = 0; k < e->items.count && k < v.m_Surfaces.size(); ++k)
                now.push_back(v.m_Surfaces.at_pos(k));
            for (int k = 0; k < static_cast<int>(now.size()); ++k) {
                const SurfaceOrderItem& item = e->items.items[k];
                int pos = PositionOf(item.block, item.index);
                if (pos < 0 || pos >= v.m_Surfaces.size())
                    continue;
                SurfaceRecord& s = v.m_Surfaces.at_pos(pos);
                // Item k tells where the surface now at position k came from. With position 2 and
                // number 3 in item 0, the first surface goes back to position 2 as number 3.
                CopySurfaceShape(s, now[k]);
                s.number = DecimalTextValue(item.number);
            }
        }
        return false;
    case kOpSplit:
        UndoSplit();
        return true;
    case kOpCopyPoints:
    case kOpCopyLines:
    case kOpCopySurfaces:
    case kOpAutoSurfaces: {
        HistoryStack<AppendCountPayload>& stack = code == kOpCopyPoints  ? h.copy_points
                                                  : code == kOpCopyLines ? h.copy_lines
                                                  : code == kOpCopySurfaces ? h.copy_surfaces
                                                                            : h.auto_surfaces;
        // The appended records lie at the store ends, so their counts are enough to take them off.
        AppendCountPayload* e = PopEntry(stack);
        if (!e)
            return code != kOpAutoSurfaces;
        if (code != kOpAutoSurfaces) {
            MoveStoreEnd(v.m_Points, -e->points);
            MoveStoreEnd(v.m_Lines, -e->lines);
            ModelCounts[0] -= e->points;
            ModelCounts[1] -= e->lines;
            ModelCounts[3] -= e->arcs;
        }
        if (code == kOpCopySurfaces || code == kOpAutoSurfaces) {
            MoveStoreEnd(v.m_Surfaces, -e->surfaces);
            ModelCounts[2] -= e->surfaces;
            if (code == kOpAutoSurfaces && ModelCounts[2] <= 0)
                EditState[kKindSurfaces] = 0;
        }
        // The three copies take points away, so the extents follow; automatic surfaces leave the
        // points alone.
        return code != kOpAutoSurfaces;
    }
    case kOpMerge:
        UndoMerge();
        return true;
    default:
        return false;    // never recorded: stepped over
    }
}

// Moves the points back, then takes away the points the move had created and ties the arc ends to
// their former points. The journal codes are reordered last, so that redo meets the move before
// its points.
void JournalFrame::UndoMove()
{
    ViewModel& v = *m_JournalView;
    EditHistory& h = m_History;
    MovePayload* e = PopEntry(h.moves);
    if (!e)
        return;
    // The opposite sign of the turn in RedoMove.
    double turn = e->direction < 0 ? e->angle : -e->angle;
    // Runs before the nested undos, while points created by the move are still inside the store
    // and can be moved back as well.
    for (MovedPoint& m : e->moved) {
        int pos = PositionOf(m.block, m.index);
        if (pos < 0 || pos >= v.m_Points.size())
            continue;
        PointRecord& p = v.m_Points.at_pos(pos);
        if (e->mode == 1) {
            // Leaves the moved position in the payload, where the swap in RedoMove picks it up.
            std::swap(p.x, e->first);
            std::swap(p.y, e->second);
            break;    // one point in this mode
        }
        if (e->mode == 2) {
            p.x -= e->first;
            p.y -= e->second;
        } else if (e->mode == 3) {
            TurnAbout(p.x, p.y, e->first, e->second, turn);
        }
    }
    // Nested undos run below the code 5, which goes below them afterwards.
    int t = h.top - 1;
    h.top = t;
    int nested = 0;
    for (MovedArc& a : e->arcs) {
        int pos = PositionOf(a.block, a.index);
        bool valid = pos >= 0 && pos < v.m_Lines.size();
        // Role 2 is an arc carried along as a whole: its centre shifts or turns, and a turn
        // changes both angles too. It has no nested point.
        if (a.role == 2) {
            if (!valid)
                continue;
            LineRecord& l = v.m_Lines.at_pos(pos);
            if (e->mode == 2) {
                l.centre_x -= e->first;
                l.centre_y -= e->second;
            } else if (e->mode == 3) {
                TurnAbout(l.centre_x, l.centre_y, e->first, e->second, turn);
                l.start_angle += turn;
                l.end_angle += turn;
            }
            continue;
        }
        // The code is checked first, so that an operation other than a point below the move is not
        // undone with it.
        if (h.top > 0 && h.codes[h.top - 1] == kOpPoint && NestedUndo())
            ++nested;
        // The former point is looked up after the nested undo, so the bounds test uses the
        // shortened store. Its number is read from the record, not from the payload.
        int ppos = PositionOf(a.point_block, a.point_index);
        if (valid && ppos >= 0 && ppos < v.m_Points.size()) {
            LineRecord& l = v.m_Lines.at_pos(pos);
            (a.role == 0 ? l.start : l.end) = v.m_Points.at_pos(ppos).number;
        }
    }
    int bottom = h.top;
    // Point, point, move at 3 to 5 becomes move, point, point, with the move at bottom = 3.
    h.codes[bottom] = kOpMove;
    for (int k = 1; k <= nested; ++k)
        h.codes[bottom + k] = kOpPoint;
    h.top = bottom + 1;    // the frame lowers it to the group's bottom
}

// Brings back the records the merge deleted, restores the old numbers, and then undoes the move or
// split that led to the merge, so one undo call covers the whole edit.
void JournalFrame::UndoMerge()
{
    ViewModel& v = *m_JournalView;
    EditHistory& h = m_History;
    MergePayload* e = PopEntry(h.merges);
    if (!e)
        return;
    // Steps below the merge code so that the nested undos see its deletes.
    h.top -= 1;
    std::vector<int> undone;
    // The reverse of the order in RedoMerge, because the deletes are met from the top of the
    // journal down.
    const std::pair<int, int> deletes[] = {{kOpDeleteSurfaces, e->surfaces_deleted},
                                           {kOpDeleteLines, e->lines_deleted},
                                           {kOpDeletePoints, e->points_deleted}};
    for (auto [code, count] : deletes) {
        if (count != 0 && h.top > 0 && h.codes[h.top - 1] == code && NestedUndo())
            undone.insert(undone.begin(), code);
    }
    int bottom = h.top;
    h.codes[bottom] = kOpMerge;
    // Delete points, delete lines, merge at 4 to 6 becomes merge, delete points, delete lines.
    std::copy(undone.begin(), undone.end(), h.codes.begin() + bottom + 1);
    // Must follow the nested undos: the recorded positions are right only once the deleted lines
    // and surfaces are back in place.
    SwapMergeNumbers(*e);
    // RedoMove and RedoSplit redo a following merge in the same way, so both directions step over
    // the pair together. The merge's codes are already in place above top and are not touched by
    // this call.
    if (h.top > 0 && (h.codes[h.top - 1] == kOpMove || h.codes[h.top - 1] == kOpSplit))
        NestedUndo();
    // Makes up for the step down that the frame takes after this handler returns.
    h.top += 1;
    (void)v;
}

// Exchanges the numbers in the payload with those in the records, so one routine serves undo and
// redo. With 7 recorded and 4 in the line, the line gets 7 and the payload keeps 4 for the next
// call.
void JournalFrame::SwapMergeNumbers(MergePayload& e)
{
    ViewModel& v = *m_JournalView;
    for (MergedLine& m : e.lines) {
        int pos = PositionOf(m.block, m.index);
        if (pos < 0 || pos >= v.m_Lines.size())
            continue;
        LineRecord& l = v.m_Lines.at_pos(pos);
        // A recorded zero marks a field the merge did not change, and SwapIfSet leaves it alone.
        SwapIfSet(m.start, l.start);
        SwapIfSet(m.end, l.end);
    }
    for (MergedSurface& m : e.surfaces) {
        int pos = PositionOf(m.block, m.index);
        if (pos < 0 || pos >= v.m_Surfaces.size())
            continue;
        SurfaceRecord& s = v.m_Surfaces.at_pos(pos);
        // The boundary count is taken from the surface itself, so the surface must have its full
        // boundary back when the swap runs.
        for (int k = 0; k < s.boundary_count && k < kSurfaceMaxLines; ++k) {
            SwapIfSet(m.vertices[k], s.vertices[k]);
            SwapIfSet(m.lines[k], s.lines[k]);
        }
    }
}
