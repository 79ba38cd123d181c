// Appending points, lines, arc lines and surfaces to the view's stores.
// Each store numbers its records previous + 1 (1 first), allocates a block
// and its twin when the tail opens one, refuses the 10,000th record with a
// message, and grows its pick list so that it covers every record.
#include <vector>

#include "decimal_text.hpp"
#include "view_model.hpp"

namespace {

struct AppendRules {
    const char* full_text;    // message of a full store
    int error_code;           // view message of an allocation failure
    bool update_range;        // points and lines move the extents
};

// Reserves the tail slot; shows the store's message on failure.
template <class Rec>
Rec* reserve_slot(ViewModel& view, RecordStore<Rec>& store, const AppendRules& rules)
{
    switch (store.reserve(view.m_AllocFault)) {
    case StoreReserve::full:
        view.ShowMessage(rules.full_text, kCaptionError, MessageIcon::stop);
        return nullptr;
    case StoreReserve::no_memory:
        view.ShowGLError(rules.error_code);
        return nullptr;
    case StoreReserve::ok:
        break;
    }
    return &store.tail_record();
}

// Steps after the record is written: advance, extents, pick list. The
// record stays when the pick list cannot grow, but the caller sees 0.
template <class Rec>
int finish_append(ViewModel& view, RecordStore<Rec>& store, PickList& list,
                  const AppendRules& rules, int number)
{
    store.advance();
    bool copying = view.m_PointCopyMode || view.m_LineCopyMode || view.m_SurfaceCopyMode;
    if (rules.update_range && !copying)
        view.SetModelRange();
    view.m_LabelScale = -1;
    if (!view.GrowPickList(list, store.size())) {
        view.ShowGLError(rules.error_code);
        return 0;
    }
    return number;
}

constexpr AppendRules kPointRules{kPointStoreFull, kErrPointDataSet, true};
constexpr AppendRules kLineRules{kLineStoreFull, kErrLineDataSet, true};
constexpr AppendRules kArcRules{kLineStoreFull, kErrArcDataSet, true};
constexpr AppendRules kSurfaceRules{kSurfaceStoreFull, kErrSurfaceDataSet, false};

}  // namespace

int ViewModel::PointDataSet(double x, double y, double, int number)
{
    PointRecord* rec = reserve_slot(*this, m_Points, kPointRules);
    if (!rec)
        return 0;
    int n = number == -1 ? m_Points.last_number() + 1 : number;
    *rec = PointRecord{};
    rec->number = n;
    rec->x = x;
    rec->y = y;
    return finish_append(*this, m_Points, m_PointPickList, kPointRules, n);
}

int ViewModel::LineDataSet(int start, int end)
{
    LineRecord* rec = reserve_slot(*this, m_Lines, kLineRules);
    if (!rec)
        return 0;
    int n = m_Lines.last_number() + 1;
    *rec = LineRecord{};
    rec->kind = kLineStraight;
    rec->number = n;
    rec->start = start;
    rec->end = end;
    rec->division = 1;
    return finish_append(*this, m_Lines, m_LinePickList, kLineRules, n);
}

int ViewModel::ArcDataSet(double cx, double cy, double, double radius, double start_angle,
                          double end_angle, int start, int end, int division)
{
    LineRecord* rec = reserve_slot(*this, m_Lines, kArcRules);
    if (!rec)
        return 0;
    int n = m_Lines.last_number() + 1;
    *rec = LineRecord{};
    rec->kind = kLineArc;
    rec->number = n;
    rec->start = start;
    rec->end = end;
    rec->division = division;
    rec->start_angle = start_angle;
    rec->end_angle = end_angle;
    rec->radius = radius;
    rec->centre_x = cx;
    rec->centre_y = cy;
    return finish_append(*this, m_Lines, m_LinePickList, kArcRules, n);
}

int ViewModel::SurfaceDataSet(const std::vector<std::string>& lines, int count, int density)
{
    if (count < 1 || count > kSurfaceMaxLines || static_cast<int>(lines.size()) < count)
        return 0;
    // Every boundary line must exist before anything is appended.
    std::vector<const LineRecord*> boundary(count);
    for (int k = 0; k < count; ++k) {
        int b = -1, i = -1;
        if (!LineNumberSearch(DecimalTextValue(lines[k]), b, i))
            return 0;
        boundary[k] = &m_Lines.at(b, i);
    }
    SurfaceRecord* rec = reserve_slot(*this, m_Surfaces, kSurfaceRules);
    if (!rec)
        return 0;

    // Vertices: the point at the start of each boundary line in loop
    // order; the point a line shares with the next decides its direction.
    struct Corner {
        int point;
        int arc;
    };
    std::vector<Corner> work(count + 1, Corner{0, 0});
    auto arc = [&](int j) { return boundary[j]->kind == kLineArc ? 1 : 0; };
    work[0] = {boundary[0]->start, arc(0)};
    work[1].point = boundary[0]->end;
    for (int j = 1; j <= count - 2; ++j) {
        int s = boundary[j]->start, e = boundary[j]->end;
        // The second line joining the first line's start reverses the
        // first line; its arc flag stays with it.
        if (work[j - 1].point == s) {
            std::swap(work[j - 1].point, work[j].point);
            work[j].arc = arc(j);
            work[j + 1].point = e;
        }
        if (work[j - 1].point == e) {
            std::swap(work[j - 1].point, work[j].point);
            work[j].arc = arc(j);
            work[j + 1].point = s;
        }
        if (work[j].point == s) {
            work[j].arc = arc(j);
            work[j + 1].point = e;
        }
        if (work[j].point == e) {
            work[j].arc = arc(j);
            work[j + 1].point = s;
        }
    }
    if (count >= 2 && arc(count - 1))
        work[count - 1].arc = 1;

    int n = m_Surfaces.last_number() + 1;
    *rec = SurfaceRecord{};
    rec->number = n;
    rec->boundary_count = count;
    rec->density = density;
    for (int k = 0; k < count; ++k) {
        rec->lines[k] = boundary[k]->number;
        rec->vertices[k] = work[k].point;
        rec->arc_flags[k] = static_cast<std::int16_t>(work[k].arc);
    }
    return finish_append(*this, m_Surfaces, m_SurfacePickList, kSurfaceRules, n) ? 1 : 0;
}
