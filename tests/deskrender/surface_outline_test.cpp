// The outline the fill and the surface numbers walk, the point test that
// places the numbers, the ruler labels' remaking rules and the
// tessellator's handling of touching and failing polygons. No GL context.
#include <gtest/gtest.h>

#include <cmath>

#include "render_model_fixture.hpp"
#include "scale_labels.hpp"
#include "surface_outline.hpp"
#include "view_gl.hpp"

namespace {

struct Model : ViewModel {
    Model() { CreateModel(); }
    int ShowMessage(const std::string&, const char*, MessageIcon, MessageButtons) override { return 1; }
    void ReDraw(int) override {}
};

TEST(PointInSurface, SquareAndHalfDiscTable)
{
    Model v;
    AddSquare(v);
    AddHalfDisc(v, 25, 5, 8);
    ASSERT_EQ(v.m_Surfaces.size(), 2);
    const struct {
        int surface;
        double x, y;
        int expect;
    } cases[] = {
        {0, 5, 5, 0},          {0, 9.999, 0.001, 0}, {0, 15, 5, 1},   {0, -1, 5, 1},
        {0, 5, 10, 1},         {0, 10 + 5e-7, 5, 1}, {0, 0, 0, 1},    {0, 5, 10.5, 1},
        {1, 25, 2, 0},         {1, 25, 4.99, 0},     {1, 25, 5.01, 1}, {1, 25, 5 + 5e-7, 1},
        {1, 25, -1, 1},        {1, 21, 0.5, 0},      {1, 25 + 5 * std::cos(1.0), 5 * std::sin(1.0), 1},
        {1, 31, 0, 1},         {1, 19, 3, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInSurface(v, 0, c.surface, c.x, c.y), c.expect)
            << "surface " << c.surface << " at " << c.x << ", " << c.y;
}

TEST(PointInSurface, MissingBoundaryAndNoLines)
{
    Model v;
    AddSquare(v);
    SurfaceRecord& s = v.m_Surfaces.at(0, 0);
    s.vertices[2] = 77;    // no such point
    EXPECT_EQ(PointInSurface(v, 0, 0, 5, 5), -1);
    s.vertices[2] = 3;
    s.lines[1] = 99;       // no such line
    EXPECT_EQ(PointInSurface(v, 0, 0, 5, 5), -1);
    s.boundary_count = 0;
    EXPECT_EQ(PointInSurface(v, 0, 0, 5, 5), 1);
}

TEST(SurfaceOutline, ArcDivisionPointsFollowTheirVertex)
{
    Model v;
    AddHalfDisc(v, 0, 5, 4);
    std::vector<OutlinePoint> out;
    std::vector<int> first;
    ASSERT_TRUE(SurfaceOutline(v, 0, 0, out, &first));
    // (-5, 0), (5, 0), then the arc from its start at 0 degrees: 45, 90, 135.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(first, (std::vector<int>{0, 1}));
    const double r = 5 / std::sqrt(2.0);
    const double want[5][2] = {{-5, 0}, {5, 0}, {r, r}, {0, 5}, {-r, r}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(out[k].x, want[k][0], 1e-12) << k;
        EXPECT_NEAR(out[k].y, want[k][1], 1e-12) << k;
    }
    // Walked the other way round, the arc's vertex is its end: its points
    // come from 180 degrees down.
    SurfaceRecord& s = v.m_Surfaces.at(0, 0);
    std::swap(s.vertices[0], s.vertices[1]);
    ASSERT_TRUE(SurfaceOutline(v, 0, 0, out));
    ASSERT_EQ(out.size(), 5u);
    const double back[5][2] = {{5, 0}, {-5, 0}, {-r, r}, {0, 5}, {r, r}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(out[k].x, back[k][0], 1e-12) << k;
        EXPECT_NEAR(out[k].y, back[k][1], 1e-12) << k;
    }
}

TEST(SurfaceLabelPoint, ConcaveSurfaceUsesAnInsideTriangleCentre)
{
    // A thin U whose boundary centre falls in the notch.
    Model v;
    const double xy[8][2] = {{0, 0}, {10, 0}, {10, 10}, {9, 10}, {9, 1}, {1, 1}, {1, 10}, {0, 10}};
    std::vector<std::string> lines;
    for (int k = 0; k < 8; ++k)
        v.PointDataSet(xy[k][0], xy[k][1], 0, k + 1);
    for (int k = 0; k < 8; ++k) {
        v.LineDataSet(k + 1, (k + 1) % 8 + 1);
        lines.push_back(std::to_string(k + 1));
    }
    ASSERT_EQ(v.SurfaceDataSet(lines, 8, 1), 1);
    double x, y;
    ASSERT_TRUE(SurfaceLabelPoint(v, 0, 0, x, y));
    EXPECT_EQ(PointInSurface(v, 0, 0, 5, 5.625), 1);    // the boundary centre
    EXPECT_EQ(PointInSurface(v, 0, 0, x, y), 0);
    // The first vertex's triangle (0,0) (10,0) (10,10) has its centre in
    // the notch too; the second vertex's (10,0) (10,10) (9,10) is inside.
    EXPECT_NEAR(x, 29.0 / 3, 1e-12);
    EXPECT_NEAR(y, 20.0 / 3, 1e-12);
}

TEST(ScaleLabels, FactorChangeRewritesOnlyItsAxisAndCentreMovesRemake)
{
    Model v;
    v.m_ModelScale = 100;
    v.m_DrawCentreX = v.m_DrawCentreY = 500;
    ASSERT_TRUE(ScaleLabelsUpdate(v));
    EXPECT_EQ(v.m_LabelScale, 100);
    EXPECT_EQ(v.m_ScaleLabelX[0], " 390");
    EXPECT_EQ(v.m_ScaleLabelX[11], " 610");
    EXPECT_EQ(v.m_ScaleLabelY[0], " 390.00");
    EXPECT_FALSE(ScaleLabelsUpdate(v));

    v.m_ListValid[2] = 1;
    v.AspectFactor[0] = 2;
    v.m_ScaleLabelY[0] = "kept";
    ASSERT_TRUE(ScaleLabelsUpdate(v));
    EXPECT_EQ(v.m_ScaleLabelX[0], " 280");    // 500 - 5.5 * 200 / 5
    EXPECT_EQ(v.m_ScaleLabelY[0], "kept");
    EXPECT_EQ(v.m_ListValid[2], 0);

    v.m_DrawCentreY = 0;
    ASSERT_TRUE(ScaleLabelsUpdate(v));
    EXPECT_EQ(v.m_ScaleLabelY[0], "-110.00");
}

std::vector<TessVertex> ring(std::initializer_list<std::array<double, 2>> xy)
{
    std::vector<TessVertex> out;
    for (auto [x, y] : xy)
        out.push_back({x, y, 0});
    return out;
}

// Area covered by the tessellation, whatever primitive kinds it used.
double area(const TessOutput& out)
{
    auto tri = [](const TessVertex& p, const TessVertex& q, const TessVertex& r) {
        return std::fabs((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1])) / 2;
    };
    double a = 0;
    for (const auto& run : out.runs) {
        const TessVertex* v = out.vertices.data() + run.first;
        if (run.kind == GL_TRIANGLES)
            for (int i = 0; i + 2 < run.count; i += 3)
                a += tri(v[i], v[i + 1], v[i + 2]);
        else if (run.kind == GL_TRIANGLE_FAN)
            for (int i = 1; i + 1 < run.count; ++i)
                a += tri(v[0], v[i], v[i + 1]);
        else if (run.kind == GL_TRIANGLE_STRIP)
            for (int i = 0; i + 2 < run.count; ++i)
                a += tri(v[i], v[i + 1], v[i + 2]);
    }
    return a;
}

TEST(ViewTess, TouchingEdgesAreCombinedAndErrorsLeaveThePolygonEmpty)
{
    ViewTess tess;
    int shown = 0;
    tess.on_first_error = [&] { ++shown; };
    TessOutput out;
    // A bow tie crossing at (1, 1) needs a new vertex there.
    ASSERT_TRUE(tess.Fill({ring({{0, 0}, {2, 2}, {2, 0}, {0, 2}})}, out));
    EXPECT_NEAR(area(out), 2.0, 1e-12);
    // Two squares touching at one corner vertex (the loop passes it twice).
    ASSERT_TRUE(tess.Fill({ring({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}})}, out));
    EXPECT_NEAR(area(out), 2.0, 1e-12);
    EXPECT_EQ(tess.errors(), 0);

    // A coordinate beyond the tessellator's range is an error: nothing
    // comes out, the owner hears once, and the next polygon fills.
    for (int k = 0; k < 2; ++k) {
        EXPECT_FALSE(tess.Fill({ring({{0, 0}, {1e151, 0}, {0, 1}})}, out));
        EXPECT_TRUE(out.runs.empty());
        EXPECT_TRUE(out.vertices.empty());
    }
    EXPECT_EQ(tess.errors(), 2);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(tess.Fill({ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}})}, out));
    EXPECT_NEAR(area(out), 12.0, 1e-12);
}

}  // namespace
