// Surfaces made from the drawn lines: from each line, a trace takes the
// sharpest turn at every point until it comes back to the line, and the
// face it closes becomes a surface when the boundary, duplicate and
// overlap checks accept it; the surfaces made are then ordered so that
// each shares a line with one before it. Line work fields 2 and 3 hold the
// corridor mark and the use count while the command runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "dialog_lists.hpp"
#include "journal_frame.hpp"
#include "journal_steps.hpp"

namespace {

constexpr int kErrAutoSurfaceEdit = 61;
constexpr int kErrAutoSurfaceEditFunc = 62;
constexpr int kOpenTrace = 101;    // found count while no face is accepted
constexpr int kFaceLines = 100;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTie = 1e-7;

struct Candidate {
    int from, to;    // point numbers, leaving from
    int pos;         // line store position
};

struct Xy {
    double x, y;
};

// Where a walk along the line from `from` first heads: its far end, or
// the middle of an arc line.
bool Heading(const ViewModel& v, const LineRecord& l, int far, Xy& out)
{
    if (l.kind == kLineArc) {
        double m = (l.start_angle + l.end_angle) / 2 * kDegree;
        out = {l.centre_x + l.radius * std::cos(m), l.centre_y + l.radius * std::sin(m)};
        return true;
    }
    int b = -1, i = -1;
    if (!v.PointNumberSearch(far, b, i))
        return false;
    out = {v.m_Points.at(b, i).x, v.m_Points.at(b, i).y};
    return true;
}

void ClearMarks(ViewModel& v)
{
    for (int pos = 0; pos < v.m_Lines.size(); ++pos) {
        v.m_Lines.at_pos(pos).work2 = 0;
        v.m_Lines.at_pos(pos).work3 = 0;
    }
}

// Puts the surfaces from position `first` on into an order the save
// takes: each shares a line with a surface before it, wherever the model
// is connected. The traces close faces in the order the lines were drawn,
// which may put a body before the face that joins it to the rest. Of the
// surfaces that join, the one made first goes next, so an order that the
// save takes stays as it is; numbers stay ascending with the position.
// Without memory for the marks the order stays as made, and the save
// refuses it by name.
void OrderBySharedLines(ViewModel& v, int first)
{
    int n = v.m_Surfaces.size();
    if (n - first < 2)
        return;
    int highest = 0;
    for (int pos = 0; pos < v.m_Lines.size(); ++pos)
        highest = std::max(highest, v.m_Lines.at_pos(pos).number);
    std::vector<char> placed_line;
    std::vector<int> numbers;
    try {
        if (v.AllocFails())
            throw std::bad_alloc();
        placed_line.assign(static_cast<std::size_t>(highest) + 1, 0);
        numbers.reserve(static_cast<std::size_t>(n - first));
    } catch (const std::bad_alloc&) {
        return;
    }
    auto mark = [&](const SurfaceRecord& s) {
        for (int k = 0; k < s.boundary_count; ++k)
            if (s.lines[k] >= 0 && s.lines[k] <= highest)
                placed_line[static_cast<std::size_t>(s.lines[k])] = 1;
    };
    auto joins = [&](const SurfaceRecord& s) {
        for (int k = 0; k < s.boundary_count; ++k)
            if (s.lines[k] >= 0 && s.lines[k] <= highest &&
                placed_line[static_cast<std::size_t>(s.lines[k])])
                return true;
        return false;
    };
    for (int pos = 0; pos < first; ++pos)
        mark(v.m_Surfaces.at_pos(pos));
    for (int pos = first; pos < n; ++pos)
        numbers.push_back(v.m_Surfaces.at_pos(pos).number);
    for (int k = first; k < n; ++k) {
        int take = k;
        while (take < n && !joins(v.m_Surfaces.at_pos(take)))
            ++take;
        if (take == n)
            take = k;    // a piece apart from all before it
        for (int pos = take; pos > k; --pos)
            std::swap(v.m_Surfaces.at_pos(pos), v.m_Surfaces.at_pos(pos - 1));
        mark(v.m_Surfaces.at_pos(k));
    }
    for (int pos = first; pos < n; ++pos)
        v.m_Surfaces.at_pos(pos).number = numbers[static_cast<std::size_t>(pos - first)];
}

}  // namespace

int ViewModel::AutoSurfaceEditFunc(int current, int previous, int start, int target, int depth,
                                   std::vector<int>& numbers, int& found,
                                   std::vector<std::string>& strings, int sense,
                                   int previous_count)
{
    PickList& trace = m_SurfaceCreateList;
    // The arrays hold a face of at most 100 lines.
    std::size_t room = std::min({numbers.size(), strings.size(), std::size_t{kFaceLines}});
    if (trace.count < 1 || depth < 1 || depth >= static_cast<int>(room))
        return 1;
    std::vector<Candidate> candidates;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        candidates.reserve(static_cast<std::size_t>(m_Lines.size()));
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrAutoSurfaceEditFunc);
        return 0;
    }
    auto in_trace = [&](int pos) {
        for (int k = 0; k < trace.count; ++k) {
            if (PositionOf(trace.entries[k].block, trace.entries[k].index) == pos)
                return true;
        }
        return false;
    };
    for (int pos = 0; pos < m_Lines.size(); ++pos) {
        const LineRecord& l = m_Lines.at_pos(pos);
        if (l.start != current && l.end != current)
            continue;
        int other = l.start == current ? l.end : l.start;
        if (other == start || in_trace(pos))
            continue;
        candidates.push_back({current, other, pos});
    }
    if (candidates.empty())
        return 1;

    int cb = -1, ci = -1;
    if (!PointNumberSearch(current, cb, ci))
        return 1;
    Xy here{m_Points.at(cb, ci).x, m_Points.at(cb, ci).y};
    const PickEntry& walked = trace.entries[trace.count - 1];
    Xy back;
    if (!Heading(*this, m_Lines.at(walked.block, walked.index), previous, back))
        return 1;
    double rx = back.x - here.x, ry = back.y - here.y;

    int best = -1, best_sense = 0;
    double best_u = 0;
    for (int k = 0; k < static_cast<int>(candidates.size()); ++k) {
        Xy to;
        if (!Heading(*this, m_Lines.at_pos(candidates[k].pos), candidates[k].to, to))
            continue;
        double cx = to.x - here.x, cy = to.y - here.y;
        double cross = rx * cy - ry * cx;
        double t = std::atan2(cross, rx * cx + ry * cy);
        if (t < 0)
            t += kTwoPi;
        double u;
        int s;
        if (depth == 1) {
            s = cross >= 0 ? 1 : -1;
            u = s == 1 ? t : kTwoPi - t;
        } else {
            s = sense;
            u = sense >= 0 ? t : kTwoPi - t;
        }
        bool better = best < 0 || u < best_u ||
                      (std::fabs(u - best_u) < kTie && best_sense == -1 && s == 1);
        if (better) {
            best = k;
            best_u = u;
            best_sense = s;
        }
    }
    if (best < 0)
        return 1;
    const Candidate chosen = candidates[best];
    int count = static_cast<int>(candidates.size());
    candidates = {};

    if (trace.count >= static_cast<int>(trace.entries.size()))
        return 1;
    const LineRecord& line = m_Lines.at_pos(chosen.pos);
    numbers[depth] = line.number;
    trace.entries[trace.count++] = {chosen.pos / kStoreBlockSize, chosen.pos % kStoreBlockSize};
    if (count == 1 && previous_count == 1 && depth != 1)
        m_Lines.at(walked.block, walked.index).work2 = -1;

    if (chosen.to == target) {
        int n = depth + 1;
        for (int k = 0; k < n; ++k)
            strings[k] = std::to_string(numbers[k]);
        if (DuplicationSurfaceCheck(strings, n) != 0)
            return 1;
        int connection = ConnectionCheck();
        if (connection != 0 && connection != 3)
            return 1;
        int overlap = OverLapCheck();
        if (overlap == -1)
            return 0;
        if (overlap == 0)
            found = n;
        return 1;
    }
    if (depth + 2 < found)
        return AutoSurfaceEditFunc(chosen.to, current, start, target, depth + 1, numbers, found,
                                   strings, best_sense, count);
    return 1;
}

int ViewModel::AutoSurfaceEdit()
{
    AppendCountPayload* entry = nullptr;
    if (m_Journal) {
        entry = m_Journal->OpenEntry(kOpAutoSurfaces, m_Journal->m_History.auto_surfaces);
        if (!entry)
            return 0;
    }
    std::vector<std::string> strings;
    std::vector<int> numbers;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        strings.assign(kFaceLines, std::string());
        numbers.assign(kFaceLines, 0);
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrAutoSurfaceEdit);
        return 0;
    }
    if (!GrowPickList(m_SurfaceCreateList, kFaceLines)) {
        ShowGLError(kErrAutoSurfaceEdit);
        return 0;
    }
    ClearMarks(*this);

    PickList& trace = m_SurfaceCreateList;
    PickListEmpty(trace);
    const int surfaces_before = m_Surfaces.size();
    int made = 0;
    bool error = false;
    for (int pos = 0; pos < m_Lines.size() && !error; ++pos) {
        if (m_Lines.at_pos(pos).work2 == 1 || m_Lines.at_pos(pos).work3 == 2)
            continue;
        for (int end = 0; end < 2 && !error; ++end) {
            const LineRecord& l = m_Lines.at_pos(pos);
            int first = end == 0 ? l.start : l.end;
            int other = end == 0 ? l.end : l.start;
            trace.entries[0] = {pos / kStoreBlockSize, pos % kStoreBlockSize};
            trace.count = 1;
            numbers[0] = l.number;
            int found = kOpenTrace;
            int result =
                AutoSurfaceEditFunc(first, other, first, other, 1, numbers, found, strings, 0, -1);
            PickListEmpty(trace);
            bool created = false;
            if (result == 0) {
                error = true;
            } else if (found != kOpenTrace) {
                if (SurfaceDataSet(strings, found, 1) == 0) {
                    error = true;
                } else {
                    created = true;
                    ++made;
                    for (int k = 0; k < found; ++k) {
                        int b = -1, i = -1;
                        if (LineNumberSearch(numbers[k], b, i))
                            ++m_Lines.at(b, i).work3;
                    }
                }
            }
            for (int k = 0; k < m_Lines.size(); ++k) {
                LineRecord& m = m_Lines.at_pos(k);
                if (m.work2 == -1)
                    m.work2 = created ? 1 : 0;
            }
        }
    }
    ClearMarks(*this);
    OrderBySharedLines(*this, surfaces_before);

    char text[160];
    if (error)
        std::snprintf(text, sizeof text,
                      "エラーのため処理を中断します\n(%d件のサーフェイスまで作成されました)", made);
    else
        std::snprintf(text, sizeof text,
                      "%d件のサーフェイスが作成されました\n(但し，構成辺は１００辺まで)", made);
    ShowMessage(text, kCaptionConfirm, MessageIcon::none, MessageButtons::ok);

    if (m_Frame)
        m_Frame->ModelCounts[2] += made;
    if (entry) {
        entry->surfaces = made;
        m_Journal->HistoryPush(kOpAutoSurfaces);
    }
    return 1;
}
