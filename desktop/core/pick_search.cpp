// The nearest point, line, surface, mesh node and mesh element to the
// cursor. Items already taken are marked before a scan and skipped by it;
// the scan clears each mark as it passes, so none is left behind.
#include <algorithm>
#include <new>
#include <vector>

#include "pick_geometry.hpp"
#include "view_mapping.hpp"

namespace {

// Finds what lies nearest to the cursor, by squared distance in model coordinates. The point, line
// and surface searches mark records already taken, run over the store and give back a block and
// index, or -1 in both when nothing qualifies. The two mesh searches walk tables by property row
// instead and use no marks. PickSearchesSet wraps all five as callables in m_Searches, and the two
// Hover methods call the node and element ones and turn the result into a mesh position. The
// cursor comes from m_MouseX and m_MouseY, which must be current before a search runs.
double Squared(double dx, double dy) { return dx * dx + dy * dy; }

void Found(int pos, int& block, int& index)
{
    block = pos / kStoreBlockSize;
    index = pos % kStoreBlockSize;
}

const LineRecord* LineOf(const ViewModel& v, int number)
{
    int b = -1, i = -1;
    return v.LineNumberSearch(number, b, i) ? &v.m_Lines.at(b, i) : nullptr;
}

// The count is clamped to kSurfaceMaxLines, so an out-of-range count does not widen the search; a
// surface with no boundary lines gives false.
bool OnBoundary(const SurfaceRecord& s, int line)
{
    int n = std::clamp(s.boundary_count, 0, kSurfaceMaxLines);
    return std::find(s.lines, s.lines + n, line) != s.lines + n;
}

int BoundaryCount(const SurfaceRecord& s) { return std::clamp(s.boundary_count, 0, kSurfaceMaxLines); }

// Store positions of the surfaces a surface search may return, in store
// order; the marks that exclude the others are cleared on the way.
std::vector<int> SurfacesLeft(ViewModel& v)
{
    bool picking = v.m_SurfacePickList.active != 0;
    if (picking)
        PickMarksSet(v.m_Surfaces, v.m_SurfacePickList);
    // The order dialog walks neighbours: only surfaces next to one already
    // listed can follow it.
    if (picking && v.m_SurfaceOrderMode && v.m_SurfacePickList.count > 0) {
        // An empty list skips this step, so the first surface can be any. The lines are gathered
        // in a pass of their own because the next loop sets the same picked mark on surfaces it
        // rules out, and those must not count as listed.
        std::vector<int> listed;
        for (int pos = 0; pos < v.m_Surfaces.size(); ++pos) {
            const SurfaceRecord& s = v.m_Surfaces.at_pos(pos);
            if (s.picked)
                listed.insert(listed.end(), s.lines, s.lines + BoundaryCount(s));
        }
        // The binary_search below needs sorted numbers; a line shared by two listed surfaces
        // appears twice, which does not affect the result.
        std::sort(listed.begin(), listed.end());
        for (int pos = 0; pos < v.m_Surfaces.size(); ++pos) {
            SurfaceRecord& s = v.m_Surfaces.at_pos(pos);
            if (s.picked)
                continue;
            bool shares = std::any_of(s.lines, s.lines + BoundaryCount(s), [&](int l) {
                return std::binary_search(listed.begin(), listed.end(), l);
            });
            if (!shares)
                s.picked = 1;
        }
    }
    std::vector<int> left;
    UnmarkedScan(v.m_Surfaces, [&](int pos, const SurfaceRecord&) { left.push_back(pos); });
    return left;
}

// Table entry at position of property row, null when the table has none.
template <class T>
const T* TableAt(const std::vector<PropertyTable<T>>& tables, int row, long position)
{
    if (row < 0 || row >= static_cast<int>(tables.size()))
        return nullptr;
    const PropertyTable<T>& t = tables[row];
    // The position in last is itself allowed. The range tests come before the block lookup, which
    // could otherwise index outside blocks, and a block within range may still be null.
    if (position < 0 || position > t.last || position >= t.table.allocated() ||
        !t.table.blocks[position / kMeshBlock])
        return nullptr;
    return &t.table.at(position);
}

const MeshNode* MeshNodeAt(const ViewModel& v, MeshPos p)
{
    long n = MeshPosIndex(p);
    if (n < 0 || n >= v.m_NodeCount || n >= v.m_MeshNodes.allocated() ||
        !v.m_MeshNodes.blocks[n / kMeshBlock])
        return nullptr;
    return &v.m_MeshNodes.at(n);
}

// The property rows the mesh display shows: the isolated one, or all.
void ShownRows(const ViewModel& v, int& first, int& last)
{
    // The selection counts from 1, and 0 shows all rows: 3 gives row 2 alone. With no properties
    // the range is 0 to -1, which the loops of the mesh searches pass over.
    if (v.m_PropertySelect > 0) {
        first = last = v.m_PropertySelect - 1;
    } else {
        first = 0;
        last = v.m_PropertyCount - 1;
    }
}

}  // namespace

void ViewModel::NearestPoint(int& block, int& index)
{
    block = index = -1;
    auto mark = [this](PickEntry e) {
        if (PointRecord* p = PickRecord(m_Points, e))
            p->picked = 1;
    };
    if (m_LineCreate)
        for (PickEntry e : m_LinePick)
            mark(e);
    // Method 2 has three picks to mark, other nonzero methods two.
    if (m_ArcCreate.active && m_ArcCreate.method != 0)
        for (int k = 0; k < (m_ArcCreate.method == 2 ? 3 : 2); ++k)
            mark(m_ArcCreate.picks[k]);
    if (m_PointPickList.active)
        PickMarksSet(m_Points, m_PointPickList);
    ModelPoint c = MouseToModel(*this, m_MouseX, m_MouseY);
    double best = kPickFar;
    UnmarkedScan(m_Points, [&](int pos, const PointRecord& p) {
        double d = Squared(p.x - c.x, p.y - c.y);
        // The strict comparison keeps the earlier record in store order on a tie.
        if (d < best) {
            best = d;
            Found(pos, block, index);
        }
    });
}

void ViewModel::NearestLine(int& block, int& index)
{
    block = index = -1;
    if (m_SurfaceCreate || m_SurfaceCreateList.active)
        PickMarksSet(m_Lines, m_SurfaceCreateList);
    if (m_LinePickList.active)
        PickMarksSet(m_Lines, m_LinePickList);
    ModelPoint c = MouseToModel(*this, m_MouseX, m_MouseY);
    double best = kPickFar;
    UnmarkedScan(m_Lines, [&](int pos, const LineRecord& l) {
        // Lines that are not arcs are turned away inside the visit, so the scan still reaches the
        // end and clears the marks.
        if (m_ArcDivideMode && l.kind != kLineArc)
            return;
        // The distance is to three sample points, not to the line itself: for a line from (0, 0)
        // to (100, 0) and the cursor at (0, 0) the nearest sample is (25, 0), giving 625. A line
        // that cannot be sampled gives infinity and fails the test below.
        double d = LineSampleDistance(*this, l, c.x, c.y);
        if (d < best) {
            best = d;
            Found(pos, block, index);
        }
    });
}

void ViewModel::NearestSurface(int& block, int& index)
{
    block = index = -1;
    std::vector<int> left;
    std::vector<char> bounding;
    // Both steps allocate, and a failure inside SurfacesLeft can come while marks are still set,
    // hence the sweep in the handler.
    try {
        left = SurfacesLeft(*this);
        // One flag per line, by store position, so a line that bounds several surfaces is measured
        // once in the first step.
        bounding.assign(static_cast<std::size_t>(m_Lines.size()), 0);
    } catch (const std::bad_alloc&) {
        // A hover or a pick finds nothing this time; no mark stays.
        for (int pos = 0; pos < m_Surfaces.size(); ++pos)
            m_Surfaces.at_pos(pos).picked = 0;
        return;
    }
    for (int pos : left) {
        const SurfaceRecord& s = m_Surfaces.at_pos(pos);
        for (int k = 0; k < BoundaryCount(s); ++k) {
            int b = -1, i = -1;
            if (LineNumberSearch(s.lines[k], b, i))
                bounding[static_cast<std::size_t>(b) * kStoreBlockSize + i] = 1;
        }
    }
    ModelPoint c = MouseToModel(*this, m_MouseX, m_MouseY);
    // 1. The nearest line on the boundary of a surface still in question.
    int shared = -1;
    double best = kPickFar;
    for (int pos = 0; pos < m_Lines.size(); ++pos) {
        if (!bounding[pos])
            continue;
        double d = LineSampleDistance(*this, m_Lines.at_pos(pos), c.x, c.y);
        if (d < best) {
            best = d;
            shared = m_Lines.at_pos(pos).number;
        }
    }
    if (shared < 0)
        return;
    // 2. The surfaces it bounds.
    std::vector<int> around;
    for (int pos : left)
        if (OnBoundary(m_Surfaces.at_pos(pos), shared))
            around.push_back(pos);
    if (around.empty())
        return;
    // Stays the answer when no neighbour has a line of its own that can be measured.
    int chosen = around.front();
    // 3. Between neighbours, the one whose own boundary is nearer.
    if (around.size() > 1) {
        double nearest = kPickFar;
        for (int pos : around) {
            const SurfaceRecord& s = m_Surfaces.at_pos(pos);
            for (int k = 0; k < BoundaryCount(s); ++k) {
                int line = s.lines[k];
                if (line == shared)
                    continue;
                bool elsewhere = std::any_of(around.begin(), around.end(), [&](int other) {
                    return other != pos && OnBoundary(m_Surfaces.at_pos(other), line);
                });
                const LineRecord* l = elsewhere ? nullptr : LineOf(*this, line);
                if (!l)
                    continue;
                double d = LineSampleDistance(*this, *l, c.x, c.y);
                if (d < nearest) {
                    nearest = d;
                    chosen = pos;
                }
            }
        }
    }
    Found(chosen, block, index);
}

void ViewModel::NearestMeshNode(int first, int last, int& property, long& position, int& end)
{
    property = -1;
    position = -1;
    end = 0;
    ModelPoint c = MouseToModel(*this, m_MouseX, m_MouseY);
    double best = kPickFar;
    bool solid = m_MeshKind == 1;
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_FreeEdges.size()) - 1);
    for (int row = first; row <= last; ++row) {
        // Mode 0 draws the free edges, and the inner ones of an isolated
        // plane property; the node must be one the user sees.
        bool inner_drawn = m_MeshMode != 0 || (m_PropertySelect == row + 1 && !solid);
        for (long p = 0; p <= m_FreeEdges[row].last; ++p) {
            // An entry with a nonzero share is an inner edge and counts only while inner edges are
            // drawn; entries the table does not hold are passed over.
            const EdgeEntry* e = TableAt(m_FreeEdges, row, p);
            if (!e || (e->share != 0 && !inner_drawn))
                continue;
            for (int k = 0; k < 2; ++k) {
                const MeshNode* n = MeshNodeAt(*this, k == 0 ? e->first : e->second);
                if (!n)
                    continue;
                // Node coordinates are scaled by 1000 to match the cursor's model coordinates:
                // 0.25 becomes 250. The face centres in NearestMeshElement are compared unscaled.
                double d = Squared(n->x * 1000 - c.x, n->y * 1000 - c.y);
                if (d < best) {
                    best = d;
                    property = row;
                    position = p;
                    end = k;
                }
            }
        }
    }
}

void ViewModel::NearestMeshElement(int first, int last, int& property, long& position)
{
    property = -1;
    position = -1;
    // In mode 0 an element can be found only while one property is isolated.
    if (m_MeshMode == 0 && m_PropertySelect == 0)
        return;
    ModelPoint c = MouseToModel(*this, m_MouseX, m_MouseY);
    double best = kPickFar;
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(m_FreeFaces.size()) - 1);
    for (int row = first; row <= last; ++row) {
        for (long p = 0; p <= m_FreeFaces[row].last; ++p) {
            const FreeFaceEntry* f = TableAt(m_FreeFaces, row, p);
            if (!f)
                continue;
            double d = Squared(f->centre[0] - c.x, f->centre[1] - c.y);
            if (d < best) {
                best = d;
                property = row;
                position = p;
            }
        }
    }
}

void ViewModel::PickSearchesSet()
{
    auto store_search = [this](void (ViewModel::*search)(int&, int&)) {
        // The member pointer is copied into the callable because the parameter is gone when it
        // runs. The view model is held by pointer, so the callables must not outlive it.
        return [this, search] {
            PickEntry e = kNoPick;
            (this->*search)(e.block, e.index);
            return e;
        };
    };
    m_Searches.point = store_search(&ViewModel::NearestPoint);
    m_Searches.line = store_search(&ViewModel::NearestLine);
    m_Searches.surface = store_search(&ViewModel::NearestSurface);
    m_Searches.node = [this] {
        int first, last;
        ShownRows(*this, first, last);
        // Mode 0 draws every property's free edges, isolated or not.
        if (m_MeshMode == 0)
            first = 0, last = m_PropertyCount - 1;
        MeshEdgeEnd e;
        NearestMeshNode(first, last, e.property, e.position, e.end);
        return e;
    };
    m_Searches.element = [this] {
        int first, last;
        ShownRows(*this, first, last);
        MeshFacePick f;
        NearestMeshElement(first, last, f.property, f.position);
        return f;
    };
}

long ViewModel::HoverMeshNode()
{
    MeshEdgeEnd e = m_Searches.node ? m_Searches.node() : MeshEdgeEnd{};
    const EdgeEntry* edge = TableAt(m_FreeEdges, e.property, e.position);
    if (!edge)
        return -1;
    MeshPos p = e.end ? edge->second : edge->first;
    return MeshNodeAt(*this, p) ? MeshPosIndex(p) : -1;
}

long ViewModel::HoverMeshElement()
{
    MeshFacePick f = m_Searches.element ? m_Searches.element() : MeshFacePick{};
    const FreeFaceEntry* face = TableAt(m_FreeFaces, f.property, f.position);
    if (!face)
        return -1;
    // Elements are read in number order as a rule; look there first.
    long guess = static_cast<long>(face->element) - 1;
    // The number is compared too, so a wrong guess costs only time: element 7 is looked for at
    // position 6 first, then across all positions. The range tests guard the block and record
    // reads that follow them.
    auto is_it = [&](long n) {
        return n >= 0 && n < m_ElementCount && n < m_MeshElements.allocated() &&
               m_MeshElements.blocks[n / kMeshBlock] && m_MeshElements.at(n).number == face->element;
    };
    if (is_it(guess))
        return guess;
    for (long n = 0; n < m_ElementCount; ++n)
        if (is_it(n))
            return n;
    return -1;
}
