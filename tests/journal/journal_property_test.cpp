// Seeded random editing sessions: after every action the whole model is
// snapshotted; undoing everything must meet the snapshots in reverse, and
// redoing everything must meet them again in order.
#include <gtest/gtest.h>

#include <random>

#include "journal_model.hpp"

namespace {

// Runs random sessions on a Journal and then walks the history back to its start and forward
// again. Session::act performs one action picked by the seeded generator, and settle files the
// resulting state as a Step under the history top it belongs to. One action may push several
// entries, so steps are matched by top and not by counting undos. The counters in Session record
// how often the rarer paths were taken, and the test demands a minimum of each over all seeds.
struct Step {
    int top;
    ModelSnapshot snap;
    std::string action;
};

// Counts the arcs afresh from the line store, as an independent check on ModelCounts[3].
int ArcsIn(const ViewModel& v)
{
    int arcs = 0;
    for (int p = 0; p < v.m_Lines.size(); ++p)
        arcs += v.m_Lines.at_pos(p).kind == kLineArc ? 1 : 0;
    return arcs;
}

// The frame's counters are kept apart from the stores, so an edit or undo that updates one and
// forgets the other shows here. EXPECT lets the session go on and report further mismatches.
void ExpectCountsMatchStores(const Journal& j, const std::string& where)
{
    EXPECT_EQ(j.frame.ModelCounts[0], j.view.m_Points.size()) << where;
    EXPECT_EQ(j.frame.ModelCounts[1], j.view.m_Lines.size()) << where;
    EXPECT_EQ(j.frame.ModelCounts[2], j.view.m_Surfaces.size()) << where;
    EXPECT_EQ(j.frame.ModelCounts[3], ArcsIn(j.view)) << where;
}

class Session {
public:
    explicit Session(unsigned seed) : rng(seed) {}

    // Gives 0 to n - 1, so n must be at least 1; callers test for empty stores first. A seed
    // repeats its session within one build, but another standard library or compiler may draw
    // differently.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double coordinate() { return pick(4) * 10.0; }    // few places: points coincide

    // Gives 0 for an empty store, the same value the create calls return when they append nothing.
    int random_point_number()
    {
        const auto& s = j.view.m_Points;
        return s.size() == 0 ? 0 : s.at_pos(pick(s.size())).number;
    }
    int random_line_number()
    {
        const auto& s = j.view.m_Lines;
        return s.size() == 0 ? 0 : s.at_pos(pick(s.size())).number;
    }

    // One user action; its name for the failure messages.
    std::string act()
    {
        int pts = j.view.m_Points.size();
        switch (pick(16)) {
        case 0:
        case 1:
            j.point(coordinate(), coordinate());
            return "point";
        case 2:
            // When there are too few points or the same one is drawn twice nothing is done, yet
            // the name is still returned; settle then sees an unchanged top and adds no step.
            if (pts >= 2) {
                int a = random_point_number(), b = random_point_number();
                if (a != b)
                    j.line(a, b);
            }
            return "line";
        case 3:
            if (pts >= 2) {
                // The end angle is 90, 135 or 180 degrees. Centre and radius are not fitted to the
                // two end points, so the arc need not pass through them.
                int a = random_point_number(), b = random_point_number();
                if (a != b)
                    j.arc(coordinate(), coordinate(), 5, 0, 90 + pick(3) * 45, a, b);
            }
            return "arc";
        case 4: {
            // A triangle with its surface, each part its own entry.
            int a = j.point(coordinate(), coordinate());
            settle("triangle point");
            // Coordinates are multiples of ten, so adding 1 to b's x and to c's y keeps the
            // corners distinct and off one straight line, whatever is drawn. With a at (10, 20),
            // for example, b may be (11, 20) and c (10, 21).
            int b = j.point(coordinate() + 1, coordinate());
            settle("triangle point");
            int c = j.point(coordinate(), coordinate() + 1);
            settle("triangle point");
            int l1 = j.line(a, b);
            settle("triangle line");
            int l2 = j.line(b, c);
            settle("triangle line");
            int l3 = j.line(c, a);
            settle("triangle line");
            // No settle follows here, because the test's own call after act() files the surface
            // under the name triangle.
            j.surface({l1, l2, l3});
            return "triangle";
        }
        case 5:
            // The list may name the same point twice, and its third number is fixed instead of
            // drawn from the store.
            if (pts > 0)
                j.erase(0, {random_point_number(), random_point_number(), 999999});
            return "delete points";
        case 6:
            if (j.view.m_Lines.size() > 0)
                j.erase(1, {random_line_number(), random_line_number()});
            return "delete lines";
        case 7:
            if (j.view.m_Surfaces.size() > 0)
                j.erase(2, {j.view.m_Surfaces.at_pos(pick(j.view.m_Surfaces.size())).number});
            return "delete surfaces";
        case 8:
        case 9:
            if (pts >= 2) {
                // Onto another point's place, so that the merge has work.
                int target = pick(pts);
                // The coordinates are passed on by value, so it does no harm that q refers into
                // the store being edited. The moved point may also be the target itself.
                const PointRecord& q = j.view.m_Points.at_pos(target);
                j.set_point_and_merge(random_point_number(), q.x, q.y);
            }
            return "set and merge";
        case 11: {
            // Copies of one kind, moved or turned a quarter.
            int kind = pick(3);
            const int sizes[] = {pts, j.view.m_Lines.size(), j.view.m_Surfaces.size()};
            if (sizes[kind] == 0)
                return "copy";
            std::vector<std::string> list;
            // One or two numbers, drawn independently, so a list of two can hold the same record
            // twice.
            for (int k = 0, n = 1 + pick(2); k < n; ++k) {
                int pos = pick(sizes[kind]);
                int number = kind == 0   ? j.view.m_Points.at_pos(pos).number
                             : kind == 1 ? j.view.m_Lines.at_pos(pos).number
                                         : j.view.m_Surfaces.at_pos(pos).number;
                list.push_back(std::to_string(number));
            }
            // Mode 1 passes c = 1 and d = 0; mode 2 passes d = 90 and c = 1 or -1 with equal
            // chance. The draw for the sign happens only in mode 2.
            int mode = 1 + pick(2);
            double a = coordinate(), b = coordinate();
            double c = mode == 2 && pick(2) ? -1 : 1, d = mode == 2 ? 90 : 0;
            int copies = 1 + pick(2), count = static_cast<int>(list.size());
            int made = kind == 0   ? j.view.CopyPointEdit(list, count, a, b, c, d, copies, mode)
                       : kind == 1 ? j.view.CopyLineEdit(list, count, a, b, c, d, copies, mode)
                                   : j.view.CopySurfaceEdit(list, count, a, b, c, d, copies, mode);
            copies_made += made > 0 ? 1 : 0;
            return "copy";
        }
        case 12:
            // A few pairs, since most meet at an end or nowhere.
            for (int tries = 0; tries < 6 && j.view.m_Lines.size() >= 2; ++tries) {
                std::vector<std::string> pair{std::to_string(random_line_number()),
                                              std::to_string(random_line_number())};
                // A result of 1 is a split that was made. Only -2 leads to another pair; any other
                // result ends the tries, so one action makes at most one split.
                int result = j.view.BreakLineEdit(pair, pick(2));
                breaks += result == 1 ? 1 : 0;
                if (result != -2)
                    break;
            }
            return "break";
        case 13: {
            // Points set or moved on the coordinate grid, so that merges and
            // broken surfaces both happen. Turns stay out: their undo turns
            // back and meets the old coordinates only within rounding.
            if (pts == 0)
                return "repair";
            int kind = pick(3);
            // Both values are -10, 0, 10 or 20, so a move by them keeps grid points on multiples
            // of ten and lets them land on each other.
            double a = coordinate() - 10, b = coordinate() - 10;
            std::string first = std::to_string(random_point_number());
            std::string second = std::to_string(random_point_number());
            int r;
            // Kind 2 repairs a line, but without lines in the model it falls through to the point
            // repair in mode 2.
            if (kind == 2 && j.view.m_Lines.size() > 0) {
                std::string line = std::to_string(random_line_number());
                r = j.view.RepairLineEdit({line}, 1, a, b, 0, 0, 1);
            } else {
                int mode = kind == 0 ? 1 : 2;
                r = j.view.RepairPointEdit({first, second}, mode, a, b, 0, 0, mode);
            }
            // After a repair that went through, the edit flags are set from the counts, as
            // set_point_and_merge does after its merge.
            if (r == 1) {
                for (int k = 0; k < 3; ++k)
                    j.frame.EditState[k] = j.frame.ModelCounts[k] > 0 ? 1 : 0;
            }
            repairs_taken_back += r == 0 ? 1 : 0;
            return "repair";
        }
        case 14:
            if (pick(2) == 0) {
                // A half circle closed through a point just inside it, each
                // part its own entry: two segments make B-D cross the arc's
                // chord, so that count is withdrawn.
                double ox = coordinate(), oy = coordinate();
                int a = j.point(ox + 10, oy);
                settle("crescent point");
                int b = j.point(ox - 10, oy);
                settle("crescent point");
                // Relative to the centre this is (8, 3), at distance sqrt(73), about 8.54, and so
                // inside the radius of 10. With two segments the arc's chord runs from (10, 0) to
                // (0, 10), where x + y = 10; 8 + 3 = 11 lies beyond it, so the line from (-10, 0)
                // has to cross the chord.
                int d = j.point(ox + 8, oy + 3);
                settle("crescent point");
                int arc = j.arc(ox, oy, 10, 0, 180, a, b);
                settle("crescent arc");
                int bd = j.line(b, d);
                settle("crescent line");
                int da = j.line(d, a);
                settle("crescent line");
                j.surface({arc, bd, da});
                settle("crescent surface");
                // A result of 0 means that the new division was withdrawn; the line below counts
                // it.
                int r = j.view.DividedArcEdit({std::to_string(arc)}, 1, 2);
                divisions_taken_back += r == 0 ? 1 : 0;
            } else if (j.view.m_Lines.size() > 0) {
                // The numbers are drawn from the whole line store, so they may belong to straight
                // lines or be the same one twice. New arcs start with 10 divisions, so 10 can also
                // ask for what is already there.
                const int divisions[] = {2, 3, 10, 40};
                std::string first = std::to_string(random_line_number());
                std::string second = std::to_string(random_line_number());
                int r = j.view.DividedArcEdit({first, second}, 2, divisions[pick(4)]);
                divisions_taken_back += r == 0 ? 1 : 0;
            }
            return "divide";
        case 15: {
            int before = j.view.m_Surfaces.size();
            j.view.AutoSurfaceEdit();
            // The flag is set here from the count, whether or not surfaces were added.
            j.frame.EditState[2] = j.frame.ModelCounts[2] != 0 ? 1 : 0;
            auto_surfaces += j.view.m_Surfaces.size() - before;
            return "auto";
        }
        // Only the value 10 gets here, about one action in sixteen. The counts are written by hand
        // for one to four points and one line, so they have to agree with the calls just above.
        default: {
            j.load_begin();
            int n = 1 + pick(4);
            for (int k = 0; k < n; ++k)
                j.view.PointDataSet(coordinate(), coordinate(), 0, -1);
            j.view.LineDataSet(1, 2);
            j.frame.ModelCounts = {n, 1, 0, 0};
            j.frame.EditState = {1, 1, 0};
            j.load_end();
            return "load";
        }
        }
    }

    // Snapshot after an action; a load first drops what it discards.
    void settle(const std::string& action, int last_load = -1, int top = 0)
    {
        // A new load discards the history up to and including the previous load's entry. With
        // last_load = 4 and top = 9, steps with tops 5 to 9 are kept and renumbered 0 to 4; the
        // state right after the old load becomes the new start. A last_load of -1 means that there
        // was no earlier load.
        if (action == "load" && last_load != -1 && last_load < top) {
            std::vector<Step> kept;
            for (Step& st : steps) {
                if (st.top >= last_load + 1) {
                    st.top -= last_load + 1;
                    kept.push_back(st);
                }
            }
            steps = kept;
        }
        // Move and merge account for two entries, so a larger gain means that the merge recorded
        // deletes as well. This must run before the new step is filed, while steps.back() still
        // holds the top from before the action.
        if (action == "set and merge" && j.h.top > steps.back().top + 2)
            ++merges_with_deletes;
        // The old top is also the index of the first entry this action pushed, so its code tells
        // how the repair began.
        if (action == "repair" && j.h.top > steps.back().top + 2 &&
            j.h.codes[steps.back().top] == kOpPoint)
            ++repairs_detaching;
        if (action == "load")
            ++loads;
        // An unchanged top means no step of its own. The last snapshot is then replaced, so that
        // the undo is held to the state as the action left it.
        if (j.h.top != steps.back().top)
            steps.push_back({j.h.top, Snap(j), action});
        else
            steps.back().snap = Snap(j);    // nothing recorded, nothing to undo
    }

    int merges_with_deletes = 0, loads = 0, copies_made = 0, breaks = 0;
    int repairs_taken_back = 0, repairs_detaching = 0, divisions_taken_back = 0;
    int auto_surfaces = 0;
    std::mt19937 rng;
    Journal j;
    // Must stay below j: members are initialised in declaration order, and this first step takes a
    // snapshot of j. It also means that steps.back() exists from the start.
    std::vector<Step> steps{{0, Snap(j), "start"}};
};

TEST(JournalProperty, UndoAllAndRedoAllMeetEverySnapshot)
{
    int merges_with_deletes = 0, loads = 0, copies_made = 0, breaks = 0;
    int repairs_taken_back = 0, repairs_detaching = 0, divisions_taken_back = 0;
    int auto_surfaces = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Session s(seed);
        Journal& j = s.j;
        std::vector<Step>& steps = s.steps;
        for (int a = 0; a < 60; ++a) {
            // Both are read before act(), because a load changes them and settle needs the old
            // values to know what was dropped.
            int last_load = j.h.last_load, top = j.h.top;
            std::string action = s.act();
            s.settle(action, last_load, top);
            ExpectCountsMatchStores(j, "seed " + std::to_string(seed) + " after " + action);
        }
        // A single action can push many entries, a triangle up to seven, so the 60 actions alone
        // do not bound the history.
        ASSERT_LT(j.h.top, kHistoryEntries);

        // Undo everything.
        std::size_t at = steps.size() - 1;
        while (j.h.top > 0) {
            int before = j.h.top;
            j.frame.OnEditUndo();
            // An undo that leaves top where it was would keep this loop running for ever, so the
            // test stops there.
            ASSERT_LT(j.h.top, before);
            // Goes back to the latest step whose top is not above the current one. One undo may
            // remove a whole group of entries, but it has to land exactly on a recorded step;
            // stopping inside a group fails the next check.
            while (at > 0 && steps[at].top > j.h.top)
                --at;
            ASSERT_EQ(steps[at].top, j.h.top) << "seed " << seed << ": undo left a group cut";
            ASSERT_EQ(steps[at].snap, Snap(j))
                << "seed " << seed << ": undo of " << steps[at + 1].action;
            ExpectCountsMatchStores(j, "undo, seed " + std::to_string(seed));
        }
        ASSERT_EQ(at, 0u);

        // Redo everything.
        while (j.h.top < j.h.redo_limit) {
            j.frame.OnEditRedo();
            // Climbs to the first step that reaches the new top, the mirror of the search in the
            // undo loop; the equality below then rejects a redo that stops inside a group.
            while (at + 1 < steps.size() && steps[at].top < j.h.top)
                ++at;
            ASSERT_EQ(steps[at].top, j.h.top) << "seed " << seed;
            ASSERT_EQ(steps[at].snap, Snap(j)) << "seed " << seed << ": redo of " << steps[at].action;
        }
        ASSERT_EQ(at, steps.size() - 1);
        // Summed over the seeds, since a single session of 60 actions may miss a rare path
        // altogether.
        merges_with_deletes += s.merges_with_deletes;
        loads += s.loads;
        copies_made += s.copies_made;
        breaks += s.breaks;
        repairs_taken_back += s.repairs_taken_back;
        repairs_detaching += s.repairs_detaching;
        divisions_taken_back += s.divisions_taken_back;
        auto_surfaces += s.auto_surfaces;
    }
    // The sessions reached the merge's deletes, the load exchange, copies
    // that appended and splits that were made.
    EXPECT_GT(merges_with_deletes, 20);
    // These lower bounds fail when the sessions stop exercising a path, even though each undo and
    // redo still matches. Of 2400 actions about 150 are loads, so 20 leaves wide room; a change to
    // the choices in act() can shift the totals.
    EXPECT_GT(loads, 20);
    EXPECT_GT(copies_made, 20);
    EXPECT_GT(breaks, 20);
    // Repairs that detached arc lines or were taken back, withdrawn arc
    // divisions and automatic surfaces were all part of the sessions.
    EXPECT_GT(repairs_taken_back, 10) << repairs_taken_back;
    EXPECT_GT(repairs_detaching, 5) << repairs_detaching;
    EXPECT_GT(divisions_taken_back, 20) << divisions_taken_back;
    EXPECT_GT(auto_surfaces, 10) << auto_surfaces;
}

}  // namespace
