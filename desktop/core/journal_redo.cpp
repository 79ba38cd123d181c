// Redo of one journal entry (the code at top), from what undo left: the
// payload entry just above the stack's count and the records in the slots
// past the store ends.
#include <algorithm>
#include <vector>

#include "journal_frame.hpp"
#include "journal_steps.hpp"

namespace {

// Takes the recorded records out again, in reverse recorded order; the
// number removed.
template <class Rec>
int Redelete(RecordStore<Rec>& store, PayloadList<DeletedRecord<Rec>>& items)
{
    // The reverse walk mirrors Reinsert on the undo side: an index holds for the store as it stood
    // when that record went in, so the last one in must be the first one out. With 4 and 7
    // recorded, taking out 4 first would leave the other record at 6.
    int removed = 0;
    for (int k = items.count - 1; k >= 0; --k) {
        DeletedRecord<Rec>& item = items.items[k];
        // Failed removals are left out, since the caller takes the result off ModelCounts.
        removed += RemoveRecordAt(store, PositionOf(item.block, item.index), item.record) ? 1 : 0;
    }
    return removed;
}

// The entry at count is the next one to redo. Handing it out and raising count lets PopEntry
// return the same entry at the next undo: count 2 gives entries[2] and becomes 3. The result is
// nullptr when no entry is left, and the callers then leave the stores alone.
template <class T>
T* NextEntry(HistoryStack<T>& stack)
{
    if (stack.count >= static_cast<int>(stack.entries.size()))
        return nullptr;
    return &stack.entries[stack.count++];
}

}  // namespace

// OnEditRedo calls this while top still points at the code and raises top by one afterwards. The
// handlers of compound groups therefore leave top one short of the group's end. The result tells
// the frame whether to recompute the extents.
bool JournalFrame::RedoEntry(int code)
{
    ViewModel& v = *m_JournalView;
    EditHistory& h = m_History;
    // EditState is set just on the step from empty to non-empty, so the old count has to be tested
    // before it changes.
    auto forward = [&](int kind, int by) {
        bool was_empty = ModelCounts[kind] == 0;
        ModelCounts[kind] += by;
        if (was_empty && ModelCounts[kind] > 0)
            EditState[kind] = 1;
    };
    switch (code) {
    case kOpLoad:
        RedoLoad();
        return false;
    case kOpPoint:
        // An appended record needs no payload: undo left it in the slot past the end, and raising
        // the end by one brings it back with its contents.
        MoveStoreEnd(v.m_Points, 1);
        forward(kKindPoints, 1);
        return true;
    case kOpLine:
        MoveStoreEnd(v.m_Lines, 1);
        forward(kKindLines, 1);
        return false;
    case kOpArc:
        MoveStoreEnd(v.m_Lines, 1);
        // An arc is stored as a line, so it counts here as well as in the line total.
        ++ModelCounts[3];
        forward(kKindLines, 1);
        return true;
    case kOpSurface:
        MoveStoreEnd(v.m_Surfaces, 1);
        forward(kKindSurfaces, 1);
        return false;
    case kOpMove:
        RedoMove();
        return true;
    case kOpDeletePoints:
        if (auto* e = NextEntry(h.deleted_points)) {
            ModelCounts[0] -= Redelete(v.m_Points, e->items);
            if (ModelCounts[0] <= 0)
                EditState[kKindPoints] = 0;
        }
        return true;
    case kOpDeleteLines:
        if (auto* e = NextEntry(h.deleted_lines)) {
            // Written out instead of calling Redelete because arcs among the removed lines must
            // also come off ModelCounts[3].
            for (int k = e->items.count - 1; k >= 0; --k) {
                auto& item = e->items.items[k];
                if (RemoveRecordAt(v.m_Lines, PositionOf(item.block, item.index), item.record)) {
                    --ModelCounts[1];
                    ModelCounts[3] -= item.record.kind == kLineArc ? 1 : 0;
                }
            }
            if (ModelCounts[1] <= 0)
                EditState[kKindLines] = 0;
        }
        return true;
    case kOpDeleteSurfaces:
        if (auto* e = NextEntry(h.deleted_surfaces)) {
            ModelCounts[2] -= Redelete(v.m_Surfaces, e->items);
            if (ModelCounts[2] <= 0)
                EditState[kKindSurfaces] = 0;
        }
        return false;
    case kOpDeleteMesh:
        MeshShown(false);
        return false;
    case kOpDensity:
        // The swap is its own inverse, so undo makes the same call and differs only in how it
        // steps the stack.
        if (auto* e = NextEntry(h.densities))
            SwapValues(v.m_Surfaces, *e, &SurfaceRecord::density);
        return false;
    case kOpArcDivision:
        if (auto* e = NextEntry(h.divisions))
            SwapValues(v.m_Lines, *e, &LineRecord::division);
        return false;
    case kOpSurfaceOrder:
        if (auto* e = NextEntry(h.orders)) {
            // The surfaces are copied out first, because a target position may hold a record still
            // to be read. Item k names the surface that belongs at position k: with numbers 3, 1,
            // 2, surface 3 goes to position 0 as number 1 and surface 1 to position 1 as number 2.
            std::vector<SurfaceRecord> found;
            for (int k = 0; k < e->items.count; ++k) {
                int b = -1, i = -1;
                // A number that is not found ends the search, which keeps found[k] matched to item
                // k.
                if (!v.SurfaceNumberSearch(DecimalTextValue(e->items.items[k].number), b, i))
                    break;
                found.push_back(v.m_Surfaces.at(b, i));
            }
            for (int k = 0; k < static_cast<int>(found.size()) && k < v.m_Surfaces.size(); ++k) {
                SurfaceRecord& s = v.m_Surfaces.at_pos(k);
                CopySurfaceShape(s, found[k]);
                s.number = k + 1;
            }
        }
        return false;
    case kOpSplit:
        RedoSplit();
        return true;
    case kOpCopyPoints:
    case kOpCopyLines:
    case kOpCopySurfaces:
    case kOpAutoSurfaces: {
        HistoryStack<AppendCountPayload>& stack = code == kOpCopyPoints  ? h.copy_points
                                                  : code == kOpCopyLines ? h.copy_lines
                                                  : code == kOpCopySurfaces ? h.copy_surfaces
                                                                            : h.auto_surfaces;
        // The payload holds counts alone; the records are still in the slots past the store ends.
        AppendCountPayload* e = NextEntry(stack);
        if (!e)
            return code != kOpAutoSurfaces;
        if (code != kOpAutoSurfaces) {
            MoveStoreEnd(v.m_Points, e->points);
            MoveStoreEnd(v.m_Lines, e->lines);
            ModelCounts[0] += e->points;
            ModelCounts[1] += e->lines;
            ModelCounts[3] += e->arcs;
        }
        if (code == kOpCopySurfaces || code == kOpAutoSurfaces) {
            MoveStoreEnd(v.m_Surfaces, e->surfaces);
            ModelCounts[2] += e->surfaces;
            if (code == kOpAutoSurfaces && ModelCounts[2] > 0)
                EditState[kKindSurfaces] = 1;
        }
        return code != kOpAutoSurfaces;
    }
    case kOpMerge:
        RedoMerge();
        return true;
    default:
        return false;
    }
}

void JournalFrame::RedoMove()
{
    ViewModel& v = *m_JournalView;
    EditHistory& h = m_History;
    if (h.moves.count >= static_cast<int>(h.moves.entries.size()))
        return;
    MovePayload& e = h.moves.entries[h.moves.count];
    // UndoMove takes the opposite sign: angle 30 with direction -1 is redone as -30 and undone as
    // 30.
    double turn = e.direction < 0 ? -e.angle : e.angle;
    int t = h.top;
    // Undo left the move code at t with its point codes above it, so top steps over the move for
    // the nested redos to find them.
    h.top = t + 1;
    int nested = 0;
    for (MovedArc& a : e.arcs) {
        int pos = PositionOf(a.block, a.index);
        bool valid = pos >= 0 && pos < v.m_Lines.size();
        if (a.role == 2) {
            if (!valid)
                continue;
            LineRecord& l = v.m_Lines.at_pos(pos);
            if (e.mode == 2) {
                l.centre_x += e.first;
                l.centre_y += e.second;
            } else if (e.mode == 3) {
                TurnAbout(l.centre_x, l.centre_y, e.first, e.second, turn);
                l.start_angle += turn;
                l.end_angle += turn;
            }
            continue;
        }
        // A role other than 2 names an arc end that was given a point of its own. The nested redo
        // appends that point again, so the last point in the store supplies the number for the
        // start (role 0) or the end.
        if (h.top < h.redo_limit && h.codes[h.top] == kOpPoint && NestedRedo()) {
            ++nested;
            if (valid && v.m_Points.size() > 0)
                (a.role == 0 ? v.m_Lines.at_pos(pos).start : v.m_Lines.at_pos(pos).end) =
                    v.m_Points.at_pos(v.m_Points.size() - 1).number;
        }
    }
    // Puts the move back above its points, as undo expects it. With t = 5 and two points, move,
    // point, point at 5 to 7 becomes point, point, move.
    for (int k = 0; k < nested; ++k)
        h.codes[t + k] = kOpPoint;
    h.codes[t + nested] = kOpMove;
    // Runs after the nested redos so that a position among the points just brought back lies
    // inside the store and is moved too.
    for (MovedPoint& m : e.moved) {
        int pos = PositionOf(m.block, m.index);
        if (pos < 0 || pos >= v.m_Points.size())
            continue;
        PointRecord& p = v.m_Points.at_pos(pos);
        if (e.mode == 1) {
            // In mode 1 the payload holds the other position of one point, and the swap leaves the
            // old one there for the next undo. Without the break a second point would receive the
            // first one's old coordinates.
            std::swap(p.x, e.first);
            std::swap(p.y, e.second);
            break;
        }
        if (e.mode == 2) {
            p.x += e.first;
            p.y += e.second;
        } else if (e.mode == 3) {
            TurnAbout(p.x, p.y, e.first, e.second, turn);
        }
    }
    ++h.moves.count;
    // A point edit is redone with its merge.
    h.top = t + nested + 1;
    if (h.top < h.redo_limit && h.codes[h.top] == kOpMerge)
        NestedRedo();
    h.top -= 1;
}

void JournalFrame::RedoMerge()
{
    EditHistory& h = m_History;
    if (h.merges.count >= static_cast<int>(h.merges.entries.size()))
        return;
    MergePayload& e = h.merges.entries[h.merges.count++];
    // The numbers go in before the deletes, because the recorded positions refer to stores that
    // still hold the merged records. UndoMerge keeps the opposite order.
    SwapMergeNumbers(e);
    int s = h.top;
    h.top = s + 1;
    std::vector<int> redone;
    const std::pair<int, int> deletes[] = {{kOpDeletePoints, e.points_deleted},
                                           {kOpDeleteLines, e.lines_deleted},
                                           {kOpDeleteSurfaces, e.surfaces_deleted}};
    for (auto [code, count] : deletes) {
        // The count test keeps out a delete that the merge did not make but that happens to come
        // next in the journal.
        if (count != 0 && h.top < h.redo_limit && h.codes[h.top] == code && NestedRedo())
            redone.push_back(code);
    }
    // Merge, delete points, delete lines at 4 to 6 becomes delete points, delete lines, merge; top
    // is left at 6 and the frame raises it to 7.
    std::copy(redone.begin(), redone.end(), h.codes.begin() + s);
    h.codes[s + redone.size()] = kOpMerge;
    h.top = s + static_cast<int>(redone.size());
}
