// What the picking code measures of a line: its three sample points (a
// straight line's quarter, half and three-quarter points, an arc's points
// at half, a quarter and three quarters of its span) and whether it lies
// inside a box.
#pragma once

#include <algorithm>
#include <array>
#include <limits>

#include "surface_outline.hpp"
#include "view_model.hpp"

inline constexpr double kPickFar = std::numeric_limits<double>::infinity();

inline const PointRecord* PickPointOf(const ViewModel& v, int number)
{
    int b = -1, i = -1;
    return v.PointNumberSearch(number, b, i) ? &v.m_Points.at(b, i) : nullptr;
}

// False when a straight line's end point is missing.
inline bool LineSamples(const ViewModel& v, const LineRecord& l, std::array<OutlinePoint, 3>& out)
{
    if (l.kind == kLineArc) {
        double s, e;
        ArcSpan(l, s, e);
        int k = 0;
        for (double f : {0.5, 0.25, 0.75})
            out[k++] = ArcPointAt(l, s + (e - s) * f);
        return true;
    }
    const PointRecord* a = PickPointOf(v, l.start);
    const PointRecord* b = PickPointOf(v, l.end);
    if (!a || !b)
        return false;
    int k = 0;
    for (double f : {0.25, 0.5, 0.75})
        out[k++] = {a->x + (b->x - a->x) * f, a->y + (b->y - a->y) * f};
    return true;
}

// Squared distance from (x, y) to the nearest sample point; kPickFar when
// the line cannot be sampled.
inline double LineSampleDistance(const ViewModel& v, const LineRecord& l, double x, double y)
{
    std::array<OutlinePoint, 3> samples;
    if (!LineSamples(v, l, samples))
        return kPickFar;
    double best = kPickFar;
    for (const OutlinePoint& p : samples) {
        double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
        if (d < best)
            best = d;
    }
    return best;
}

struct PickBox {
    double xmin, xmax, ymin, ymax;
    bool holds(double x, double y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
};

// A straight line by its two end points, an arc line by its end points and
// its three sample points.
inline bool LineInBox(const ViewModel& v, const LineRecord& l, const PickBox& box)
{
    const PointRecord* a = PickPointOf(v, l.start);
    const PointRecord* b = PickPointOf(v, l.end);
    if (!a || !b || !box.holds(a->x, a->y) || !box.holds(b->x, b->y))
        return false;
    if (l.kind != kLineArc)
        return true;
    std::array<OutlinePoint, 3> samples;
    LineSamples(v, l, samples);
    for (const OutlinePoint& p : samples)
        if (!box.holds(p.x, p.y))
            return false;
    return true;
}

// The record a pick entry names, null when it names none of the store.
template <class Rec>
Rec* PickRecord(RecordStore<Rec>& store, PickEntry e)
{
    if (e.block < 0 || e.index < 0 || e.index >= store.records_in(e.block))
        return nullptr;
    return &store.at(e.block, e.index);
}

// Sets the picked mark of every record the list's first count entries name.
template <class Rec>
void PickMarksSet(RecordStore<Rec>& store, const PickList& list)
{
    int n = std::min(list.count, static_cast<int>(list.entries.size()));
    for (int k = 0; k < n; ++k)
        if (Rec* r = PickRecord(store, list.entries[k]))
            r->picked = 1;
}

// Every record in store order but the marked ones, whose marks it clears.
template <class Rec, class Visit>
void UnmarkedScan(RecordStore<Rec>& store, Visit visit)
{
    for (int pos = 0; pos < store.size(); ++pos) {
        Rec& r = store.at_pos(pos);
        if (r.picked)
            r.picked = 0;
        else
            visit(pos, r);
    }
}
