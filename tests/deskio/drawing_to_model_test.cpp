// The road from a drawing to a saved model: a DXF of two bodies in one
// region, its lines drawn in any order, imported, made into surfaces by the
// automatic search and saved. The traces close faces in the order the lines
// were drawn; the saved model must still list every surface after the first
// next to one before it, and read back as the same faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../deskfiles/files_model.hpp"
#include "../journal/journal_model.hpp"
#include "dxf_read.hpp"
#include "dxf_text.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;
using Segment = std::array<double, 4>;    // x1, y1, x2, y2 (mm)
using Group = std::vector<Segment>;

const std::string kMadeTail = "件のサーフェイスが作成されました\n(但し，構成辺は１００辺まで)";
constexpr const char* kOrderError = "領域設定順エラー";

Group Outline(const std::vector<std::pair<double, double>>& corners)
{
    Group g;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        auto a = corners[k], b = corners[(k + 1) % corners.size()];
        g.push_back({a.first, a.second, b.first, b.second});
    }
    return g;
}

// A model as its drawer draws it: the region, the two bodies and the cuts
// that keep every piece of the region free of holes.
struct Model {
    const char* what;
    Group region, body1, body2, cuts;
    int points, lines;
    std::vector<double> areas;    // mm², ascending
};

// Two bars of 10 x 30 standing on the floor of a 60 x 40 box: the box's
// floor runs under them, so the air is one piece.
Model OnTheFloor()
{
    return {"bodies on the floor",
            Outline({{0, 0}, {10, 0}, {20, 0}, {40, 0}, {50, 0}, {60, 0}, {60, 40}, {0, 40}}),
            Outline({{10, 0}, {20, 0}, {20, 30}, {10, 30}}),
            Outline({{40, 0}, {50, 0}, {50, 30}, {40, 30}}),
            {},
            12,
            14,
            {300, 300, 1800}};
}

// Two 10 x 20 bodies inside the box, the air cut from the box to each
// body's middle above and below it: three pieces of air, the middle one
// touching both bodies, each outer one a single body.
Model CutThrough()
{
    return {"bodies inside, cut through",
            Outline({{0, 0}, {15, 0}, {45, 0}, {60, 0}, {60, 40}, {45, 40}, {15, 40}, {0, 40}}),
            Outline({{10, 10}, {15, 10}, {20, 10}, {20, 30}, {15, 30}, {10, 30}}),
            Outline({{40, 10}, {45, 10}, {50, 10}, {50, 30}, {45, 30}, {40, 30}}),
            {{15, 0, 15, 10}, {15, 30, 15, 40}, {45, 0, 45, 10}, {45, 30, 45, 40}},
            20,
            24,
            {200, 200, 500, 500, 1000}};
}

// The ways a drawing comes: its groups in an order (r region, a and b the
// bodies, c the cuts), every line drawn the other way, or all lines
// shuffled with a seed and turned at random, as a drawing edited for a
// while stores them.
struct Order {
    std::string what;
    const char* groups;
    bool reversed;
    unsigned seed;    // 0: no shuffle
};

std::vector<Order> Orders()
{
    std::vector<Order> orders{
        {"region first", "rcab", false, 0},
        {"bodies first", "abcr", false, 0},
        {"region between the bodies", "arbc", false, 0},
        {"cuts first", "cbar", false, 0},
        {"bodies first, lines turned", "bacr", true, 0},
    };
    for (unsigned seed = 1; seed <= 24; ++seed)
        orders.push_back({"shuffled " + std::to_string(seed), "rabc", false, seed});
    return orders;
}

std::string Entities(const Model& m, const Order& o)
{
    Group all;
    for (const char* g = o.groups; *g; ++g) {
        const Group& part = *g == 'r'   ? m.region
                            : *g == 'a' ? m.body1
                            : *g == 'b' ? m.body2
                                        : m.cuts;
        all.insert(all.end(), part.begin(), part.end());
    }
    std::mt19937 rng(o.seed);
    if (o.seed != 0) {
        for (std::size_t k = all.size(); k > 1; --k)
            std::swap(all[k - 1], all[rng() % k]);
    }
    std::string text;
    for (Segment s : all) {
        if (o.reversed || (o.seed != 0 && rng() % 2 == 1))
            s = {s[2], s[3], s[0], s[1]};
        text += dxf_text::line(s[0], s[1], s[2], s[3]);
    }
    return dxf_text::drawing(text);
}

// The first surface in store order that shares no line with a surface
// before it, or 0.
int FirstApart(const ViewModel& v)
{
    for (int s = 1; s < v.m_Surfaces.size(); ++s) {
        const SurfaceRecord& r = v.m_Surfaces.at_pos(s);
        bool joined = false;
        for (int t = 0; t < s && !joined; ++t) {
            const SurfaceRecord& q = v.m_Surfaces.at_pos(t);
            for (int i = 0; i < r.boundary_count && !joined; ++i)
                joined = std::find(q.lines, q.lines + q.boundary_count, r.lines[i]) !=
                         q.lines + q.boundary_count;
        }
        if (!joined)
            return r.number;
    }
    return 0;
}

// The surfaces' areas from their vertices (straight edges), ascending.
std::vector<double> Areas(const ViewModel& v)
{
    std::vector<double> areas;
    for (int s = 0; s < v.m_Surfaces.size(); ++s) {
        const SurfaceRecord& r = v.m_Surfaces.at_pos(s);
        double twice = 0;
        for (int k = 0; k < r.boundary_count; ++k) {
            int b = -1, i = -1, c = -1, j = -1;
            if (!v.PointNumberSearch(r.vertices[k], b, i) ||
                !v.PointNumberSearch(r.vertices[(k + 1) % r.boundary_count], c, j))
                return {};
            const PointRecord &p = v.m_Points.at(b, i), &q = v.m_Points.at(c, j);
            twice += p.x * q.y - q.x * p.y;
        }
        areas.push_back(std::fabs(twice) / 2);
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

std::vector<int> Numbers(const ViewModel& v)
{
    std::vector<int> n;
    for (int s = 0; s < v.m_Surfaces.size(); ++s)
        n.push_back(v.m_Surfaces.at_pos(s).number);
    return n;
}

std::vector<int> OneTo(std::size_t n)
{
    std::vector<int> v(n);
    for (std::size_t k = 0; k < n; ++k)
        v[k] = static_cast<int>(k) + 1;
    return v;
}

// One row: import, the automatic surfaces, a save to a chosen file and
// the file read back.
void DrawImportSave(const Model& model, const Order& order)
{
    WorkFolder dir;
    dir.write("Model.dxf", Entities(model, order));
    FilesModel m;
    ASSERT_EQ(ReadFileDXF(m, dir.file("Model.dxf").string()), 0);
    // The import gives points and lines only.
    EXPECT_EQ(m.m_Points.size(), model.points);
    EXPECT_EQ(m.m_Lines.size(), model.lines);
    EXPECT_EQ(m.m_Surfaces.size(), 0);
    ASSERT_TRUE(m.shown.empty()) << m.shown.front().text;

    ASSERT_EQ(m.AutoSurfaceEdit(), 1);
    const std::size_t n = model.areas.size();
    ASSERT_EQ(m.texts(), std::vector<std::string>{std::to_string(n) + kMadeTail});
    EXPECT_EQ(Areas(m), model.areas);
    EXPECT_EQ(FirstApart(m), 0);
    EXPECT_EQ(Numbers(m), OneTo(n));

    m.shown.clear();
    m.frame.m_LinkMode = 1;
    m.save_answers.push_back(dir.file("Model.csv").string());
    m.ExcelFileWriteExit();
    EXPECT_EQ(m.texts(), std::vector<std::string>{"Excelに保存しますか？"});
    ASSERT_TRUE(dir.exists("Model.csv"));

    // Read back: the same faces, in an order the next save takes.
    FilesModel back;
    back.m_ModelFlag = {1, 1};
    ASSERT_EQ(back.ExcelFileRead(dir.file("Model.csv").string(), 0), 0);
    EXPECT_TRUE(back.shown.empty()) << back.shown.front().text;
    EXPECT_EQ(Areas(back), model.areas);
    EXPECT_EQ(FirstApart(back), 0);
}

TEST(DrawingToModel, AnyDrawingOrderSavesAndReadsBack)
{
    for (const Model& model : {OnTheFloor(), CutThrough()}) {
        for (const Order& order : Orders()) {
            if (model.cuts.empty() && order.groups[0] == 'c')
                continue;    // the same as bodies first
            SCOPED_TRACE(std::string(model.what) + ", " + order.what);
            DrawImportSave(model, order);
        }
    }
}

// The line numbers of a group's segments, drawn either way.
std::vector<int> LinesOf(const ViewModel& v, const Group& g)
{
    auto at = [&](int number, double x, double y) {
        int b = -1, i = -1;
        return v.PointNumberSearch(number, b, i) && v.m_Points.at(b, i).x == x &&
               v.m_Points.at(b, i).y == y;
    };
    std::vector<int> numbers;
    for (const Segment& s : g) {
        for (int p = 0; p < v.m_Lines.size(); ++p) {
            const LineRecord& l = v.m_Lines.at_pos(p);
            if ((at(l.start, s[0], s[1]) && at(l.end, s[2], s[3])) ||
                (at(l.start, s[2], s[3]) && at(l.end, s[0], s[1])))
                numbers.push_back(l.number);
        }
    }
    return numbers;
}

// One body made by hand and the rest by the command, on a drawing whose
// traces close the other body before the air between them: the hand-made
// surface stays first with its number, the air comes next, and undo and
// redo take the made surfaces away and back in that order.
TEST(DrawingToModel, MendedOrderUnderTheJournal)
{
    WorkFolder dir;
    Model model = OnTheFloor();
    dir.write("Model.dxf", Entities(model, {"shuffled 10", "rab", false, 10}));
    Journal j;
    ASSERT_EQ(ReadFileDXF(j.view, dir.file("Model.dxf").string()), 0);
    std::vector<int> first = LinesOf(j.view, model.body1);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(j.surface(first), 1);
    ModelSnapshot before = Snap(j);

    ASSERT_EQ(j.view.AutoSurfaceEdit(), 1);
    ASSERT_EQ(j.view.m_Surfaces.size(), 3);
    const SurfaceRecord& hand = j.view.m_Surfaces.at_pos(0);
    EXPECT_EQ(std::vector<int>(hand.lines, hand.lines + hand.boundary_count), first);
    EXPECT_EQ(j.view.m_Surfaces.at_pos(1).boundary_count, 12);    // the air
    EXPECT_EQ(FirstApart(j.view), 0);
    EXPECT_EQ(Numbers(j.view), OneTo(3));
    ModelSnapshot after = Snap(j);

    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);
}

// Pieces that share no line cannot be put in order: the save still
// refuses them and leaves the file saved before.
TEST(DrawingToModel, SeparatePiecesStayRefused)
{
    WorkFolder dir;
    Group a = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Group b = Outline({{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    std::string text;
    for (const Group* g : {&a, &b})
        for (const Segment& s : *g)
            text += dxf_text::line(s[0], s[1], s[2], s[3]);
    dir.write("Model.dxf", dxf_text::drawing(text));
    dir.write("Model.csv", "saved before\n");
    FilesModel m;
    ASSERT_EQ(ReadFileDXF(m, dir.file("Model.dxf").string()), 0);
    ASSERT_EQ(m.AutoSurfaceEdit(), 1);
    EXPECT_EQ(m.texts().back(), "2" + kMadeTail);
    EXPECT_EQ(FirstApart(m), 2);
    m.m_LinkPath = dir.file("Model.csv").string();
    m.frame.m_LinkMode = 0;
    m.ExcelFileWriteExit();
    EXPECT_EQ(m.texts().back(), kOrderError);
    EXPECT_EQ(dir.read("Model.csv"), "saved before\n");
}

// The line whose straight run from end to end passes (x, y) inside it, or 0.
int LineThrough(const ViewModel& v, double x, double y)
{
    auto xy = [&](int number, double& px, double& py) {
        int b = -1, i = -1;
        if (!v.PointNumberSearch(number, b, i))
            return false;
        px = v.m_Points.at(b, i).x;
        py = v.m_Points.at(b, i).y;
        return true;
    };
    for (int p = 0; p < v.m_Lines.size(); ++p) {
        const LineRecord& l = v.m_Lines.at_pos(p);
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (!xy(l.start, ax, ay) || !xy(l.end, bx, by))
            continue;
        const double along = (x - ax) * (bx - ax) + (y - ay) * (by - ay);
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        if (std::fabs((bx - ax) * (y - ay) - (by - ay) * (x - ax)) < 1e-9 && along > 1e-9 &&
            along < len2 - 1e-9)
            return l.number;
    }
    return 0;
}

// The floor of the bars on the floor drawn as one line under them: the air
// does not close, and the box made a surface around the bars, which the
// save refuses. The floor split at each bar's foot (the line that runs
// past first, the first only), every surface deleted and made again: the
// three faces save and read back, as the README's road says.
TEST(DrawingToModel, AFloorDrawnUnderTheBarsIsSplitAndSaved)
{
    WorkFolder dir;
    Model model = OnTheFloor();
    model.region = Outline({{0, 0}, {60, 0}, {60, 40}, {0, 40}});
    dir.write("Model.dxf", Entities(model, {"region first", "rab", false, 0}));
    dir.write("Model.csv", "saved before\n");
    FilesModel m;
    ASSERT_EQ(ReadFileDXF(m, dir.file("Model.dxf").string()), 0);
    ASSERT_EQ(m.AutoSurfaceEdit(), 1);
    EXPECT_EQ(m.texts().back(), "3" + kMadeTail);
    EXPECT_EQ(Areas(m), (std::vector<double>{300, 300, 2400}));    // the box whole
    m.frame.m_LinkMode = 1;
    m.save_answers.push_back(dir.file("Model.csv").string());
    m.ExcelFileWriteExit();
    EXPECT_EQ(m.texts().back(), kOrderError);
    EXPECT_EQ(dir.read("Model.csv"), "saved before\n");

    // Each bar's sides end on the floor at x = 10, 20, 40 and 50.
    for (double foot : {10.0, 20.0, 40.0, 50.0}) {
        SCOPED_TRACE(foot);
        const int floor = LineThrough(m, foot, 0);
        const int side = LineThrough(m, foot, 15);
        ASSERT_NE(floor, 0);
        ASSERT_NE(side, 0);
        EXPECT_EQ(m.BreakLineEdit({std::to_string(floor), std::to_string(side)}, 1), 1);
    }
    std::vector<std::string> all;
    for (int p = 0; p < m.m_Surfaces.size(); ++p)
        all.push_back(std::to_string(m.m_Surfaces.at_pos(p).number));
    m.DeleteSurfaceEdit(all, static_cast<int>(all.size()));
    ASSERT_EQ(m.m_Surfaces.size(), 0);
    m.shown.clear();
    ASSERT_EQ(m.AutoSurfaceEdit(), 1);
    EXPECT_EQ(m.texts().back(), "3" + kMadeTail);
    EXPECT_EQ(Areas(m), model.areas);
    EXPECT_EQ(FirstApart(m), 0);
    m.save_answers.push_back(dir.file("Model.csv").string());
    m.ExcelFileWriteExit();
    EXPECT_NE(m.texts().back(), kOrderError);
    FilesModel back;
    back.m_ModelFlag = {1, 1};
    ASSERT_EQ(back.ExcelFileRead(dir.file("Model.csv").string(), 0), 0);
    EXPECT_EQ(Areas(back), model.areas);
}

}  // namespace
