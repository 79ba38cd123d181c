// A left click and a band in the view: the item nearest to the click, or
// every item inside the band, into the creation picks or the open
// dialog's pick list, and its number through the frame's feeder of that
// dialog.
#include <algorithm>

#include "dialog_lists.hpp"
#include "pick_geometry.hpp"
#include "view_mapping.hpp"

namespace {

// Turns a left click or a dragged band into picks. LButtonPick stores the cursor position, lets
// the active mode choose one target, asks the matching Nearest search for an entry and stores it.
// BoxPick maps two corners to a box in model coordinates and tests the records not yet listed
// against it. For the dialog lists a feeder is called only after the entry is stored, which keeps
// the pick list and the dialog in step. Both methods end with a redraw, whether or not anything
// was taken.
constexpr int kErrOnLButtonDown = 58;

// The entry at the list's end, the list grown first when it is full;
// false (list unchanged) when no room can be made.
bool PickAppend(ViewModel& v, PickList& list, PickEntry e)
{
    // Growth is tried only when count has reached the number of slots: with 100 slots and a count
    // of 100, room for 101 is asked for. A failure returns before count or a slot is touched.
    if (list.count >= static_cast<int>(list.entries.size()) &&
        !v.GrowPickList(list, list.count + 1))
        return false;
    list.entries[list.count++] = e;
    return true;
}

// The boundary list grows by a hundred as soon as it is full; the pick
// that filled it goes when that fails.
bool SurfaceCreateAppend(ViewModel& v, PickEntry e)
{
    PickList& list = v.m_SurfaceCreateList;
    if (!PickAppend(v, list, e)) {
        v.ShowGLError(kErrOnLButtonDown);
        return false;
    }
    // This second check keeps a free slot behind the last pick. If none can be had, the pick just
    // stored is taken back and the caller gets false, so it must not feed the number on.
    if (list.count >= static_cast<int>(list.entries.size()) &&
        !v.GrowPickList(list, list.count + 1)) {
        list.entries[--list.count] = kNoPick;
        v.ShowGLError(kErrOnLButtonDown);
        return false;
    }
    return true;
}

template <class Rec, class Feed>
void ClickTake(ViewModel& v, RecordStore<Rec>& store, PickList& list, PickEntry e, Feed feed)
{
    // A search that found nothing leaves an entry that names no record; such a click changes
    // nothing.
    const Rec* r = PickRecord(store, e);
    if (!r)
        return;
    if (!PickAppend(v, list, e)) {
        v.ShowGLError(kErrOnLButtonDown);
        return;
    }
    // The count has already gone up, so count - 1 is the slot just filled: the third pick is fed
    // with 2.
    feed(r->number, list.count - 1);
}

// Every record not yet listed that take accepts, in store order.
template <class Rec, class Take, class Feed>
void BandTake(ViewModel& v, RecordStore<Rec>& store, PickList& list, Take take, Feed feed)
{
    // The marks tell the scan what is already listed, so they have to be set before it starts; the
    // scan skips those records and resets their marks.
    PickMarksSet(store, list);
    bool room = true;
    UnmarkedScan(store, [&](int pos, const Rec& r) {
        // Once room is lost, take is no longer called, so the error shows once per band; records
        // accepted earlier stay listed.
        if (!room || !take(r))
            return;
        if (!PickAppend(v, list, {pos / kStoreBlockSize, pos % kStoreBlockSize})) {
            room = false;    // the scan goes on to clear the marks
            v.ShowGLError(kErrOnLButtonDown);
            return;
        }
        feed(r.number, list.count - 1);
    });
}

}  // namespace

void ViewModel::LButtonPick(int x, int y)
{
    // The searches read the cursor from these two members, so they must be set before a Nearest
    // call.
    m_MouseX = x;
    m_MouseY = y;
    PickEntry e = kNoPick;
    // The tests form one chain, creation modes before dialog lists, so a click serves one target
    // even when several are active.
    if (m_LineCreate || m_ArcCreate.active) {
        NearestPoint(e.block, e.index);
        if (const PointRecord* p = PickRecord(m_Points, e)) {
            if (m_ArcCreate.active && m_ArcCreate.method != 0) {
                int pair = ArcSetPointAdd(p->x, p->y, m_ArcCreate.method);
                // The answer serves as a slot number counted from 1: 2 stores the entry in
                // picks[1]. An answer outside 1 to 3 leaves picks and count as they were.
                if (pair >= 1 && pair <= 3) {
                    m_ArcCreate.picks[pair - 1] = e;
                    m_ArcCreate.count = pair;
                }
            } else if (m_LineCreate) {
                // Start, end, then the two in turn.
                static constexpr int kSlot[4] = {0, 1, 0, 1};
                static constexpr int kNext[4] = {1, 2, 3, 2};
                // Counts 0, 1, 2, 3 fill start, end, start, end and lead to 1, 2, 3, 2, so once
                // both ends are set further clicks replace them alternately. The clamp keeps the
                // table index in range.
                int k = std::clamp(m_LinePickCount, 0, 3);
                m_LinePick[kSlot[k]] = e;
                m_LinePickCount = kNext[k];
                LineSetPointAdd(p->number, kSlot[k] + 1);
            }
            ListsStale(*this, kPointLayerSlot, kPointLayerSlot);
        }
    } else if (m_SurfaceCreate || m_SurfaceCreateList.active) {
        NearestLine(e.block, e.index);
        if (const LineRecord* l = PickRecord(m_Lines, e)) {
            if (SurfaceCreateAppend(*this, e))
                SurfaceSetListAdd(l->number, m_SurfaceCreateList.count - 1);
            ListsStale(*this, kLineLayerSlot, kLineLayerSlot);
        }
    } else if (m_PointPickList.active && !m_PickMode) {
        NearestPoint(e.block, e.index);
        ClickTake(*this, m_Points, m_PointPickList, e, [this](int number, int at) {
            if (m_PointRepairMode)
                PointRepairListAdd(number, at);
            else if (m_PointCopyMode)
                PointCopyListAdd(number, at);
            else
                PointDelListAdd(number, at);
        });
        ListsStale(*this, kPointLayerSlot, kPointLayerSlot);
    } else if (m_LinePickList.active && !m_PickMode) {
        NearestLine(e.block, e.index);
        const LineRecord* l = PickRecord(m_Lines, e);
        PickList& list = m_LinePickList;
        if (!l || (m_ArcDivideMode && !m_LineRepairMode && l->kind != kLineArc)) {
            // nothing to take
        } else if (m_LineBreakMode && !m_LineRepairMode && !m_ArcDivideMode && list.count >= 2) {
            // Two lines at most: the oldest gives way. The dialog still
            // lists two, so its feeder appends at 2 and drops its oldest.
            list.entries[0] = list.entries[list.count - 1];
            // Must come after the newest entry has moved to slot 0, or that entry would be lost.
            // With A, B listed and C clicked, the list ends as B, C.
            std::fill(list.entries.begin() + 1, list.entries.begin() + list.count, kNoPick);
            list.entries[1] = e;
            list.count = 2;
            LineBreakListAdd(l->number, 2);
        } else {
            ClickTake(*this, m_Lines, list, e, [this](int number, int at) {
                if (m_LineRepairMode)
                    LineRepairListAdd(number, at);
                else if (m_ArcDivideMode)
                    ArcDivideListAdd(number, at);
                else if (m_LineBreakMode)
                    LineBreakListAdd(number, at);
                else if (m_LineCopyMode)
                    LineCopyListAdd(number, at);
                else
                    LineDelListAdd(number, at);
            });
        }
        ListsStale(*this, kLineLayerSlot, kLineLayerSlot);
    } else if (m_SurfacePickList.active && !m_PickMode) {
        NearestSurface(e.block, e.index);
        ClickTake(*this, m_Surfaces, m_SurfacePickList, e, [this](int number, int at) {
            if (m_SurfaceDivideMode)
                SurfaceDivideListAdd(number, at);
            else if (m_SurfaceOrderMode)
                SurfaceLinkRepairListAdd(number, at);
            else if (m_SurfaceCopyMode)
                SurfaceCopyListAdd(number, at);
            else if (m_SurfaceRepairMode)
                SurfaceRepairListAdd(number, at);
            else
                SurfaceDelListAdd(number, at);
        });
        ListsStale(*this, kSurfaceLayerSlot, kSurfaceLayerSlot);
    }
    ReDraw(0);
}

void ViewModel::BoxPick(int x0, int y0, int x1, int y1)
{
    // The band may be dragged in any direction, so the corners are sorted after mapping: model
    // corners (5, 1) and (2, 4) give x from 2 to 5 and y from 1 to 4.
    ModelPoint a = MouseToModel(*this, x0, y0), b = MouseToModel(*this, x1, y1);
    PickBox box{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    // These are separate tests, not a chain as in LButtonPick: more than one active list can take
    // from the same band.
    if (m_PointPickList.active) {
        BandTake(
            *this, m_Points, m_PointPickList,
            [&](const PointRecord& p) { return box.holds(p.x, p.y); },
            [this](int number, int at) {
                if (m_PointCopyMode)
                    PointCopyListAdd(number, at);
                else if (m_PointRepairMode)
                    PointRepairListAdd(number, at);
                else
                    PointDelListAdd(number, at);
            });
        ListsStale(*this, kPointLayerSlot, kPointLayerSlot);
    }
    // The line break keeps two lines and the order dialog a walk of
    // neighbours: neither takes a band.
    if (m_LinePickList.active && !m_LineBreakMode) {
        BandTake(
            *this, m_Lines, m_LinePickList,
            [&](const LineRecord& l) {
                return (!m_ArcDivideMode || l.kind == kLineArc) && LineInBox(*this, l, box);
            },
            [this](int number, int at) {
                if (m_LineCopyMode)
                    LineCopyListAdd(number, at);
                else if (m_LineRepairMode)
                    LineRepairListAdd(number, at);
                else if (m_ArcDivideMode)
                    ArcDivideListAdd(number, at);
                else
                    LineDelListAdd(number, at);
            });
        ListsStale(*this, kLineLayerSlot, kLineLayerSlot);
    }
    if (m_SurfacePickList.active && !m_SurfaceOrderMode) {
        BandTake(
            *this, m_Surfaces, m_SurfacePickList,
            [&](const SurfaceRecord& s) {
                int n = std::clamp(s.boundary_count, 0, kSurfaceMaxLines);
                // Each boundary line must be found and lie inside the box. The n > 0 test matters
                // because all_of is true for an empty range and would take a surface without
                // lines.
                return n > 0 && std::all_of(s.lines, s.lines + n, [&](int number) {
                    int lb = -1, li = -1;
                    return LineNumberSearch(number, lb, li) &&
                           LineInBox(*this, m_Lines.at(lb, li), box);
                });
            },
            [this](int number, int at) {
                if (m_SurfaceCopyMode)
                    SurfaceCopyListAdd(number, at);
                else if (m_SurfaceRepairMode)
                    SurfaceRepairListAdd(number, at);
                else if (m_SurfaceDivideMode)
                    SurfaceDivideListAdd(number, at);
                else
                    SurfaceDelListAdd(number, at);
            });
        ListsStale(*this, kSurfaceLayerSlot, kSurfaceLayerSlot);
    }
    ReDraw(0);
}
