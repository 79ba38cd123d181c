// A view and a frame wired to one journal, with the edits recorded the way
// the frame's commands record them, and whole-model snapshots to compare.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "journal_frame.hpp"
#include "view_model.hpp"

// Couples a view model with a frame so that tests can drive the edit journal without a user
// interface. The view and frame subclasses answer dialogs themselves and keep what they were told,
// and Journal points the two at each other on construction. Its helpers play the part of the
// program's commands: change the view's stores, bring the frame's counters into line, then push a
// history entry. Snap turns the stores and counters into plain numbers, so that states before an
// edit and after its undo can be compared with ==.
class JournalView : public ViewModel {
public:
    std::vector<std::string> shown;
    int combo_inits = 0;
    // Answers at once with kAnswerOk, so an edit that asks a question goes on as if it had been
    // agreed to; the text stays in shown for a test to read.
    int ShowMessage(const std::string& text, const char*, MessageIcon, MessageButtons) override
    {
        shown.push_back(text);
        return kAnswerOk;
    }
    void PropertyComboInit() override { ++combo_inits; }
};

class TestFrame : public JournalFrame {
public:
    std::vector<int> errors;
    int FrameErrorShow(int code) override
    {
        errors.push_back(code);
        return 1;
    }
};

struct Journal {
    JournalView view;
    TestFrame frame;
    // An alias into frame, which is declared above it and so exists first. The constructor also
    // stores addresses of view and frame in each other, so a Journal has to stay where it was
    // built.
    EditHistory& h = frame.m_History;

    Journal()
    {
        view.CreateModel();
        view.m_Frame = &frame;
        view.m_Journal = &frame;
        frame.m_JournalView = &view;
    }

    // The create commands: append, count, record.
    int point(double x, double y)
    {
        // A result of 0 means that nothing was appended; counters and history are then left alone,
        // so a refused point leaves no entry behind. The line and arc helpers keep the same rule.
        int n = view.PointDataSet(x, y, 0, -1);
        if (n != 0) {
            ++frame.ModelCounts[0];
            frame.EditState[0] = 1;
            frame.HistoryPush(kOpPoint);
        }
        return n;
    }
    int line(int a, int b)
    {
        int n = view.LineDataSet(a, b);
        if (n != 0) {
            ++frame.ModelCounts[1];
            frame.EditState[1] = 1;
            frame.HistoryPush(kOpLine);
        }
        return n;
    }
    int arc(double cx, double cy, double r, double s, double e, int a, int b)
    {
        // Arcs are kept in the line store, so one arc raises both ModelCounts[1], the lines, and
        // ModelCounts[3], the arcs among them.
        int n = view.ArcDataSet(cx, cy, 0, r, s, e, a, b, 10);
        if (n != 0) {
            ++frame.ModelCounts[1];
            ++frame.ModelCounts[3];
            frame.EditState[1] = 1;
            frame.HistoryPush(kOpArc);
        }
        return n;
    }
    // Returns the view's success flag, not the number of the new surface, unlike the point, line
    // and arc helpers.
    int surface(const std::vector<int>& lines)
    {
        std::vector<std::string> texts;
        for (int n : lines)
            texts.push_back(std::to_string(n));
        int ok = view.SurfaceDataSet(texts, static_cast<int>(texts.size()), 1);
        if (ok) {
            ++frame.ModelCounts[2];
            frame.EditState[2] = 1;
            frame.HistoryPush(kOpSurface);
        }
        return ok;
    }
    // The delete dialogs: the count from the result.
    int erase(int kind, const std::vector<int>& numbers)
    {
        std::vector<std::string> texts;
        for (int n : numbers)
            texts.push_back(std::to_string(n));
        // Kind 0 deletes points, 1 lines and any other value surfaces. The result is how many
        // records of that kind are left; a negative one leaves count and edit state as they were.
        // Unlike the create helpers this pushes no history entry itself.
        int c = static_cast<int>(texts.size());
        int left = kind == 0 ? view.DeletePointEdit(texts, c)
                   : kind == 1 ? view.DeleteLineEdit(texts, c)
                               : view.DeleteSurfaceEdit(texts, c);
        if (left >= 0) {
            frame.ModelCounts[kind] = left;
            frame.EditState[kind] = left > 0 ? 1 : 0;
        }
        return left;
    }
    // A load: control state and model set aside, then a new model.
    void load_begin()
    {
        // Between load_begin and load_end the caller fills the stores and sets ModelCounts and
        // EditState by hand; load_end then records the load as one entry.
        frame.ResetControlData();
        view.ClearWithBackUp();
    }
    void load_end() { frame.HistoryLoadPush(); }
    // A point set onto (x, y) with the merge after it, as a point repair
    // records it; false when the merge refused (the edit is taken back).
    bool set_point_and_merge(int number, double x, double y)
    {
        int b, i;
        if (!view.PointNumberSearch(number, b, i))
            return false;
        // The entry is opened before the point changes, because it has to take the old
        // coordinates; they are overwritten a few lines further down.
        MovePayload* e = frame.OpenEntry(kOpMove, h.moves);
        if (!e)
            return false;
        PointRecord& p = view.m_Points.at(b, i);
        e->mode = 1;
        e->first = p.x;
        e->second = p.y;
        e->moved.append({static_cast<std::int16_t>(b), static_cast<std::int16_t>(i)}, {});
        p.x = x;
        p.y = y;
        frame.HistoryPush(kOpMove);
        // The move is pushed before the merge is tried, so a refusal can be taken back with an
        // ordinary undo. Success therefore leaves at least two entries, kOpMove and kOpMerge, a
        // number the property test relies on.
        if (!view.MargeAll()) {
            frame.OnEditUndo();
            // The undo alone would leave the withdrawn move open to a redo; lowering the limit to
            // top removes it.
            h.redo_limit = h.top;
            return false;
        }
        frame.HistoryPush(kOpMerge);
        // A merge can change the stores, so the flags are derived again from the counts: counts of
        // 3, 1 and 0 give flags 1, 1 and 0.
        for (int k = 0; k < 3; ++k)
            frame.EditState[k] = frame.ModelCounts[k] > 0 ? 1 : 0;
        return true;
    }
};

// Every live record and the frame's counters.
struct ModelSnapshot {
    std::vector<std::vector<double>> points, lines, surfaces;
    std::array<int, 4> counts{};
    std::array<int, 3> edit_state{};
    // Moves and turns are recorded as the step taken, so their undo meets
    // the old coordinates within rounding, not always to the bit.
    bool operator==(const ModelSnapshot& o) const
    {
        auto near = [](const std::vector<std::vector<double>>& a,
                       const std::vector<std::vector<double>>& b) {
            if (a.size() != b.size())
                return false;
            for (std::size_t r = 0; r < a.size(); ++r) {
                if (a[r].size() != b[r].size())
                    return false;
                // The tolerance grows with the value: about 1e-9 near zero and about 1e-6 at 1000.
                // Written as a negated <=, the test also makes a NaN count as a difference.
                for (std::size_t k = 0; k < a[r].size(); ++k)
                    if (!(std::fabs(a[r][k] - b[r][k]) <= 1e-9 * (1 + std::fabs(a[r][k]))))
                        return false;
            }
            return true;
        };
        return counts == o.counts && edit_state == o.edit_state && near(points, o.points) &&
               near(lines, o.lines) && near(surfaces, o.surfaces);
    }
};

inline ModelSnapshot Snap(const Journal& j)
{
    ModelSnapshot s;
    const ViewModel& v = j.view;
    // Records are read by position, so a snapshot also fixes their order in the store; an undo
    // that restores a record at another place does not compare equal.
    for (int p = 0; p < v.m_Points.size(); ++p) {
        const PointRecord& r = v.m_Points.at_pos(p);
        s.points.push_back({double(r.number), r.x, r.y});
    }
    for (int p = 0; p < v.m_Lines.size(); ++p) {
        const LineRecord& r = v.m_Lines.at_pos(p);
        s.lines.push_back({double(r.kind), double(r.number), double(r.start), double(r.end),
                           double(r.division), r.start_angle, r.end_angle, r.radius, r.centre_x,
                           r.centre_y});
    }
    for (int p = 0; p < v.m_Surfaces.size(); ++p) {
        const SurfaceRecord& r = v.m_Surfaces.at_pos(p);
        // Rows differ in length with the boundary: three leading values and three per edge, so a
        // triangle gives 12 numbers.
        std::vector<double> f{double(r.number), double(r.boundary_count), double(r.density)};
        for (int k = 0; k < r.boundary_count; ++k) {
            f.push_back(r.vertices[k]);
            f.push_back(r.lines[k]);
            f.push_back(r.arc_flags[k]);
        }
        s.surfaces.push_back(f);
    }
    s.counts = j.frame.ModelCounts;
    s.edit_state = j.frame.EditState;
    return s;
}

// The point numbers of the store, in store order.
inline std::vector<int> PointNumbers(const ViewModel& v)
{
    std::vector<int> n;
    for (int p = 0; p < v.m_Points.size(); ++p)
        n.push_back(v.m_Points.at_pos(p).number);
    return n;
}
