// Writing the model back to the model CSV: surfaces oriented clockwise,
// coincident points merged, arcs written as their dividing points with
// arc records, divisions capped so that no loop exceeds 250 points. Both
// files are written as temporaries beside their targets and renamed only
// after a complete write, so a failed save leaves the old files whole.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "hard_link.hpp"
#include "view_model.hpp"

namespace {

constexpr double kEps = 1e-7;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr int kLoopMax = 250;
constexpr int kErrWritePoint = 59;
constexpr int kErrWriteExit = 60;

constexpr const char* kAskClosing = "形状が変更されています。Excelに保存しますか？";
constexpr const char* kAskSave = "Excelに保存しますか？";
constexpr const char* kNoFile = "ファイル取得に失敗しました";
constexpr const char* kAskOverwrite = "既存ファイルです，上書きしますか？";
constexpr const char* kNoSurface = "領域が一つも定義されていません";
constexpr const char* kOrderError = "領域設定順エラー";
constexpr const char* kCannotWrite = "書込みできません＜Excelとのリンクに異常があります＞";
constexpr const char* kAskCapped =
    "輪郭点数が250を超え,ライン分割数の自動調整を行います。よろしいですか？";
constexpr const char* kLoopTooLong = "輪郭点数が250を超えるため保存できません";

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

const PointRecord* point_of(const ViewModel& v, int number)
{
    int b = -1, i = -1;
    return v.PointNumberSearch(number, b, i) ? &v.m_Points.at(b, i) : nullptr;
}
LineRecord* line_of(ViewModel& v, int number)
{
    int b = -1, i = -1;
    return v.LineNumberSearch(number, b, i) ? &v.m_Lines.at(b, i) : nullptr;
}

// Twice the signed area of the surface's polygon, an extra vertex at the
// middle angle of every arc edge; positive when counter-clockwise.
double loop_area(ViewModel& v, const SurfaceRecord& s)
{
    std::vector<std::pair<double, double>> poly;
    for (int k = 0; k < s.boundary_count; ++k) {
        if (const PointRecord* p = point_of(v, s.vertices[k]))
            poly.emplace_back(p->x, p->y);
        const LineRecord* l = line_of(v, s.lines[k]);
        if (l && l->kind == kLineArc) {
            // Without this extra vertex a circle made of two half arcs would be two vertices with
            // no area. With centre 0,0, radius 1 and arcs 0 to 180 and 180 to 360 the polygon is
            // (1,0), (0,1), (-1,0), (0,-1); each of the four terms adds 1, so the result is 4,
            // counter-clockwise.
            double a = (l->start_angle + l->end_angle) / 2 * kDegree;
            poly.emplace_back(l->centre_x + l->radius * std::cos(a),
                              l->centre_y + l->radius * std::sin(a));
        }
    }
    double area = 0;
    for (std::size_t k = 0; k < poly.size(); ++k) {
        const auto& a = poly[k];
        const auto& b = poly[(k + 1) % poly.size()];
        area += a.first * b.second - b.first * a.second;
    }
    return area;
}

// Vertex k is the start of line k, so vertex 0 stays in place while the lines turn round
// completely: vertices A, B, C with lines AB, BC, CA become A, C, B with CA, BC, AB.
void reverse_surface(SurfaceRecord& s)
{
    int n = s.boundary_count;
    std::reverse(s.vertices + 1, s.vertices + n);
    std::reverse(s.lines, s.lines + n);
    std::reverse(s.arc_flags, s.arc_flags + n);
}

bool shares_line(const SurfaceRecord& a, const SurfaceRecord& b)
{
    for (int i = 0; i < a.boundary_count; ++i)
        for (int j = 0; j < b.boundary_count; ++j)
            if (a.lines[i] == b.lines[j])
                return true;
    return false;
}

std::string read_all(const std::string& path)
{
    std::string text;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return text;
    char buf[256];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        text.append(buf, got);
    return text;
}

}  // namespace

// Finds or adds one dividing point. Returns the number of a written point already within
// m_Tolerance, 0 when a record numbered highest + 1 was appended, or -1 after showing the error
// when reserve does not succeed. On 0 the caller must raise its own highest, or the next new point
// would get the same number.
int ViewModel::ExcelWritePoint(double cx, double cy, double radius, double angle, int highest)
{
    double a = angle * kDegree;
    double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
    for (int pos = 0; pos < m_Points.size(); ++pos) {
        const PointRecord& p = m_Points.at_pos(pos);
        if (p.state != -1 && std::fabs(p.x - x) < m_Tolerance && std::fabs(p.y - y) < m_Tolerance)
            return p.number;
    }
    if (m_Points.reserve(m_AllocFault) != StoreReserve::ok) {
        ShowGLError(kErrWritePoint);
        return -1;
    }
    PointRecord& rec = m_Points.tail_record();
    rec = PointRecord{};
    rec.number = highest + 1;
    rec.x = x;
    rec.y = y;
    m_Points.advance();
    return 0;
}

// Asks, picks the target, checks the surfaces, reworks the store for writing, fills the
// temporaries, restores the store and renames. m_LinkMode 0 writes to m_LinkPath with the arcs in
// a file of their own; other modes ask for a path and append the arcs to the model file. An
// m_Modified of 3 on entry marks a save raised by closing.
void ViewModel::ExcelFileWriteExit()
{
    FrameData dummy;
    FrameData& frame = m_Frame ? *m_Frame : dummy;
    if (frame.m_MeshLoaded[0] || frame.m_MeshLoaded[1])
        return;
    auto closing_rule = [&] {
        if (frame.m_Modified == 3)
            frame.m_Modified = 1;
    };
    auto error = [&](const char* text) {
        ShowMessage(text, kCaptionError, MessageIcon::stop);
        closing_rule();
    };
    if (frame.m_LinkMode != 2) {
        bool closing = frame.m_Modified == 3;
        int answer = ShowMessage(closing ? kAskClosing : kAskSave, kCaptionConfirm,
                                 MessageIcon::question,
                                 closing ? MessageButtons::yes_no_cancel : MessageButtons::yes_no);
        // No while closing clears m_Modified, cancel sets it to 1 and so ends the closing state,
        // and No outside closing leaves it as it was.
        if (answer != kAnswerYes) {
            if (closing)
                frame.m_Modified = 0;
            if (answer == kAnswerCancel)
                frame.m_Modified = 1;
            return;
        }
    }
    if (frame.m_LinkMode == 0) {
        m_ModelPath = m_LinkPath;
    } else {
        std::string chosen;
        if (!AskSavePath(chosen))
            return;
        if (chosen.empty()) {
            ShowMessage(kNoFile, kCaptionError, MessageIcon::stop);
            return;
        }
        std::error_code ec;
        if (std::filesystem::exists(chosen, ec)) {
            if (ShowMessage(kAskOverwrite, kCaptionConfirm, MessageIcon::question,
                            MessageButtons::yes_no) != kAnswerYes) {
                // Mode 2 makes the nested call skip the save question and go straight to asking
                // for another path. That call does the whole save, so this one returns once the
                // mode is set to 1.
                frame.m_LinkMode = 2;
                ExcelFileWriteExit();
                frame.m_LinkMode = 1;
                return;
            }
        }
        m_ModelPath = chosen;
    }
    if (m_Surfaces.size() == 0) {
        error(kNoSurface);
        return;
    }
    // Each surface after the first must share a line number with some earlier surface.
    for (int s = 1; s < m_Surfaces.size(); ++s) {
        bool linked = false;
        for (int t = 0; t < s && !linked; ++t)
            linked = shares_line(m_Surfaces.at_pos(s), m_Surfaces.at_pos(t));
        if (!linked) {
            error(kOrderError);
            return;
        }
    }
    // The arc file replaces the model file's ".csv"; a shorter name has
    // nothing to replace.
    const std::string model_path = m_ModelPath;
    if (model_path.size() < 4) {
        error(kCannotWrite);
        return;
    }
    // For example model.csv gives model_arc.csv; the last four characters are cut whatever they
    // are.
    const std::string arc_path = model_path.substr(0, model_path.size() - 4) + "_arc.csv";
    const std::string model_tmp = model_path + ".part";
    const std::string arc_tmp = arc_path + ".part";
    File model(fopen_unlinked(model_tmp.c_str(), "wb"));
    File arcs(model ? fopen_unlinked(arc_tmp.c_str(), "wb") : nullptr);
    // The files are closed before removal because Windows normally refuses to delete a file that
    // is open.
    auto drop_temporaries = [&] {
        model.reset();
        arcs.reset();
        std::remove(model_tmp.c_str());
        std::remove(arc_tmp.c_str());
    };
    if (!model || !arcs) {
        drop_temporaries();
        error(kCannotWrite);
        return;
    }
    // The second number tells whether the arc records follow in this same file (1) or stand in the
    // separate arc file (0).
    std::fprintf(model.get(), "%d\n%d\n%d\n", m_ModelFlag[0], frame.m_LinkMode == 0 ? 0 : 1, 1);

    // Saved state the write changes and gives back.
    const int points_before = m_Points.size();
    std::vector<std::pair<int, int>> line_ends;
    std::vector<std::vector<int>> vertices;
    std::vector<int> written;    // written division per line position
    try {
        if (AllocFails())
            throw std::bad_alloc();
        for (int p = 0; p < m_Lines.size(); ++p)
            line_ends.emplace_back(m_Lines.at_pos(p).start, m_Lines.at_pos(p).end);
        for (int s = 0; s < m_Surfaces.size(); ++s) {
            const SurfaceRecord& r = m_Surfaces.at_pos(s);
            vertices.emplace_back(r.vertices, r.vertices + r.boundary_count);
        }
        written.assign(m_Lines.size(), 1);
    } catch (const std::bad_alloc&) {
        drop_temporaries();
        ShowGLError(kErrWriteExit);
        closing_rule();
        return;
    }
    // Puts back what the write changes, except the reversal. The tail goes first: it cuts off the
    // appended dividing points, so the loop below touches the original ones alone. With 2345
    // points before, the mark is block 2, index 345.
    auto restore = [&] {
        m_Points.tail = StoreMark{points_before / kStoreBlockSize, points_before % kStoreBlockSize};
        for (int p = 0; p < m_Points.size(); ++p)
            m_Points.at_pos(p).state = 0;
        for (int p = 0; p < m_Lines.size(); ++p) {
            m_Lines.at_pos(p).start = line_ends[p].first;
            m_Lines.at_pos(p).end = line_ends[p].second;
        }
        for (int s = 0; s < m_Surfaces.size(); ++s) {
            SurfaceRecord& r = m_Surfaces.at_pos(s);
            std::copy(vertices[s].begin(), vertices[s].end(), r.vertices);
            r.work = 0;
        }
    };

    // Clockwise loops; the reversal stays in the store.
    for (int s = 0; s < m_Surfaces.size(); ++s) {
        SurfaceRecord& r = m_Surfaces.at_pos(s);
        if (loop_area(*this, r) > 0) {
            reverse_surface(r);
            // The saved vertices must follow the reversal; otherwise restore would pair the old
            // vertex order with the reversed lines.
            vertices[s].assign(r.vertices, r.vertices + r.boundary_count);
        }
    }

    // Coincident points collapse to the first; unused points are left out.
    for (int j = 0; j < m_Points.size(); ++j) {
        PointRecord& b = m_Points.at_pos(j);
        b.state = 0;
        b.link = 0;
        // Points already merged away are passed over, so a link names a survivor and linked needs
        // a single hop. With x at 0, 0.6e-7 and 1.2e-7 the second joins the first, while the
        // third, too far from the first, stays although it is near the second.
        for (int i = 0; i < j; ++i) {
            const PointRecord& a = m_Points.at_pos(i);
            if (a.state != -1 && std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps) {
                b.state = -1;
                b.link = a.number;
                break;
            }
        }
    }
    auto linked = [&](int number) {
        int blk = -1, idx = -1;
        if (PointNumberSearch(number, blk, idx)) {
            const PointRecord& p = m_Points.at(blk, idx);
            if (p.state == -1 && p.link != 0)
                return p.link;
        }
        return number;
    };
    // Line ends are mapped as well as vertices, because an arc's direction is later found by
    // comparing its start with the vertex.
    for (int p = 0; p < m_Lines.size(); ++p) {
        LineRecord& l = m_Lines.at_pos(p);
        l.start = linked(l.start);
        l.end = linked(l.end);
    }
    std::vector<int> used;
    for (int s = 0; s < m_Surfaces.size(); ++s) {
        SurfaceRecord& r = m_Surfaces.at_pos(s);
        r.work = 0;
        for (int k = 0; k < r.boundary_count; ++k) {
            r.vertices[k] = linked(r.vertices[k]);
            used.push_back(r.vertices[k]);
        }
    }
    // Dividing points are numbered on from the highest written number, so the number of a left-out
    // point can come up again: with points 1 to 12 and 12 unused, the first new point is 12. The
    // left-out record is not written, and restore removes the new one.
    int highest = 0;
    for (int p = 0; p < m_Points.size(); ++p) {
        PointRecord& pt = m_Points.at_pos(p);
        if (std::find(used.begin(), used.end(), pt.number) == used.end())
            pt.state = -1;
        if (pt.state != -1)
            highest = std::max(highest, pt.number);
    }

    // Written divisions: capped at 250 and scaled down for long loops, at
    // least 2 wherever scaling applied so that every record has a
    // dividing point.
    for (int p = 0; p < m_Lines.size(); ++p) {
        const LineRecord& l = m_Lines.at_pos(p);
        written[p] = l.kind == kLineArc ? std::min(l.division, kLoopMax) : 1;
    }
    int limited = 0;
    auto line_pos = [&](int number) {
        int b = -1, i = -1;
        return LineNumberSearch(number, b, i) ? b * kStoreBlockSize + i : -1;
    };
    for (int s = 0; s < m_Surfaces.size(); ++s) {
        const SurfaceRecord& r = m_Surfaces.at_pos(s);
        long sum = 0;
        for (int k = 0; k < r.boundary_count; ++k) {
            int p = line_pos(r.lines[k]);
            sum += p < 0 ? 1 : m_Lines.at_pos(p).division;
        }
        if (sum <= kLoopMax)
            continue;
        ++limited;
        for (int k = 0; k < r.boundary_count; ++k) {
            int p = line_pos(r.lines[k]);
            if (p < 0 || m_Lines.at_pos(p).kind != kLineArc)
                continue;
            // Shares out the room left after one point per boundary line in proportion to the
            // divisions. Two arcs of 200 and two straight lines give sum 402 and 246.0 / 402 *
            // 200, cut to 122, so the loop has 244 + 2 = 246 points.
            int cap = static_cast<int>(static_cast<double>(kLoopMax - r.boundary_count) / sum *
                                       m_Lines.at_pos(p).division);
            // An arc shared by two surfaces keeps the smaller cap, so both loops run through the
            // same dividing points.
            written[p] = std::min(written[p], std::max(cap, 2));
        }
    }
    std::vector<int> loop_length(m_Surfaces.size());
    for (int s = 0; s < m_Surfaces.size(); ++s) {
        SurfaceRecord& r = m_Surfaces.at_pos(s);
        // Predicts the number of points the loop will write, since the counts stand ahead of the
        // point lists in the file; the tests here must match those of the writing loop. An arc
        // gives its start and its inner dividing points, its end being the next line's start.
        // Three straight sides and an arc of 8 give 11.
        int length = 0;
        for (int k = 0; k < r.boundary_count; ++k) {
            int p = line_pos(r.lines[k]);
            bool arc = p >= 0 && m_Lines.at_pos(p).kind == kLineArc;
            int next = r.vertices[(k + 1) % r.boundary_count];
            if (arc)
                length += written[p];
            else if (r.vertices[k] != next)
                ++length;
            else
                ++r.work;    // dropped vertex
        }
        // The lower bound of 2 can defeat the scaling: 130 arcs of division 2 have sum 260 and a
        // cap of 0, raised to 2, which leaves 260 points.
        if (length > kLoopMax) {
            restore();
            drop_temporaries();
            error(kLoopTooLong);
            return;
        }
        loop_length[s] = length;
    }

    std::fprintf(model.get(), "TITLE\n%d,%d\n", m_Surfaces.size(), m_FrontEndValue);
    for (int s = 0; s < m_Surfaces.size(); ++s)
        std::fprintf(model.get(), s + 1 < m_Surfaces.size() ? "%d," : "%d\n", loop_length[s]);

    bool point_failed = false;
    int serial = 0;
    for (int s = 0; s < m_Surfaces.size() && !point_failed; ++s) {
        const SurfaceRecord& r = m_Surfaces.at_pos(s);
        std::vector<int> out;
        for (int k = 0; k < r.boundary_count && !point_failed; ++k) {
            int p = line_pos(r.lines[k]);
            int v = r.vertices[k];
            if (p < 0 || m_Lines.at_pos(p).kind != kLineArc) {
                if (v != r.vertices[(k + 1) % r.boundary_count])
                    out.push_back(v);
                continue;
            }
            const LineRecord l = m_Lines.at_pos(p);
            int d = written[p];
            int direction = l.start == v ? 1 : -1;
            std::vector<int> run{v};
            double step = (l.end_angle - l.start_angle) / d;
            for (int j = 1; j < d; ++j) {
                // Both directions divide at the same angles, counted from start_angle, so a
                // neighbouring surface finds the points already stored. An arc from 0 to 90 with d
                // = 3 gives 30 and 60 forwards, 60 and 30 backwards.
                int m = direction == 1 ? j : d - j;
                int got = ExcelWritePoint(l.centre_x, l.centre_y, l.radius,
                                          l.start_angle + m * step, highest);
                if (got < 0) {
                    point_failed = true;
                    break;
                }
                if (got == 0)
                    got = ++highest;
                run.push_back(got);
            }
            if (point_failed)
                break;
            // One arc record: serial number, geometry, division and direction, then the d points
            // of the run without the arc's end point.
            std::fprintf(arcs.get(), "%d\n%.10lf,%.10lf,%.10lf,%.10lf,%.10lf\n%d,%d\n", ++serial,
                         l.centre_x, l.centre_y, l.radius, l.start_angle, l.end_angle, d,
                         direction);
            for (std::size_t j = 0; j < run.size(); ++j)
                std::fprintf(arcs.get(), j + 1 < run.size() ? "%d," : "%d\n", run[j]);
            out.insert(out.end(), run.begin(), run.end());
        }
        for (std::size_t j = 0; j < out.size(); ++j)
            std::fprintf(model.get(), j + 1 < out.size() ? "%d," : "%d\n", out[j]);
    }
    // No message is needed here, as ExcelWritePoint has already shown one.
    if (point_failed) {
        restore();
        drop_temporaries();
        frame.m_Modified = 1;
        return;
    }
    std::fprintf(arcs.get(), "0\n");
    int remaining = 0;
    for (int p = 0; p < m_Points.size(); ++p)
        remaining += m_Points.at_pos(p).state != -1;
    std::fprintf(model.get(), "%d\n", remaining);
    for (int p = 0; p < m_Points.size(); ++p) {
        const PointRecord& pt = m_Points.at_pos(p);
        if (pt.state != -1)
            std::fprintf(model.get(), "%d,%lf,%lf\n", pt.number, pt.x, pt.y);
    }
    for (int s = 0; s < m_Surfaces.size(); ++s)
        std::fprintf(model.get(), s + 1 < m_Surfaces.size() ? "%d," : "%d\n",
                     m_Surfaces.at_pos(s).density);
    // Must wait until the points are written, and must come before SetModelRange, whose extents
    // would otherwise take in the dividing points.
    restore();
    SetModelRange();

    // Buffered data can fail as late as the flush, so the error flags are read after it.
    bool flushed = std::fflush(arcs.get()) == 0 && std::fflush(model.get()) == 0 &&
                   !std::ferror(arcs.get()) && !std::ferror(model.get());
    arcs.reset();
    if (flushed && frame.m_LinkMode != 0) {
        std::fprintf(model.get(), "%d\n", serial);
        std::string records = read_all(arc_tmp);
        flushed = std::fwrite(records.data(), 1, records.size(), model.get()) == records.size();
    }
    // release gives up the file so that the result of fclose can be tested; fclose stands first in
    // the condition so that it runs even after an earlier failure.
    flushed = std::fclose(model.release()) == 0 && flushed;
    std::error_code ec;
    if (flushed && frame.m_LinkMode == 0)
        std::filesystem::rename(arc_tmp, arc_path, ec);
    if (flushed && !ec)
        std::filesystem::rename(model_tmp, model_path, ec);
    if (!flushed || ec) {
        drop_temporaries();
        error(kCannotWrite);
        frame.m_Modified = 1;
        return;
    }
    frame.m_Modified = 0;
    // The arcs are inside the model file in these modes, so the temporary and an arc file left
    // under the matching name are removed.
    if (frame.m_LinkMode != 0) {
        std::remove(arc_tmp.c_str());
        std::remove(arc_path.c_str());
        frame.m_Modified = 1;
    }
    if (limited > 0 &&
        ShowMessage(kAskCapped, kCaptionConfirm, MessageIcon::question, MessageButtons::yes_no) !=
            kAnswerYes)
        frame.m_Modified = 1;
}
