// Undo and redo of a line split (code 15): the split lines' ends, the
// pieces in the surface boundaries, and the nested entries of its pieces
// and created points.
#include <algorithm>
#include <vector>

#include "journal_frame.hpp"
#include "journal_steps.hpp"

// Lines and vertices have separate starts because a boundary running against the split line holds
// the new vertices one place after the new lines. A run that does not fit inside the boundary
// changes nothing. Removing 2 lines at 1 from 1, 8, 9, 2, 3 leaves 1, 2, 3 and two zeros.
void RemoveBoundaryRun(SurfaceRecord& s, int line_from, int vertex_from, int n)
{
    int count = s.boundary_count;
    if (n <= 0 || line_from < 0 || vertex_from < 0 || line_from + n > count ||
        vertex_from + n > count)
        return;
    std::copy(s.lines + line_from + n, s.lines + count, s.lines + line_from);
    std::copy(s.arc_flags + line_from + n, s.arc_flags + count, s.arc_flags + line_from);
    std::copy(s.vertices + vertex_from + n, s.vertices + count, s.vertices + vertex_from);
    for (int k = count - n; k < count; ++k) {
        s.lines[k] = s.vertices[k] = 0;
        s.arc_flags[k] = 0;
    }
    s.boundary_count = count - n;
}

// Undoes RemoveBoundaryRun for the same positions and n. A start equal to the count appends, and a
// run that would pass kSurfaceMaxLines leaves the surface unchanged.
void InsertBoundaryRun(SurfaceRecord& s, int line_at, const int* lines, int vertex_at,
                       const int* vertices, int n, std::int16_t flag)
{
    int count = s.boundary_count;
    if (n <= 0 || count + n > kSurfaceMaxLines || line_at < 0 || line_at > count ||
        vertex_at < 0 || vertex_at > count)
        return;
    // The tail moves up over itself, so it is copied from the back; a forward copy could overwrite
    // entries not yet moved.
    std::copy_backward(s.lines + line_at, s.lines + count, s.lines + count + n);
    std::copy_backward(s.arc_flags + line_at, s.arc_flags + count, s.arc_flags + count + n);
    std::copy_backward(s.vertices + vertex_at, s.vertices + count, s.vertices + count + n);
    for (int k = 0; k < n; ++k) {
        s.lines[line_at + k] = lines[k];
        s.arc_flags[line_at + k] = flag;
        s.vertices[vertex_at + k] = vertices[k];
    }
    s.boundary_count = count + n;
}

namespace {

struct SplitLine {
    int pos;          // the split line
    int last_piece;   // position of its last piece
    // -1 when this line was not split, 1 for two pieces, any other value for one.
    int state;
    int first_slot;   // index of its first surface slot
};

// State -1 also gives 1 here, so callers test for it first.
int PieceCount(int state) { return state == 1 ? 2 : 1; }

SplitLine LineA(const SplitPayload& e)
{
    return {PositionOf(e.a_block, e.a_index), PositionOf(e.last_a_block, e.last_a_index),
            e.state_a, 0};
}
// Line B owns surface slots 2 and 3, line A slots 0 and 1.
SplitLine LineB(const SplitPayload& e)
{
    return {PositionOf(e.b_block, e.b_index), PositionOf(e.last_b_block, e.last_b_index),
            e.state_b, 2};
}

// The limit is passed in, not taken from the store, so that pieces already undone can still be
// read past its end.
bool InLines(const ViewModel& v, int pos, int limit)
{
    return pos >= 0 && pos < limit && SlotExists(v.m_Lines, pos);
}

// Takes the pieces of one split line back out of the line and its surfaces.
void Unsplit(ViewModel& v, SplitPayload& e, const SplitLine& s)
{
    if (s.state == -1)
        return;
    int n = PieceCount(s.state);
    int end = std::max(v.m_Lines.size(), s.last_piece + 1);
    if (!InLines(v, s.pos, end) || !InLines(v, s.last_piece, end))
        return;
    LineRecord& line = v.m_Lines.at_pos(s.pos);
    const LineRecord& last = v.m_Lines.at_pos(s.last_piece);
    // The last piece reaches the original end point, so its end, and for an arc its end angle,
    // makes the line whole again.
    line.end = last.end;
    if (line.kind == kLineArc)
        line.end_angle = last.end_angle;
    // The slots run in the reverse order of Resplit: when both name one surface, the later
    // insertion has to come out before the earlier position holds again.
    for (int k = s.first_slot + 1; k >= s.first_slot; --k) {
        const SplitSlot& slot = e.surface_slots[k];
        int spos = PositionOf(slot.surface_block, slot.surface_index);
        if (slot.surface_block < 0 || spos >= v.m_Surfaces.size())
            continue;
        SurfaceRecord& surface = v.m_Surfaces.at_pos(spos);
        // In a reversed boundary the pieces sit at the slot's position, ahead of the line itself;
        // otherwise they follow it. The vertices start one place after the position in both cases.
        if (slot.reversed == 1)
            RemoveBoundaryRun(surface, slot.position, slot.position + 1, n);
        else
            RemoveBoundaryRun(surface, slot.position + 1, slot.position + 1, n);
    }
}

// Puts the pieces of one split line back into the line and its surfaces.
void Resplit(ViewModel& v, SplitPayload& e, const SplitLine& s)
{
    if (s.state == -1)
        return;
    int n = PieceCount(s.state);
    // The pieces lie side by side in the store and the payload names the last, so the first is
    // found by counting back.
    int first_piece = s.last_piece - (n - 1);
    // At redo the pieces are still past the end: with 10 lines and the last piece at 11, the limit
    // becomes 12.
    int end = std::max(v.m_Lines.size(), s.last_piece + 1);
    if (!InLines(v, s.pos, end) || !InLines(v, first_piece, end) ||
        !InLines(v, s.last_piece, end))
        return;
    LineRecord& line = v.m_Lines.at_pos(s.pos);
    const LineRecord& first = v.m_Lines.at_pos(first_piece);
    line.end = first.start;
    if (line.kind == kLineArc)
        line.end_angle = first.start_angle;
    int numbers[2], starts[2];
    for (int k = 0; k < n; ++k) {
        numbers[k] = v.m_Lines.at_pos(first_piece + k).number;
        starts[k] = v.m_Lines.at_pos(first_piece + k).start;
    }
    std::int16_t flag = line.kind == kLineArc ? 1 : 0;
    for (int k = s.first_slot; k <= s.first_slot + 1; ++k) {
        const SplitSlot& slot = e.surface_slots[k];
        int spos = PositionOf(slot.surface_block, slot.surface_index);
        if (slot.surface_block < 0 || spos >= v.m_Surfaces.size())
            continue;
        SurfaceRecord& surface = v.m_Surfaces.at_pos(spos);
        if (slot.reversed == 1) {
            // Walking from the end: the pieces come first, last piece first.
            int rn[2] = {numbers[n - 1], numbers[0]};
            int rs[2] = {starts[n - 1], starts[0]};
            InsertBoundaryRun(surface, slot.position, rn, slot.position + 1, rs, n, flag);
        } else {
            InsertBoundaryRun(surface, slot.position + 1, numbers, slot.position + 1, starts, n,
                              flag);
        }
    }
}

// Stops the nested loops at another kind of operation when the journal holds less of the group
// than the payload counts.
bool PieceOrPoint(int code) { return code == kOpPoint || code == kOpLine || code == kOpArc; }

}  // namespace

void JournalFrame::UndoSplit()
{
    ViewModel& v = *m_JournalView;
    EditHistory& h = m_History;
    if (h.splits.count <= 0)
        return;
    SplitPayload& e = h.splits.entries[--h.splits.count];
    // B comes out before A, the reverse of RedoSplit, which matters when both lines bound the same
    // surface.
    Unsplit(v, e, LineB(e));
    Unsplit(v, e, LineA(e));
    // A piece has one line or arc code and a created point one point code. States 1 and 0 with one
    // point give 2 + 1 + 1 = 4.
    int nested = (e.state_a == -1 ? 0 : PieceCount(e.state_a)) +
                 (e.state_b == -1 ? 0 : PieceCount(e.state_b)) + e.points_created;
    h.top -= 1;
    std::vector<int> undone;
    for (int k = 0; k < nested; ++k) {
        if (h.top <= 0 || !PieceOrPoint(h.codes[h.top - 1]))
            break;
        int code = h.codes[h.top - 1];
        if (!NestedUndo())
            break;
        // The codes are undone from the top down; inserting at the front keeps them in recorded
        // order.
        undone.insert(undone.begin(), code);
    }
    int bottom = h.top;
    // The split goes below its nested codes so that redo meets it first. Point, line, line, split
    // at 3 to 6 becomes split, point, line, line, and the frame then lowers top to 3.
    h.codes[bottom] = kOpSplit;
    std::copy(undone.begin(), undone.end(), h.codes.begin() + bottom + 1);
    h.top += 1;
}

void JournalFrame::RedoSplit()
{
    ViewModel& v = *m_JournalView;
    EditHistory& h = m_History;
    if (h.splits.count >= static_cast<int>(h.splits.entries.size()))
        return;
    SplitPayload& e = h.splits.entries[h.splits.count];
    // Runs before the nested redos and reads the pieces from the slots where undo left them.
    Resplit(v, e, LineA(e));
    Resplit(v, e, LineB(e));
    int nested = (e.state_a == -1 ? 0 : PieceCount(e.state_a)) +
                 (e.state_b == -1 ? 0 : PieceCount(e.state_b)) + e.points_created;
    int t = h.top;
    h.top = t + 1;
    std::vector<int> redone;
    for (int k = 0; k < nested; ++k) {
        if (h.top >= h.redo_limit || !PieceOrPoint(h.codes[h.top]))
            break;
        int code = h.codes[h.top];
        if (!NestedRedo())
            break;
        redone.push_back(code);
    }
    // The codes redone slide down one slot and the split returns to the top of its group, where
    // the next undo looks for it.
    std::copy(redone.begin(), redone.end(), h.codes.begin() + t);
    h.codes[t + redone.size()] = kOpSplit;
    // top must be past the group and the payload consumed before the next code is tested, so that
    // a merge made with this split is redone in the same step.
    h.top = t + static_cast<int>(redone.size()) + 1;
    ++h.splits.count;
    if (h.top < h.redo_limit && h.codes[h.top] == kOpMerge)
        NestedRedo();
    h.top -= 1;    // the frame raises it past the group
}
