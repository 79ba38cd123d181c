// Reading the model CSV the front end and the desktop program exchange:
// surfaces as loops of point numbers, the points, density ratios and the
// arc records whose dividing points are merged back into one arc line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "mt_scan.hpp"
#include "view_model.hpp"

namespace {

// Absolute tolerance, used alike for coordinates, radii and arc angles.
constexpr double kEps = 1e-7;
constexpr int kErrCsvMalloc = 8;
constexpr int kErrCsvOpen = 9;
constexpr int kErrCsvHeader = 10;
constexpr int kErrCsvRead = 11;
constexpr int kErrCsvPoints = 12;
constexpr int kErrCsvLines = 13;
constexpr int kErrCsvSurfaces = 14;
constexpr int kErrCsvSurface = 15;
// Far beyond any loop or count the writer produces; guards the allocation.
constexpr int kCsvMaxEntries = 10'000'000;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

struct CsvArc {
    double cx, cy, radius, start, end;
    int direction;
    std::vector<int> points;
};

struct CsvPoint {
    int number;
    double x, y;
    bool skip = false;
};

// loops, tags and density run in parallel, one item per surface, and each tags list has the length
// of its loop. Whoever removes a loop entry must remove its tag too.
struct CsvModel {
    std::vector<std::vector<int>> loops;
    std::vector<std::vector<int>> tags;    // arc record per loop entry, -1 none
    std::vector<CsvPoint> points;
    std::vector<int> density;
    std::vector<CsvArc> arcs;
};

// "%d," per value, the last "%d\n".
bool read_list(MtScan& s, int count, std::vector<int>& out)
{
    // The caller checks count first, as it sizes the memory here. A count of 0 reads nothing and
    // succeeds.
    out.resize(count);
    for (int k = 0; k < count; ++k) {
        if (!s.int_value(out[k]) || (k + 1 < count && !s.literal(',')))
            return false;
    }
    return true;
}

bool count_ok(int n) { return n >= 0 && n <= kCsvMaxEntries; }

// Reads the sections in file order: surface count and front-end value, loop lengths, loops,
// points, one density per surface, then the arcs. Each count is checked before memory is sized by
// it. On false, m is partly filled and not fit for use.
bool read_body(MtScan& s, CsvModel& m, int& front_end)
{
    int n = 0;
    if (!s.int_value(n) || !s.literal(',') || !s.int_value(front_end) || !count_ok(n))
        return false;
    std::vector<int> lengths;
    if (!read_list(s, n, lengths))
        return false;
    m.loops.resize(n);
    for (int k = 0; k < n; ++k) {
        if (!count_ok(lengths[k]) || !read_list(s, lengths[k], m.loops[k]))
            return false;
        m.tags.emplace_back(lengths[k], -1);
    }
    int points = 0;
    if (!s.int_value(points) || !count_ok(points))
        return false;
    m.points.resize(points);
    for (CsvPoint& p : m.points) {
        if (!s.int_value(p.number) || !s.literal(',') || !s.real_value(p.x) || !s.literal(',') ||
            !s.real_value(p.y))
            return false;
    }
    if (!read_list(s, n, m.density))
        return false;
    int arcs = 0;
    // Failing to find a number here counts as a file that ends after the densities, whereas an
    // error inside the arc section fails the whole read.
    if (!s.int_value(arcs))
        return true;    // no arc section
    if (!count_ok(arcs))
        return false;
    m.arcs.resize(arcs);
    for (CsvArc& a : m.arcs) {
        // The serial number is read only to get past it; arcs are known by their index in m.arcs.
        // No comma is expected between it and cx.
        int serial = 0, d = 0;
        if (!s.int_value(serial))
            return false;
        double* v[5] = {&a.cx, &a.cy, &a.radius, &a.start, &a.end};
        for (int k = 0; k < 5; ++k) {
            if ((k > 0 && !s.literal(',')) || !s.real_value(*v[k]))
                return false;
        }
        // At least one point is required: an empty list would match at every loop entry in
        // merge_arc_runs and give its erase calls a reversed range.
        if (!s.int_value(d) || !s.literal(',') || !s.int_value(a.direction) || d < 1 ||
            !count_ok(d) || !read_list(s, d, a.points))
            return false;
    }
    return true;
}

// Direction and points are left out of the comparison, so two surfaces that run along the same arc
// in opposite directions can share one line.
bool same_arc(const CsvArc& a, const CsvArc& b)
{
    return std::fabs(a.cx - b.cx) < kEps && std::fabs(a.cy - b.cy) < kEps &&
           std::fabs(a.radius - b.radius) < kEps && std::fabs(a.start - b.start) < kEps &&
           std::fabs(a.end - b.end) < kEps;
}

// Finds the runs of loop entries that are an arc record's points and
// merges each into its first entry, tagged with the record.
void merge_arc_runs(CsvModel& m)
{
    for (std::size_t s = 0; s < m.loops.size(); ++s) {
        std::vector<int>& loop = m.loops[s];
        std::vector<int>& tags = m.tags[s];
        // With loop 1, 5, 6, 2, 3 and an arc record of points 1, 5, 6, the loop becomes 1, 2, 3
        // with the record's index on entry 1, and points 5 and 6 are marked skip. The arc's end,
        // 2, is the next loop entry and not part of the record.
        for (std::size_t k = 0; k < loop.size(); ++k) {
            for (std::size_t r = 0; r < m.arcs.size(); ++r) {
                const std::vector<int>& pts = m.arcs[r].points;
                // The run must fit in the rest of the loop; it is not followed round from the last
                // entry to the first. This test also keeps std::equal inside the loop.
                if (pts.size() > loop.size() - k)
                    continue;
                if (!std::equal(pts.begin(), pts.end(), loop.begin() + k))
                    continue;
                loop.erase(loop.begin() + k + 1, loop.begin() + k + pts.size());
                tags.erase(tags.begin() + k + 1, tags.begin() + k + pts.size());
                tags[k] = static_cast<int>(r);
                for (std::size_t j = 1; j < pts.size(); ++j) {
                    for (CsvPoint& p : m.points) {
                        if (p.number == pts[j]) {
                            p.skip = true;
                            break;
                        }
                    }
                }
                // The first matching record wins, and the scan goes on with the entry after the
                // merged one.
                break;
            }
        }
    }
}

// A later point on an earlier one is not created; loop entries naming it
// take the earlier number.
void merge_coincident(CsvModel& m)
{
    for (std::size_t j = 1; j < m.points.size(); ++j) {
        // The search starts at the first point, so when three points share one spot both later
        // ones are matched to the first, not to each other.
        for (std::size_t i = 0; i < j; ++i) {
            const CsvPoint& a = m.points[i];
            CsvPoint& b = m.points[j];
            if (std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps) {
                // Points already dropped as arc dividing points were taken out of the matched run
                // before, so no renaming is done for them. This is why merge_arc_runs goes first.
                if (!b.skip) {
                    for (auto& loop : m.loops)
                        for (int& e : loop)
                            if (e == b.number)
                                e = a.number;
                }
                b.skip = true;
                break;
            }
        }
    }
}

struct CsvEdge {
    int start, end;
    int arc;     // record index, -1 straight
    int line;    // line number once created
};

}  // namespace

// Reads the whole file into a CsvModel, merges arcs and coincident points there, then creates
// points, lines and surfaces in that order, since each kind refers to the one before. A failure
// during creation does not undo earlier records. The result is 1 only when the file cannot be
// opened or its header is short; later errors are shown and still give 0.
int ViewModel::ExcelFileRead(const std::string& path, int noRedraw)
{
    m_ModelPath = path;
    if (m_ModelFlag[1] != 1) {
        // A load of kind 2 still draws its mesh.
        if (m_ModelFlag[0] != 2)
            ShowMessage(kCsvFlagOff, kCaptionError, MessageIcon::stop);
        return 0;
    }
    m_EditBusy = 1;
    std::unique_ptr<FILE, FileCloser> fp(std::fopen(path.c_str(), "rb"));
    if (!fp) {
        ShowGLError(kErrCsvOpen);
        m_EditBusy = 0;
        return 1;
    }
    MtScan scan(fp.get());
    std::string header;
    // The first four lines are passed over without looking at their content.
    for (int k = 0; k < 4; ++k) {
        if (!scan.whole_line(header)) {
            ShowGLError(kErrCsvHeader);
            m_EditBusy = 0;
            return 1;
        }
    }

    int points_made = 0, lines_made = 0, arcs_made = 0, surfaces_made = 0;
    bool complete = false;
    try {
        if (AllocFails())
            throw std::bad_alloc();
        CsvModel m;
        // The value goes through a local so that a failed read leaves m_FrontEndValue as it was.
        int front_end = m_FrontEndValue;
        if (!read_body(scan, m, front_end)) {
            ShowGLError(kErrCsvRead);
            // The int only leaves the try block after an error; the range, counts and redraw below
            // still run for what was created.
            throw 0;
        }
        m_FrontEndValue = front_end;
        fp.reset();
        merge_arc_runs(m);
        merge_coincident(m);

        for (const CsvPoint& p : m.points) {
            if (p.skip)
                continue;
            if (points_made == kStoreMaxRecords) {
                ShowGLError(kErrCsvPoints);
                throw 0;
            }
            if (PointDataSet(p.x, p.y, 0.0, p.number) == 0)
                throw 0;
            ++points_made;
        }

        // edge_of holds, for each loop entry, an index into edges. Loops 1, 2, 3, 4 and 2, 5, 6, 3
        // have eight entries but give seven edges, as 3-2 in the second is 2-3 in the first.
        std::vector<std::vector<int>> edge_of(m.loops.size());
        std::vector<CsvEdge> edges;
        for (std::size_t s = 0; s < m.loops.size(); ++s) {
            const std::vector<int>& loop = m.loops[s];
            for (std::size_t k = 0; k < loop.size(); ++k) {
                // The modulo closes the loop: the last entry's edge ends at the first entry.
                CsvEdge e{loop[k], loop[(k + 1) % loop.size()], m.tags[s][k], 0};
                // The loop runs against this arc, so the ends are swapped to go with the record's
                // start and end angles.
                if (e.arc >= 0 && m.arcs[e.arc].direction == -1)
                    std::swap(e.start, e.end);
                int same = -1;
                for (std::size_t q = 0; q < edges.size() && same < 0; ++q) {
                    const CsvEdge& o = edges[q];
                    // A straight edge and an arc between the same two points stay separate lines.
                    bool kinds = (o.arc < 0 && e.arc < 0) ||
                                 (o.arc >= 0 && e.arc >= 0 && same_arc(m.arcs[o.arc], m.arcs[e.arc]));
                    bool ends = (o.start == e.start && o.end == e.end) ||
                                (o.start == e.end && o.end == e.start);
                    if (kinds && ends)
                        same = static_cast<int>(q);
                }
                if (same < 0) {
                    edges.push_back(e);
                    same = static_cast<int>(edges.size()) - 1;
                }
                edge_of[s].push_back(same);
            }
        }
        // Taken by reference because the line number stored here is what the surfaces look up
        // below.
        for (CsvEdge& e : edges) {
            if (lines_made == kStoreMaxRecords) {
                ShowGLError(kErrCsvLines);
                throw 0;
            }
            if (e.arc < 0) {
                e.line = LineDataSet(e.start, e.end);
            } else {
                const CsvArc& a = m.arcs[e.arc];
                e.line = ArcDataSet(a.cx, a.cy, 0.0, a.radius, a.start, a.end, e.start, e.end,
                                    static_cast<int>(a.points.size()));
                // Arcs are counted in lines_made as well, so arcs_made is a part of that number
                // and not an addition to it.
                if (e.line != 0)
                    ++arcs_made;
            }
            if (e.line == 0)
                throw 0;
            ++lines_made;
        }

        bool rejected = false;
        for (std::size_t s = 0; s < m.loops.size(); ++s) {
            if (surfaces_made == kStoreMaxRecords) {
                ShowGLError(kErrCsvSurfaces);
                break;
            }
            const std::vector<int>& loop_edges = edge_of[s];
            int count = static_cast<int>(loop_edges.size());
            // A loop longer than a surface holds cannot become one.
            if (count > kSurfaceMaxLines || !GrowPickList(m_SurfaceCreateList, count)) {
                rejected = true;
                continue;
            }
            std::vector<std::string> numbers;
            // ConnectionCheck takes no arguments, so the pick list has to hold exactly this loop's
            // lines, in loop order, before it is called.
            m_SurfaceCreateList.count = 0;
            for (int e : loop_edges) {
                int b = -1, i = -1;
                LineNumberSearch(edges[e].line, b, i);
                m_SurfaceCreateList.entries[m_SurfaceCreateList.count++] = {b, i};
                numbers.push_back(std::to_string(edges[e].line));
            }
            if (ConnectionCheck() != 0) {
                rejected = true;
                continue;
            }
            if (SurfaceDataSet(numbers, count, m.density[s]) == 0)
                break;
            ++surfaces_made;
        }
        // The list is emptied so that no lines of the last loop stay picked after the load.
        m_SurfaceCreateList.count = 0;
        for (PickEntry& e : m_SurfaceCreateList.entries)
            e = kNoPick;
        if (rejected)
            ShowGLError(kErrCsvSurface);
        complete = !rejected;
    } catch (const std::bad_alloc&) {
        ShowGLError(kErrCsvMalloc);
    } catch (int) {
        // reported; what was created stays
    }

    // An empty model is reported only if no error ended the load and no loop was rejected.
    if (complete && points_made == 0)
        ShowMessage(kCsvNoPoint, kCaptionError, MessageIcon::stop);
    SetModelRange();
    if (m_Frame) {
        m_Frame->ModelCounts = {points_made, lines_made, surfaces_made, arcs_made};
        // Only points, lines and surfaces have a state to set here; the fourth count, arcs, is
        // already within the lines. A count of 0 leaves the state as it was.
        for (int k = 0; k < 3; ++k) {
            if (m_Frame->ModelCounts[k] >= 1)
                m_Frame->EditState[k] = 1;
        }
    }
    m_LabelScale = -1;
    // With noRedraw set, the function returns with m_EditBusy still 1 and nothing drawn. Otherwise
    // the flag is cleared before ReDraw runs.
    if (noRedraw == 0) {
        m_EditBusy = 0;
        ReDraw(1);
    }
    return 0;
}
