// Point, line and surface repair: points set, moved or turned with the arc
// lines attached to them kept whole, the edit taken back when a surface
// boundary would break and merged otherwise; and the surface order.
#include "repair_edit.hpp"

#include <algorithm>
#include <cstdio>
#include <new>

#include "dialog_lists.hpp"
#include "journal_frame.hpp"
#include "journal_steps.hpp"

namespace {

constexpr int kErrRepairSurfaceLinkEdit = 35;
constexpr int kErrRepairSurfaceEdit = 36;
constexpr int kErrRepairLineEdit = 39;
constexpr int kErrRepairPointEdit = 41;

// Room for n items, so that filling the list later cannot fail.
template <class Item>
bool ReserveItems(PayloadList<Item>& list, std::size_t n, const AllocFault& fault)
{
    int capacity = list.capacity;
    // Capacity counts tens of items: from an empty list, 23 items give capacity 3, which is 30
    // slots. A list that is already large enough is left alone.
    while (static_cast<std::size_t>(capacity) * 10 < n)
        ++capacity;
    if (capacity == list.capacity)
        return true;
    if (fault && fault())
        return false;
    try {
        list.items.resize(static_cast<std::size_t>(capacity) * 10);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Raised only after the resize has succeeded, so a failure leaves the recorded capacity
    // unchanged.
    list.capacity = capacity;
    return true;
}

std::int16_t Short(int v) { return static_cast<std::int16_t>(v); }

// Arc lines with one moving end are detached to a new point at that end's
// old place, so they stay where they are; those with both ends moving are
// carried along by `both`. A failed append takes back every detach.
template <class Both>
int ArcStep(ViewModel& v, ViewModel::RepairArcStep& step, Both both)
{
    // The test goes by point number. Once an end has been detached it carries a new number and no
    // longer counts as moving.
    auto moving = [&](int number) { return Listed(step.moving, number); };
    int size_before = v.m_Points.size();
    struct Detach {
        int line_pos, role, old_number, old_pos;
    };
    std::vector<Detach> detached;
    for (int pos : step.arcs) {
        LineRecord& l = v.m_Lines.at_pos(pos);
        bool s = moving(l.start), e = moving(l.end);
        // Arcs with both ends moving wait for the second loop, which runs only when every append
        // has succeeded, so a failed step never has to move a centre back.
        if (s && e)
            continue;
        // An arc is in the list because at least one end moves, so if the start does not move, the
        // end does.
        int old = s ? l.start : l.end;
        int pb = -1, pi = -1;
        if (!v.PointNumberSearch(old, pb, pi))
            continue;
        double x = v.m_Points.at(pb, pi).x, y = v.m_Points.at(pb, pi).y;
        int n = v.PointDataSet(x, y, 0, -1);
        // PointDataSet also returns 0 when the point was stored but the pick list could not grow.
        // The store end therefore goes back to the size taken at the start, which covers that last
        // point too.
        if (n == 0) {
            for (const Detach& d : detached) {
                LineRecord& back = v.m_Lines.at_pos(d.line_pos);
                (d.role == 0 ? back.start : back.end) = d.old_number;
            }
            SetStoreEnd(v.m_Points, size_before);
            v.SetModelRange();
            v.m_LabelScale = -1;
            return 0;
        }
        (s ? l.start : l.end) = n;
        // Role 0 is the start and 1 the end. The position kept is that of the moving point the arc
        // was attached to, not that of the new point.
        detached.push_back({pos, s ? 0 : 1, old, PositionOf(pb, pi)});
    }

    auto detach_of = [&](int pos) {
        return std::find_if(detached.begin(), detached.end(),
                            [pos](const Detach& d) { return d.line_pos == pos; });
    };
    for (int pos : step.arcs) {
        LineRecord& l = v.m_Lines.at_pos(pos);
        // Role 2 marks an arc carried along whole and needs no point. As an example, the arc at
        // position 2005, detached at its end from the point at position 12, is recorded as block
        // 2, index 5, role 1, point block 0, point index 12.
        MovedArc change{Short(pos / kStoreBlockSize), Short(pos % kStoreBlockSize), 2, 0, 0};
        auto d = detach_of(pos);
        if (d != detached.end()) {
            change.role = Short(d->role);
            change.point_block = Short(d->old_pos / kStoreBlockSize);
            change.point_index = Short(d->old_pos % kStoreBlockSize);
        } else if (moving(l.start) && moving(l.end)) {
            both(l);
        } else {
            continue;    // its point vanished: nothing recorded
        }
        step.changes.push_back(change);
    }
    step.points_added = static_cast<int>(detached.size());
    // Each added point gets its own journal entry. These are pushed before the caller pushes the
    // move, so the journal holds the points first and then the move that relies on them.
    for (int k = 0; k < step.points_added; ++k) {
        if (v.m_Frame)
            ++v.m_Frame->ModelCounts[0];
        if (v.m_Journal)
            v.m_Journal->HistoryPush(kOpPoint);
    }
    return 1;
}

std::string NumberText(int n) { return std::to_string(n); }

// The distinct points of the records, in order of first appearance.
template <class Points>
std::vector<std::string> PointTexts(const std::vector<std::string>& list, int count,
                                    Points points)
{
    std::vector<int> seen;
    std::vector<std::string> texts;
    int n = std::min(count, static_cast<int>(list.size()));
    for (int k = 0; k < n; ++k) {
        for (int p : points(DecimalTextValue(list[k]))) {
            if (std::find(seen.begin(), seen.end(), p) != seen.end())
                continue;
            seen.push_back(p);
            texts.push_back(NumberText(p));
        }
    }
    return texts;
}

}  // namespace

// In mode 2 the centre shifts with the points, while radius and angles stay. In mode 1 a single
// point moves, so both ends can be moving only when they are the same point, and the centre is
// then left where it is.
int ViewModel::RepairPointArcMove(RepairArcStep& step)
{
    return ArcStep(*this, step, [&](LineRecord& l) {
        if (step.mode == 2) {
            l.centre_x += step.a;
            l.centre_y += step.b;
        }
    });
}

// The centre turns about (a, b) and both angles grow by the same turn, so the sweep between them
// and the radius are unchanged.
int ViewModel::RepairPointArcRotate(RepairArcStep& step)
{
    // Only the sign of c matters: c = -1 with d = 30 turns by -30, and c = 0 counts as positive.
    // RepairPointEdit derives its turn by the same rule; the two must agree, or arc centres and
    // points would part.
    double turn = step.c < 0 ? -step.d : step.d;
    return ArcStep(*this, step, [&](LineRecord& l) {
        TurnAbout(l.centre_x, l.centre_y, step.a, step.b, turn);
        l.start_angle += turn;
        l.end_angle += turn;
    });
}

// Mode 1 sets one point to (a, b), mode 2 shifts points by (a, b), and mode 3 turns them about (a,
// b) by d in the direction of c. Everything that can run out of room is prepared first, then arcs
// are handled, then points, and the result is checked. Returns 1 when done, 0 when a surface
// boundary would break, and -1 on failure.
int ViewModel::RepairPointEdit(const std::vector<std::string>& list, int count, double a,
                               double b, double c, double d, int mode)
{
    // The edit takes itself back through the journal.
    if (mode < 1 || mode > 3 || !m_Journal)
        return -1;
    RepairArcStep step;
    std::vector<int> positions;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        std::vector<int> listed = SortedListNumbers(list, count);
        // Walking the store instead of the list drops numbers that do not exist and takes a number
        // listed twice only once. Otherwise a shift would be applied to that point twice.
        for (int pos = 0; pos < m_Points.size(); ++pos) {
            if (!Listed(listed, m_Points.at_pos(pos).number))
                continue;
            positions.push_back(pos);
            step.moving.push_back(m_Points.at_pos(pos).number);
            if (mode == 1)
                break;    // one point is set
        }
        std::sort(step.moving.begin(), step.moving.end());
        // Straight lines need no step of their own: they hold only point numbers and follow their
        // points. An arc also stores centre, radius and angles, which would no longer match.
        for (int pos = 0; pos < m_Lines.size(); ++pos) {
            const LineRecord& l = m_Lines.at_pos(pos);
            if (l.kind == kLineArc && (Listed(step.moving, l.start) || Listed(step.moving, l.end)))
                step.arcs.push_back(pos);
        }
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrRepairPointEdit);
        return -1;
    }

    EditHistory& h = m_Journal->m_History;
    MovePayload* opened = m_Journal->OpenEntry(kOpMove, h.moves);
    if (!opened)
        return -1;
    // Room is made before any geometry changes, so the appends below need no failure path. The
    // number of arcs is an upper limit, as each arc records at most one change.
    if (!ReserveItems(opened->moved, positions.size(), h.m_AllocFault) ||
        !ReserveItems(opened->arcs, step.arcs.size(), h.m_AllocFault)) {
        ShowGLError(kErrRepairPointEdit);
        return -1;
    }

    step.a = a;
    step.b = b;
    step.c = c;
    step.d = d;
    step.mode = mode;
    int arcs_done = mode == 3 ? RepairPointArcRotate(step) : RepairPointArcMove(step);
    // No listed point has moved yet, and ArcStep has already put detached ends back.
    if (!arcs_done)
        return -1;

    // The point entries just recorded may have shifted the journal.
    MovePayload& e = h.moves.entries[h.moves.count];
    e.mode = mode;
    e.first = a;
    e.second = b;
    e.direction = mode == 3 ? c : 0;
    e.angle = mode == 3 ? d : 0;
    double turn = c < 0 ? -d : d;
    for (int pos : positions) {
        PointRecord& p = m_Points.at_pos(pos);
        // Setting overwrites the old place, which cannot be worked out from the new one, so the
        // entry keeps the old coordinates. For a shift or a turn it keeps a and b, from which the
        // change can be reversed.
        if (mode == 1) {
            e.first = p.x;
            e.second = p.y;
            p.x = a;
            p.y = b;
        } else if (mode == 2) {
            p.x += a;
            p.y += b;
        } else {
            TurnAbout(p.x, p.y, a, b, turn);
        }
        e.moved.append({Short(pos / kStoreBlockSize), Short(pos % kStoreBlockSize)}, {});
    }
    for (const MovedArc& change : step.changes)
        e.arcs.append(change, {});
    SetModelRange();
    m_LabelScale = -1;
    // The entry must be filled and pushed before the check, because the edit is taken back through
    // the journal.
    m_Journal->HistoryPush(kOpMove);

    int check = SurfaceBoundaryCheckAll(kErrRepairPointEdit);
    // A broken boundary and a check that could not run both take the edit back; only the return
    // value differs, 0 against -1.
    if (check != 0) {
        m_Journal->OnEditUndo();
        h.redo_limit = h.top;
        return check == -1 ? -1 : 0;
    }
    if (!MargeAll())
        return -1;
    m_Journal->HistoryPush(kOpMerge);
    return 1;
}

// Loads the lines of one surface at a time into the surface creation list and runs ConnectionCheck
// on it. Stops at the first result other than 0 and returns it; -1 also means that the list could
// not grow.
int ViewModel::SurfaceBoundaryCheckAll(int error)
{
    PickList& list = m_SurfaceCreateList;
    int result = 0;
    for (int pos = 0; pos < m_Surfaces.size() && result == 0; ++pos) {
        const SurfaceRecord& s = m_Surfaces.at_pos(pos);
        int n = std::clamp(s.boundary_count, 0, kSurfaceMaxLines);
        if (!GrowPickList(list, n)) {
            ShowGLError(error);
            result = -1;
            break;
        }
        list.count = 0;
        bool complete = true;
        for (int k = 0; k < n && complete; ++k) {
            int b = -1, i = -1;
            complete = LineNumberSearch(s.lines[k], b, i);
            // A failed search still appends its -1 pair, but the loop then ends and the check is
            // skipped for that surface.
            list.entries[list.count++] = {b, i};
        }
        // A boundary naming a missing line cannot be judged here.
        if (complete)
            result = ConnectionCheck();
    }
    // The creation list serves as scratch space here, so whatever was picked in it before the
    // check is gone afterwards.
    PickListEmpty(list);
    return result;
}

namespace {

// Line and surface repairs: the distinct points of the listed records
// moved (mode 1) or turned (mode 2) as one point repair.
template <class Points>
int RepairThroughPoints(ViewModel& v, const std::vector<std::string>& list, int count, double a,
                        double b, double c, double d, int mode, int error, Points points_of)
{
    if (mode != 1 && mode != 2)
        return -1;
    std::vector<std::string> points;
    try {
        if (v.AllocFails())
            throw std::bad_alloc();
        points = PointTexts(list, count, points_of);
    } catch (const std::bad_alloc&) {
        v.ShowGLError(error);
        return -1;
    }
    // Modes are one higher in RepairPointEdit, where 1 sets a single point: a move, 1 here,
    // becomes 2, and a turn, 2 here, becomes 3.
    return v.RepairPointEdit(points, static_cast<int>(points.size()), a, b, c, d, mode + 1);
}

}  // namespace

// Both ends of a listed line go into the point list, so a listed arc has both ends moving and is
// carried whole, while an unlisted arc touching it at one end is detached.
int ViewModel::RepairLineEdit(const std::vector<std::string>& list, int count, double a,
                              double b, double c, double d, int mode)
{
    return RepairThroughPoints(*this, list, count, a, b, c, d, mode, kErrRepairLineEdit,
                               [this](int number) {
                                   int bl = -1, i = -1;
                                   if (!LineNumberSearch(number, bl, i))
                                       return std::vector<int>{};
                                   const LineRecord& l = m_Lines.at(bl, i);
                                   return std::vector<int>{l.start, l.end};
                               });
}

// Takes the vertices stored in the surface record and does not go through its boundary lines.
int ViewModel::RepairSurfaceEdit(const std::vector<std::string>& list, int count, double a,
                                 double b, double c, double d, int mode)
{
    return RepairThroughPoints(*this, list, count, a, b, c, d, mode, kErrRepairSurfaceEdit,
                               [this](int number) {
                                   int bl = -1, i = -1;
                                   if (!SurfaceNumberSearch(number, bl, i))
                                       return std::vector<int>{};
                                   const SurfaceRecord& s = m_Surfaces.at(bl, i);
                                   int n = std::clamp(s.boundary_count, 0, kSurfaceMaxLines);
                                   return std::vector<int>(s.vertices, s.vertices + n);
                               });
}

// The listed surfaces take the first places in list order; any surface
// the list leaves out follows in its store order, so that none is lost.
int ViewModel::RepairSurfaceLinkEdit(const std::vector<std::string>& list, int count)
{
    int n = m_Surfaces.size();
    std::vector<SurfaceRecord> copy;
    std::vector<int> order;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        copy.reserve(n);
        order.reserve(n);
        // Marks the surfaces already given a place, so a repeated number counts once. With
        // surfaces 1 to 4 and the list "3", "1", "3", the order becomes positions 2, 0, 1, 3.
        std::vector<char> placed(n, 0);
        // A full copy is needed because the store is rewritten from the front, and a record may be
        // overwritten before its own turn to be read.
        for (int pos = 0; pos < n; ++pos)
            copy.push_back(m_Surfaces.at_pos(pos));
        for (int k = 0; k < std::min(count, static_cast<int>(list.size())); ++k) {
            int b = -1, i = -1;
            if (!SurfaceNumberSearch(DecimalTextValue(list[k]), b, i))
                continue;
            int pos = PositionOf(b, i);
            if (!placed[pos]) {
                placed[pos] = 1;
                order.push_back(pos);
            }
        }
        for (int pos = 0; pos < n; ++pos) {
            if (!placed[pos])
                order.push_back(pos);
        }
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrRepairSurfaceLinkEdit);
        return 0;
    }

    SurfaceOrderPayload* e = nullptr;
    if (m_Journal) {
        EditHistory& h = m_Journal->m_History;
        // The entry and its room are obtained before the first surface is rewritten, so a failure
        // here returns with the order unchanged.
        e = m_Journal->OpenEntry(kOpSurfaceOrder, h.orders);
        if (!e)
            return 0;
        if (!ReserveItems(e->items, order.size(), h.m_AllocFault)) {
            ShowGLError(kErrRepairSurfaceLinkEdit);
            return 0;
        }
    }
    for (int k = 0; k < n; ++k) {
        const SurfaceRecord& from = copy[order[k]];
        SurfaceRecord& to = m_Surfaces.at_pos(k);
        CopySurfaceShape(to, from);
        // Surfaces are renumbered 1 to n by their new place. The journal item keeps the old number
        // and old position, listed in the new order.
        to.number = k + 1;
        if (e) {
            SurfaceOrderItem item{};
            std::snprintf(item.number, sizeof item.number, "%d", from.number);
            item.block = order[k] / kStoreBlockSize;
            item.index = order[k] % kStoreBlockSize;
            e->items.append(item, {});
        }
    }
    if (m_Journal)
        m_Journal->HistoryPush(kOpSurfaceOrder);
    return 1;
}

int ViewModel::RepairPointSet(int value, int mode)
{
    return PickStateSet(*this, m_PointPickList, m_PointRepairMode, value, mode, kPointLayerSlot);
}

int ViewModel::RepairLineSet(int value, int mode)
{
    return PickStateSet(*this, m_LinePickList, m_LineRepairMode, value, mode, kLineLayerSlot);
}

int ViewModel::RepairSurfaceSet(int value, int mode)
{
    return PickStateSet(*this, m_SurfacePickList, m_SurfaceRepairMode, value, mode,
                        kSurfaceLayerSlot);
}

// Shares the pick list and layer slot with RepairSurfaceSet but keeps its state in a separate mode
// field.
int ViewModel::RepairSurfaceLinkSet(int value, int mode)
{
    return PickStateSet(*this, m_SurfacePickList, m_SurfaceOrderMode, value, mode,
                        kSurfaceLayerSlot);
}

// The three "All" methods differ only in store, pick list, layer slot and the add method passed as
// callback; these must belong to the same kind of record.
void ViewModel::RepairPointAll()
{
    PickListAll(*this, m_Points, m_PointPickList, kPointLayerSlot,
                [this](int number, int at) { PointRepairListAdd(number, at); });
}

void ViewModel::RepairLineAll()
{
    PickListAll(*this, m_Lines, m_LinePickList, kLineLayerSlot,
                [this](int number, int at) { LineRepairListAdd(number, at); });
}

void ViewModel::RepairSurfaceAll()
{
    PickListAll(*this, m_Surfaces, m_SurfacePickList, kSurfaceLayerSlot,
                [this](int number, int at) { SurfaceRepairListAdd(number, at); });
}
