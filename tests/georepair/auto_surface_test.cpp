// Automatic surfaces: the faces the traces close, the checks that reject
// duplicates and faces of more than 100 lines, the message, the count and
// the journal entry.
#include <gtest/gtest.h>

#include <cmath>

#include "georepair_model.hpp"

namespace {

const std::string kMadeTail = "件のサーフェイスが作成されました\n(但し，構成辺は１００辺まで)";

std::string Made(int n) { return std::to_string(n) + kMadeTail; }

// The command as the frame runs it: counts and edit state after it.
int RunAuto(Journal& j)
{
    int r = j.view.AutoSurfaceEdit();
    j.frame.EditState[2] = j.frame.ModelCounts[2] != 0 ? 1 : 0;
    return r;
}

bool MarksClear(const ViewModel& v)
{
    for (int p = 0; p < v.m_Lines.size(); ++p) {
        if (v.m_Lines.at_pos(p).work2 != 0 || v.m_Lines.at_pos(p).work3 != 0)
            return false;
    }
    return true;
}

std::vector<int> SortedLines(const SurfaceRecord& s)
{
    std::vector<int> lines(s.lines, s.lines + s.boundary_count);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Lines 5 to 7 from (1, 0) over (2, 0) and (2, 1) to (1, 1) beside the
// unit square.
void CloseSecondSquare(Journal& j)
{
    int p5 = j.point(2, 0), p6 = j.point(2, 1);
    j.line(2, p5);
    j.line(p5, p6);
    j.line(p6, 3);
}

// A hand-made unit square and three lines that close a second square to
// its right: one surface, lines 2, 5, 6, 7.
TEST(AutoSurfaceEdit, SquareBesideASquare)
{
    Journal j;
    AddSquare(j, 0, true);
    CloseSecondSquare(j);
    ModelSnapshot before = Snap(j);
    int top = j.h.top;

    EXPECT_EQ(RunAuto(j), 1);
    ASSERT_EQ(j.view.m_Surfaces.size(), 2);
    const SurfaceRecord& made = j.view.m_Surfaces.at_pos(1);
    EXPECT_EQ(SortedLines(made), (std::vector<int>{2, 5, 6, 7}));
    EXPECT_EQ(made.density, 1);
    EXPECT_EQ(j.frame.ModelCounts[2], 2);
    EXPECT_EQ(CodesFrom(j.h, top), (std::vector<int>{kOpAutoSurfaces}));
    ASSERT_EQ(j.view.shown.size(), 1u);
    EXPECT_EQ(j.view.shown[0], Made(1));
    EXPECT_TRUE(MarksClear(j.view));

    ModelSnapshot after = Snap(j);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(Snap(j), after);

    // Run again: both faces exist already.
    j.view.shown.clear();
    EXPECT_EQ(RunAuto(j), 1);
    EXPECT_EQ(j.view.m_Surfaces.size(), 2);
    EXPECT_EQ(j.view.shown[0], Made(0));
}

// Two faces to fill beside the hand-made square, one of them bounded by
// an arc line.
TEST(AutoSurfaceEdit, ArcFaceAndSquareFaceBothMade)
{
    Journal j;
    AddSquare(j, 0, true);
    CloseSecondSquare(j);
    // A half circle above the top edge of the first square, from (1, 1)
    // round to (0, 1).
    j.arc(0.5, 1, 0.5, 0, 180, 3, 4);
    EXPECT_EQ(RunAuto(j), 1);
    EXPECT_EQ(j.view.m_Surfaces.size(), 3);
    EXPECT_EQ(j.view.shown[0], Made(2));
    std::vector<std::vector<int>> faces;
    for (int p = 1; p < j.view.m_Surfaces.size(); ++p)
        faces.push_back(SortedLines(j.view.m_Surfaces.at_pos(p)));
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<std::vector<int>>{{2, 5, 6, 7}, {3, 8}}));
}

TEST(AutoSurfaceEdit, NothingClosesNothingMade)
{
    Journal j;
    j.point(0, 0);
    j.point(1, 0);
    j.point(1, 1);
    j.line(1, 2);
    j.line(2, 3);
    EXPECT_EQ(RunAuto(j), 1);
    EXPECT_EQ(j.view.m_Surfaces.size(), 0);
    ASSERT_EQ(j.view.shown.size(), 1u);
    EXPECT_EQ(j.view.shown[0], Made(0));
    // The entry is recorded all the same; its undo changes nothing.
    EXPECT_EQ(j.h.codes[j.h.top - 1], kOpAutoSurfaces);
    ModelSnapshot s = Snap(j);
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), s);
}

// A regular polygon of n lines, nothing else.
void Polygon(Journal& j, int n)
{
    for (int k = 0; k < n; ++k) {
        double a = 2 * 3.14159265358979323846 * k / n;
        j.point(10 * std::cos(a), 10 * std::sin(a));
    }
    for (int k = 1; k <= n; ++k)
        j.line(k, k % n + 1);
}

TEST(AutoSurfaceEdit, FacesOfUpToOneHundredLines)
{
    struct Case {
        int lines, made;
    };
    for (Case c : {Case{100, 1}, Case{101, 0}}) {
        Journal j;
        Polygon(j, c.lines);
        EXPECT_EQ(RunAuto(j), 1);
        EXPECT_EQ(j.view.m_Surfaces.size(), c.made) << c.lines;
        EXPECT_EQ(j.view.shown.at(0), Made(c.made));
        EXPECT_TRUE(MarksClear(j.view));
    }
}

TEST(AutoSurfaceEdit, ExistingFaceNotRepeated)
{
    Journal j;
    AddSquare(j, 0, true);
    EXPECT_EQ(RunAuto(j), 1);
    EXPECT_EQ(j.view.m_Surfaces.size(), 1);
    EXPECT_EQ(j.frame.ModelCounts[2], 1);
}

TEST(AutoSurfaceEdit, MemoryFailures)
{
    {
        Journal j;
        AddSquare(j, 0, false);
        int top = j.h.top;
        j.view.m_AllocFault = [] { return true; };
        EXPECT_EQ(RunAuto(j), 0);
        EXPECT_EQ(j.h.top, top);
        ASSERT_EQ(j.view.shown.size(), 1u);
        EXPECT_NE(j.view.shown[0].find("<AutoSurfaceEdit>\t\t---"), std::string::npos);
    }
    {
        // The first step's candidates cannot be had: the search stops,
        // what was made (nothing) is reported and recorded.
        Journal j;
        AddSquare(j, 0, false);
        int calls = 0;
        j.view.m_AllocFault = [&calls] { return ++calls == 2; };
        EXPECT_EQ(RunAuto(j), 1);
        j.view.m_AllocFault = nullptr;
        EXPECT_EQ(j.view.m_Surfaces.size(), 0);
        ASSERT_EQ(j.view.shown.size(), 2u);
        EXPECT_NE(j.view.shown[0].find("<AutoSurfaceEditFunc>\t---"), std::string::npos);
        EXPECT_EQ(j.view.shown[1],
                  "エラーのため処理を中断します\n(0件のサーフェイスまで作成されました)");
        EXPECT_EQ(j.h.codes[j.h.top - 1], kOpAutoSurfaces);
        EXPECT_TRUE(MarksClear(j.view));
    }
}

}  // namespace
