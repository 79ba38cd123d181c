// Merging after an edit: coincident points, duplicate and degenerate
// lines and duplicate surfaces. Replacements are made in the lines and
// surfaces, the leftovers deleted through the delete operations, and the
// journal's pending merge entry filled; the caller records it.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "journal_frame.hpp"
#include "view_model.hpp"

namespace {

constexpr int kErrMargeAll = 43;

struct PointPair {
    int kept;       // point numbers
    int dropped;
};

struct LinePair {
    int kept;       // line numbers; 0: a degenerate line, nothing kept
    int dropped;
};

std::vector<std::string> NumberTexts(const std::vector<int>& numbers)
{
    std::vector<std::string> texts;
    texts.reserve(numbers.size());
    for (int n : numbers)
        texts.push_back(std::to_string(n));
    return texts;
}

// A linear search; null means the number is not dropped. The pointer leads into the vector, so it
// must not be kept across a push_back.
template <class Pair>
const Pair* FindDropped(const std::vector<Pair>& pairs, int number)
{
    for (const Pair& p : pairs) {
        if (p.dropped == number)
            return &p;
    }
    return nullptr;
}

}  // namespace

int ViewModel::MargeAll()
{
    std::vector<PointPair> points;
    std::vector<LinePair> lines;
    std::vector<int> surfaces;
    std::vector<MergedLine> line_changes;
    std::vector<MergedSurface> surface_changes;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        // Room for the largest expected number of entries is taken now, so that the lists need not
        // grow while lines and surfaces are half changed.
        std::size_t most = std::max<std::size_t>(
            {300, static_cast<std::size_t>(m_Points.size()) + 1,
             static_cast<std::size_t>(m_Lines.size()) + 1,
             static_cast<std::size_t>(m_Surfaces.size()) + 1});
        points.reserve(most);
        lines.reserve(most);
        surfaces.reserve(most);
        line_changes.reserve(most);
        surface_changes.reserve(static_cast<std::size_t>(m_Surfaces.size()));
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrMargeAll);
        return 0;
    }

    // The journal entry is secured before anything changes.
    MergePayload* entry = nullptr;
    // Without a journal the entry stays null and the merge runs unrecorded.
    if (m_Journal) {
        entry = m_Journal->OpenEntry(kOpMerge, m_Journal->m_History.merges);
        if (!entry)
            return 0;
    }

    for (int pos = 0; pos < m_Points.size(); ++pos) {
        const PointRecord& p = m_Points.at_pos(pos);
        // A point that is already dropped must not become the kept side of another pair, or lines
        // would be moved to a number about to be deleted.
        if (FindDropped(points, p.number))
            continue;
        int other = DuplicationPointNext(p.x, p.y, p.z, pos / kStoreBlockSize, pos % kStoreBlockSize);
        if (other != 0 && !FindDropped(points, other))
            points.push_back({p.number, other});
    }

    // Work copies of the line ends after the point replacement.
    for (int pos = 0; pos < m_Lines.size(); ++pos) {
        LineRecord& l = m_Lines.at_pos(pos);
        const PointPair* s = FindDropped(points, l.start);
        const PointPair* e = FindDropped(points, l.end);
        if (!s && !e)
            continue;
        line_changes.push_back({pos / kStoreBlockSize, pos % kStoreBlockSize, s ? l.start : 0,
                                e ? l.end : 0});
        if (s)
            l.start = s->kept;
        if (e)
            l.end = e->kept;
    }
    // Puts the noted ends back. Records are addressed by block and index, so this is called only
    // before the deletes.
    auto restore_lines = [&] {
        for (const MergedLine& c : line_changes) {
            LineRecord& l = m_Lines.at(c.block, c.index);
            if (c.start != 0)
                l.start = c.start;
            if (c.end != 0)
                l.end = c.end;
        }
    };

    for (int pos = 0; pos < m_Lines.size(); ++pos) {
        const LineRecord& l = m_Lines.at_pos(pos);
        if (FindDropped(lines, l.number))
            continue;
        if (l.start == l.end) {
            lines.push_back({0, l.number});
            continue;
        }
        int from = pos;
        for (;;) {
            int other = DuplicationLineNext(l.start, l.end, from / kStoreBlockSize,
                                            from % kStoreBlockSize);
            if (other == 0)
                break;
            int b = -1, i = -1;
            // Without a position for the number there is nowhere to resume from, so the walk ends.
            if (!LineNumberSearch(other, b, i))
                break;
            if (!FindDropped(lines, other))
                lines.push_back({l.number, other});
            from = b * kStoreBlockSize + i;
        }
    }

    // A surface that uses a degenerate line would keep a line number that
    // the merge deletes: the merge is refused before anything stays changed.
    for (int pos = 0; pos < m_Surfaces.size(); ++pos) {
        const SurfaceRecord& s = m_Surfaces.at_pos(pos);
        for (int k = 0; k < s.boundary_count; ++k) {
            const LinePair* lp = FindDropped(lines, s.lines[k]);
            if (lp && lp->kept == 0) {
                restore_lines();
                return 0;
            }
        }
    }

    for (int pos = 0; pos < m_Surfaces.size(); ++pos) {
        SurfaceRecord& s = m_Surfaces.at_pos(pos);
        // Starts all zero, and a zero entry means "not changed" to restore_surfaces.
        MergedSurface change{};
        bool changed = false;
        for (int k = 0; k < s.boundary_count; ++k) {
            if (const PointPair* pp = FindDropped(points, s.vertices[k])) {
                change.vertices[k] = s.vertices[k];
                s.vertices[k] = pp->kept;
                changed = true;
            }
            if (const LinePair* lp = FindDropped(lines, s.lines[k])) {
                change.lines[k] = s.lines[k];
                // The kept number cannot be 0 here, since the loop above has already refused
                // surfaces on degenerate lines.
                s.lines[k] = lp->kept;
                changed = true;
            }
        }
        if (!changed)
            continue;
        change.block = pos / kStoreBlockSize;
        change.index = pos % kStoreBlockSize;
        surface_changes.push_back(change);
    }
    auto restore_surfaces = [&] {
        for (MergedSurface& c : surface_changes) {
            SurfaceRecord& s = m_Surfaces.at(c.block, c.index);
            for (int k = 0; k < s.boundary_count; ++k) {
                if (c.vertices[k] != 0)
                    s.vertices[k] = c.vertices[k];
                if (c.lines[k] != 0)
                    s.lines[k] = c.lines[k];
            }
        }
    };

    for (int pos = 0; pos < m_Surfaces.size(); ++pos) {
        const SurfaceRecord& s = m_Surfaces.at_pos(pos);
        if (std::find(surfaces.begin(), surfaces.end(), s.number) != surfaces.end())
            continue;
        // Taken after the line replacement, so surfaces that differed only by a merged line now
        // compare equal. The search takes the numbers as text.
        std::vector<int> boundary(s.lines, s.lines + s.boundary_count);
        std::vector<std::string> names = NumberTexts(boundary);
        int current = s.number;
        int from = pos;
        for (;;) {
            int other = DuplicationSurfaceNext(names, s.boundary_count, from / kStoreBlockSize,
                                               from % kStoreBlockSize);
            if (other == 0)
                break;
            int b = -1, i = -1;
            if (!SurfaceNumberSearch(other, b, i))
                break;
            // Here the earlier surface is dropped and the later one kept, unlike points and lines.
            // If 3, 5 and 9 match in turn, 3 goes when 5 is found, 5 goes when 9 is found, and 9
            // remains.
            if (std::find(surfaces.begin(), surfaces.end(), current) == surfaces.end())
                surfaces.push_back(current);
            current = other;
            from = b * kStoreBlockSize + i;
        }
    }

    if (entry) {
        const AllocFault& fault = m_Journal->m_History.m_AllocFault;
        bool ok = true;
        for (const MergedLine& c : line_changes)
            ok = ok && entry->lines.append(c, fault);
        for (const MergedSurface& c : surface_changes)
            ok = ok && entry->surfaces.append(c, fault);
        // Nothing has been deleted yet, so both restores bring the model back to its state before
        // the merge.
        if (!ok) {
            restore_surfaces();
            restore_lines();
            ShowGLError(kErrMargeAll);
            return 0;
        }
    }

    // A delete records its own entry; a shift at 1000 entries may move the
    // pending merge entry down its stack, so it is looked up again.
    auto recorded = [this, &entry](auto run) {
        // The push counter is compared before and after, because the number left does not tell
        // whether the delete recorded an entry.
        long before = m_Journal ? m_Journal->m_History.pushes : 0;
        int left = run();
        bool pushed = m_Journal && m_Journal->m_History.pushes != before;
        if (entry)
            entry = &m_Journal->m_History.merges.entries[m_Journal->m_History.merges.count];
        return std::pair<int, bool>{left, pushed};
    };
    // The deletes come last, when lines and surfaces already carry the kept numbers.
    if (!points.empty()) {
        std::vector<int> numbers;
        for (const PointPair& p : points)
            numbers.push_back(p.dropped);
        auto [left, pushed] = recorded(
            [&] { return DeletePointEdit(NumberTexts(numbers), static_cast<int>(numbers.size())); });
        // A negative result leaves the frame's count as it was.
        if (left >= 0 && m_Frame)
            m_Frame->ModelCounts[0] = left;
        // Noted only if the delete has an entry of its own, so the merge entry does not count a
        // delete the journal lacks.
        if (entry && pushed)
            entry->points_deleted = static_cast<int>(numbers.size());
    }
    if (!lines.empty()) {
        std::vector<int> numbers;
        for (const LinePair& p : lines)
            numbers.push_back(p.dropped);
        auto [left, pushed] = recorded(
            [&] { return DeleteLineEdit(NumberTexts(numbers), static_cast<int>(numbers.size())); });
        if (left >= 0 && m_Frame) {
            m_Frame->ModelCounts[1] = left;
            // The number left covers lines of every kind, so the arcs are counted afresh.
            int arcs = 0;
            for (int pos = 0; pos < m_Lines.size(); ++pos)
                arcs += m_Lines.at_pos(pos).kind == kLineArc ? 1 : 0;
            m_Frame->ModelCounts[3] = arcs;
        }
        if (entry && pushed)
            entry->lines_deleted = static_cast<int>(numbers.size());
    }
    if (!surfaces.empty()) {
        auto [left, pushed] = recorded([&] {
            return DeleteSurfaceEdit(NumberTexts(surfaces), static_cast<int>(surfaces.size()));
        });
        if (left >= 0 && m_Frame)
            m_Frame->ModelCounts[2] = left;
        if (entry && pushed)
            entry->surfaces_deleted = static_cast<int>(surfaces.size());
    }
    return 1;
}
