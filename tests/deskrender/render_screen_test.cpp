// Frames of the view on a real X server (Xvfb, Mesa's software GL),
// checked by pixel probes: the model, the result contour with its legend,
// outline texts, the longest filled outline, a tessellator failure, the
// rubber band, and the cached layers across redraws and a new context.
// RenderScreen.UnderXvfb starts this program again under xvfb-run for
// the RenderGL tests, which skip themselves outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <QOpenGLContext>
#include <QTest>
#include <QVBoxLayout>

#include "../deskfiles/mesh_fixture.hpp"
#include "../desktop_gui/gui_test_app.hpp"
#include "colour_scale.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "render_model_fixture.hpp"
#include "view_navigation.hpp"
#include "work_folder.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kInnerVariable = "QUARLO_RENDER_INNER";

bool inner() { return std::getenv(kInnerVariable) != nullptr; }

#define INNER_ONLY()                                        \
    do {                                                    \
        if (!inner())                                       \
            GTEST_SKIP() << "runs under RenderScreen.UnderXvfb"; \
    } while (0)

// Pixel (column, row from the top) of view coordinates (x, y) at z = 0 in
// orthographic projection, from the zoom, pan and window shape.
QPoint view_pixel(const ViewModel& v, int w, int h, double x, double y)
{
    double half = HalfExtent(v.m_ViewSize, v.m_Zoom);
    double ax = w > h ? double(w) / h : 1, ay = w > h ? 1 : double(h) / w;
    double px = w / 2.0 * (1 + (x + v.m_PanX) / (half * ax));
    double py = h / 2.0 * (1 - (y + v.m_PanY) / (half * ay));
    return {static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))};
}

QPoint model_pixel(const ViewModel& v, int w, int h, double x, double y)
{
    return view_pixel(v, w, h, (x - v.m_ModelCentreX) / (v.m_ModelScale * v.AspectFactor[0]),
                      (y - v.m_ModelCentreY) / (v.m_ModelScale * v.AspectFactor[1]));
}

// Colour at a pixel against an RGB triple in 0..1, within tol of 255.
::testing::AssertionResult colour_near(const QImage& img, QPoint p, double r, double g, double b,
                                       double tol)
{
    QRgb c = img.pixel(p);
    double d = std::max({std::fabs(qRed(c) - 255 * r), std::fabs(qGreen(c) - 255 * g),
                         std::fabs(qBlue(c) - 255 * b)});
    if (d <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << p.x() << ", " << p.y() << ") is (" << qRed(c) << ", " << qGreen(c)
           << ", " << qBlue(c) << "), want (" << 255 * r << ", " << 255 * g << ", " << 255 * b
           << ") within " << tol;
}

template <class Pred>
int count_pixels(const QImage& img, QRect area, Pred pred)
{
    int n = 0;
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += pred(img.pixel(x, y)) ? 1 : 0;
    return n;
}

struct Shown {
    CMainFrame frame;
    CQuarloGUIView* v;
    Shown()
    {
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        v = frame.View();
        // No hover highlight: the cursor the layers would follow is not moved.
        v->m_Searches = {};
        EXPECT_TRUE(v->context() && v->context()->isValid());
    }
    QImage shot()
    {
        QImage img = v->grabFramebuffer();
        EXPECT_EQ(img.size(), v->size() * v->devicePixelRatio());
        return img;
    }
};

TEST(RenderGL, MainWindowDrawsTheModel)
{
    INNER_ONLY();
    gui_test_app();
    gui_script_messages();
    Shown s;
    CQuarloGUIView& v = *s.v;
    AddSquare(v);
    AddHalfDisc(v, 25, 5, 8);
    v.m_SurfaceLabel = 1;    // surface numbers on: surfaces faint
    v.ReDraw(1);
    QImage img = s.shot();
    int w = v.width(), h = v.height();

    EXPECT_TRUE(colour_near(img, {3, h / 2}, 0, 0, 0, 0)) << "background";
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 10, 0), 0, 1, 0, 8)) << "point 2";
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 30, 0), 0, 1, 0, 8)) << "point 6";
    // Blue at alpha 0.3 over black.
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 2.5, 7.5), 0, 0, 0.3, 3)) << "square";
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 25, 3.5), 0, 0, 0.3, 3)) << "half disc";
    // Yellow line between points 1 and 2.
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 5, 0), 1, 1, 0, 8)) << "line 1";
    // The number "1" near the square's centre, in the number colour.
    QPoint c = model_pixel(v, w, h, 5, 5);
    auto number_red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 40 && qBlue(p) < 90; };
    EXPECT_GT(count_pixels(img, QRect(c - QPoint(25, 25), QSize(50, 50)), number_red), 5);
    // No legend: the colour bar's place shows the background.
    QPoint bar = view_pixel(v, w, h, 0, 0);
    bar.setX(static_cast<int>(w / 2.0 * (1 + 0.55 * 1.38)));
    EXPECT_TRUE(colour_near(img, bar, 0, 0, 0, 0)) << "colour bar without results";

    v.m_SurfaceLabel = 0;
    v.m_WhiteBack = 1;
    ListsStale(v, 4, kListSlots - 1);
    img = s.shot();
    EXPECT_TRUE(colour_near(img, {3, h / 2}, 1, 1, 1, 0)) << "white background";
    // On white the surfaces stay faint: 0.3 blue over white.
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 2.5, 7.5), 0.7, 0.7, 1, 3)) << "square";
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 10, 0), 0, 0, 0, 8)) << "point 2";
    EXPECT_TRUE(gui_recorded_messages().empty());
    gui_script_end();
}

std::string post_text(const std::vector<GeoNode>& nodes)
{
    std::string t = "TITL\n strip\nGVAL\n";
    char buf[128];
    for (const GeoNode& n : nodes) {
        std::snprintf(buf, sizeof buf, "%5d\n % 1.5E\n", n.number, n.x);
        t += buf;
    }
    return t + "   -1\n           0\nEVAL\n   -1\n";
}

TEST(RenderGL, ResultStripFollowsTheColourScale)
{
    INNER_ONLY();
    gui_test_app();
    gui_script_messages();
    selka_test::WorkFolder dir;
    std::vector<GeoNode> nodes;
    std::vector<GeoElement> elements;
    GeoGrid(4, 2, true, nodes, elements);
    dir.write("Model.geo", GeoText(nodes, elements));
    dir.write("Model_post.pst", post_text(nodes));
    Shown s;
    CQuarloGUIView& v = *s.v;
    s.frame.m_MeshLoaded = {0, 1};
    ASSERT_EQ(v.SetupMeshRead(2, dir.file("Model.geo").string()), 0);
    ASSERT_EQ(v.ReadFileResult(dir.file("Model_post.pst").string()), 0);
    ASSERT_EQ(v.m_MeshMode, -2);
    v.m_ResultIndex = 5;    // the node value, GVAL = x
    v.ReDraw(1);
    QImage img = s.shot();
    if (const char* keep = std::getenv("QUARLO_RENDER_KEEP"))
        img.save(QString::fromUtf8(keep) + "/result.png");
    int w = v.width(), h = v.height();

    // Nodes of the middle row at x = 1, 2, 3 m: levels trunc(32 x) * 511 / 128.
    for (int x = 1; x <= 3; ++x) {
        int level = static_cast<int>(std::trunc(32.0 * x) * 511 / 128);
        double r = 0, g = 0, b = 0;
        ColourMap(level, r, g, b);
        // Mesh centre (2, 1) m, half-size 2000 mm.
        QPoint p = view_pixel(v, w, h, (1000.0 * x - 2000) / 2000, 0);
        EXPECT_TRUE(colour_near(img, p, r, g, b, 2)) << "node at x = " << x << ", level " << level;
    }
    // The colour bar on the right, and its legend texts beside it.
    for (int j : {40, 200, 300, 470}) {
        double r = 0, g = 0, b = 0;
        ColourMap(j + 0.5, r, g, b);
        double y = 0.55 * (0.006 * (j + 0.5) - 1.5);
        QPoint p(static_cast<int>(w / 2.0 * (1 + 0.55 * 1.38)), static_cast<int>(h / 2.0 * (1 - y)));
        EXPECT_TRUE(colour_near(img, p, r, g, b, 3)) << "colour bar step " << j;
    }
    int text_left = static_cast<int>(w / 2.0 * (1 + 0.55 * 1.44));
    auto cyan = [](QRgb p) { return qRed(p) < 60 && qGreen(p) > 200 && qBlue(p) > 200; };
    EXPECT_GT(count_pixels(img, QRect(text_left, 0, w - text_left, h), cyan), 100) << "legend";
    EXPECT_TRUE(gui_recorded_messages().empty());
    gui_script_end();
}

// Runs of columns holding a pixel that pred takes, in the rows top to
// bottom and the columns left to right; runs closer than `join` columns
// are one.
template <class Pred>
std::vector<std::pair<int, int>> column_runs(const QImage& img, int top, int bottom, int left,
                                             int right, int join, Pred pred)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = std::max(0, left); x <= std::min(right, img.width() - 1); ++x) {
        bool hit = false;
        for (int y = std::max(0, top); y <= std::min(bottom, img.height() - 1) && !hit; ++y)
            hit = pred(img.pixel(x, y));
        if (!hit)
            continue;
        if (!runs.empty() && x - runs.back().second <= join)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// The strip of the top-level README (0.1 m by 0.01 m, ten quadrilaterals)
// with its analytic potential A(x) = mu0 J0 x (L - x) / 2 as the node
// values: each node shows the colour of its own value's level, so a
// result drawn onto other nodes (mirrored, shifted, another order) fails.
// On the same frame the texts: the legend's numbers and the quantity's
// name inside the view and off the bar, the x labels apart from each
// other and the y labels left of the ruler.
TEST(RenderGL, ReadmeStripColoursAndTextsUnderTheScreen)
{
    INNER_ONLY();
    gui_test_app();
    gui_script_messages();
    selka_test::WorkFolder dir;
    std::vector<GeoNode> nodes;
    std::vector<GeoElement> elements;
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 10; ++i)
            nodes.push_back({j * 11 + i + 1, i * 0.01, j * 0.01, 0});
    for (int i = 1; i <= 10; ++i)
        elements.push_back({i, 204, 1, {i, i + 1, i + 12, i + 11}});
    dir.write("Model.geo", GeoText(nodes, elements));
    const double mu0 = 1.25663706e-06, j0 = 1e6, length = 0.1;
    std::string post = "TITL\n strip\nGVAL\n";
    std::vector<double> value;    // as the file holds them
    char buf[64];
    for (const GeoNode& n : nodes) {
        std::snprintf(buf, sizeof buf, " % 1.5E", mu0 * j0 * n.x * (length - n.x) / 2);
        value.push_back(std::stod(buf));
        post += std::to_string(n.number) + "\n" + buf + "\n";
    }
    dir.write("Model_post.pst", post + "   -1\n           0\nEVAL\n   -1\n");
    Shown s;
    CQuarloGUIView& v = *s.v;
    s.frame.m_MeshLoaded = {0, 1};
    ASSERT_EQ(v.SetupMeshRead(2, dir.file("Model.geo").string()), 0);
    ASSERT_EQ(v.ReadFileResult(dir.file("Model_post.pst").string()), 0);
    v.m_ResultIndex = 5;    // GVAL, the node value
    v.ReDraw(1);
    QImage img = s.shot();
    if (const char* keep = std::getenv("QUARLO_RENDER_KEEP"))
        img.save(QString::fromUtf8(keep) + "/strip.png");
    int w = v.width(), h = v.height();

    double lo = *std::min_element(value.begin(), value.end());
    double hi = *std::max_element(value.begin(), value.end());
    ASSERT_NEAR(hi, 1.5708e-3, 1e-7);
    for (int i = 0; i <= 10; ++i) {
        // Half a pixel row inside the strip from its lower edge: the
        // node's colour, the one above having the same value.
        double step = (hi - lo) / 128;
        int level = static_cast<int>(std::trunc(std::trunc((value[i] - lo) / step) * 511 / 128));
        double r = 0, g = 0, b = 0;
        ColourMap(level, r, g, b);
        double vx = (1000 * 0.01 * i - 50) / 50, vy = (0 - 5.0) / 50;
        QPoint p = view_pixel(v, w, h, vx, vy) + QPoint(i == 0 ? 2 : i == 10 ? -2 : 0, -2);
        EXPECT_TRUE(colour_near(img, p, r, g, b, 6)) << "node at x = " << 0.01 * i << ", level " << level;
    }

    auto cyan = [](QRgb p) { return qRed(p) < 60 && qGreen(p) > 200 && qBlue(p) > 200; };
    // Legend and name: right of the bar, none cut by the view's edge.
    int bar_right = static_cast<int>(w / 2.0 * (1 + 0.55 * 1.43));
    auto legend = column_runs(img, 0, h - 1, bar_right + 1, w - 1, 1000, cyan);
    ASSERT_EQ(legend.size(), 1u);
    EXPECT_LE(legend[0].second, w - 3) << "legend cut at the right edge";
    int bar_top = static_cast<int>(h / 2.0 * (1 - 0.55 * (0.006 * 511 - 1.5)));
    EXPECT_GT(count_pixels(img, QRect(bar_right + 1, 0, w - bar_right, bar_top - 12), cyan), 20)
        << "the quantity's name above the legend";
    // x labels: below the ruler's ticks, each row's labels apart (a glyph
    // "1" has up to 5 blank columns beside it).
    QPoint corner = view_pixel(v, w, h, -0.58 * v.m_ViewSize, -0.58 * v.m_ViewSize);
    QPoint far = view_pixel(v, w, h, 0.58 * v.m_ViewSize, 0.58 * v.m_ViewSize);
    std::size_t labels = 0;
    for (int row = 0; row < 4; ++row) {
        int top = corner.y() + 2 + 21 * row;
        auto runs = column_runs(img, top, top + 18, corner.x() - 40, far.x() + 40, 8, cyan);
        labels += runs.size();
    }
    EXPECT_EQ(labels, 12u) << "twelve x labels, none run into another";
    // y labels: nothing of them inside the ruler's square.
    QPoint inside = view_pixel(v, w, h, -0.55 * v.m_ViewSize, 0.55 * v.m_ViewSize) + QPoint(3, 3);
    EXPECT_EQ(count_pixels(img, QRect(inside, QSize(40, far.y() - inside.y())), cyan), 0);
    EXPECT_GT(count_pixels(img, QRect(0, far.y(), corner.x(), corner.y() - far.y()), cyan), 100)
        << "y labels left of the ruler";
    EXPECT_TRUE(gui_recorded_messages().empty());
    gui_script_end();
}

TEST(RenderGL, OutlineTextsHaveOneListPerCharacter)
{
    INNER_ONLY();
    gui_test_app();
    Shown s;
    s.v->makeCurrent();
    EXPECT_NE(FontFaceResolve(kFaceGothic).find("CJK"), std::string::npos)
        << FontFaceResolve(kFaceGothic);
    OutlineText busy = MakeOutlineText(kFaceGothic, 0, "待機中");
    OutlineText name = MakeOutlineText(kFaceGothic, 0, "Quarlo");
    OutlineText solid = MakeOutlineText(kFaceGothic, 0.2, "x");
    EXPECT_NE(busy.base, 0u);
    EXPECT_EQ(busy.count, 3);
    EXPECT_EQ(name.count, 6);
    EXPECT_EQ(solid.count, 1);
    EXPECT_EQ(MakeOutlineText(kFaceGothic, 0, "").count, 0);
    GLuint bitmap = MakeBitmapFont(kFaceTimes);
    EXPECT_NE(bitmap, 0u);

    // "待機中" drawn one em high fills part of its three-em box.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 3, -0.2, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3d(1, 1, 1);
    DrawOutlineText(busy);
    glFinish();
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    std::vector<unsigned char> px(static_cast<std::size_t>(vp[2]) * vp[3] * 4);
    glReadPixels(0, 0, vp[2], vp[3], GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    long lit = 0;
    for (std::size_t i = 0; i < px.size(); i += 4)
        lit += px[i] > 128;
    long all = static_cast<long>(vp[2]) * vp[3];
    EXPECT_GT(lit, all / 20);
    EXPECT_LT(lit, all * 3 / 4);
    for (OutlineText* t : {&busy, &name, &solid})
        DeleteOutlineText(*t);
    glDeleteLists(bitmap, 256);
    glEnable(GL_DEPTH_TEST);
    s.v->doneCurrent();
}

TEST(RenderGL, OutlinesUpToTenThousandVerticesAreFilled)
{
    INNER_ONLY();
    gui_test_app();
    Shown s;
    CQuarloGUIView& v = *s.v;
    AddHalfDisc(v, 0, 5, 9999);     // 2 vertices and 9998 division points
    AddHalfDisc(v, 20, 5, 10000);   // one more
    v.ReDraw(1);
    QImage img = s.shot();
    int w = v.width(), h = v.height();
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 0, 2.5), 0, 0, 1, 3)) << "10000 vertices";
    EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 20, 2.5), 0, 0, 0, 0)) << "10001 vertices";
}

TEST(RenderGL, TessellatorErrorLeavesOneSurfaceUnfilledAndTellsOnce)
{
    INNER_ONLY();
    gui_test_app();
    gui_script_messages();
    Shown s;
    CQuarloGUIView& v = *s.v;
    AddSquare(v);
    // A triangle reaching beyond the tessellator's coordinate range; the
    // extents stay those of the square.
    v.m_PointCopyMode = 1;
    v.PointDataSet(20, 0, 0, 5);
    v.PointDataSet(1e160, 0, 0, 6);
    v.PointDataSet(20, 10, 0, 7);
    v.m_PointCopyMode = 0;
    v.LineDataSet(5, 6);
    v.LineDataSet(6, 7);
    v.LineDataSet(7, 5);
    ASSERT_EQ(v.SurfaceDataSet({"5", "6", "7"}, 3, 1), 1);
    v.m_ModelCentreX = v.m_ModelCentreY = 5;
    v.m_ModelScale = 5;
    int w = v.width(), h = v.height();
    for (int frame = 0; frame < 2; ++frame) {
        v.ReDraw(1);
        QImage img = s.shot();
        QCoreApplication::processEvents();
        EXPECT_TRUE(colour_near(img, model_pixel(v, w, h, 2.5, 7.5), 0, 0, 1, 3)) << frame;
    }
    ASSERT_EQ(gui_recorded_messages().size(), 1u);
    EXPECT_EQ(gui_recorded_messages()[0].text, "TessError");
    EXPECT_EQ(gui_recorded_messages()[0].caption, "エラー");
    EXPECT_EQ(gui_recorded_messages()[0].icon, GuiIcon::stop);
    EXPECT_TRUE(v.isVisible());
    gui_script_end();
}

TEST(RenderGL, RubberBandIsPaintedOverTheFrame)
{
    INNER_ONLY();
    gui_test_app();
    Shown s;
    CQuarloGUIView& v = *s.v;
    v.m_Band = {200, 120, 100, 60};    // dragged up and left
    auto white = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
    auto black = [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; };
    QRect top(110, 58, 80, 5), inside(120, 80, 60, 20);
    v.m_BandShown = 0;
    QImage img = s.shot();
    EXPECT_EQ(count_pixels(img, top, white), 0);
    v.m_BandShown = 1;
    img = s.shot();
    EXPECT_GE(count_pixels(img, top, white), 80 * 2);
    EXPECT_EQ(count_pixels(img, inside, white), 0);
    v.m_WhiteBack = 1;
    img = s.shot();
    EXPECT_GE(count_pixels(img, top, black), 80 * 2);
    // The GL frame after the painter is drawn as before.
    v.m_BandShown = 0;
    v.m_WhiteBack = 0;
    ListsStale(v, 0, kListSlots - 1);
    img = s.shot();
    EXPECT_EQ(count_pixels(img, top, white), 0);
    EXPECT_TRUE(colour_near(img, {3, v.height() / 2}, 0, 0, 0, 0));
}

std::set<int> stale_slots(const ViewModel& v)
{
    std::set<int> out;
    for (int i = 0; i < kListSlots; ++i)
        if (!v.m_ListValid[i])
            out.insert(i);
    return out;
}

TEST(RenderGL, RedrawKindsRebuildTheirGroupAndANewContextEverything)
{
    INNER_ONLY();
    gui_test_app();
    QWidget first, second;
    auto* view = new CQuarloGUIView(&first);
    view->m_Searches = {};
    (new QVBoxLayout(&first))->addWidget(view);
    (new QVBoxLayout(&second))->addWidget(new QWidget(&second));
    first.resize(500, 400);
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    AddSquare(*view);
    view->m_SurfaceLabel = 1;
    view->grabFramebuffer();
    // Drawn model layers (no hover or pick layer is looked up here).
    const std::set<int> drawn{0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13};
    std::set<int> stale = stale_slots(*view);
    for (int slot : drawn)
        EXPECT_EQ(stale.count(slot), 0u) << slot;

    const struct {
        int kind;
        std::set<int> group;
    } kinds[] = {{0, {}},
                 {2, {5, 6, 7, 10, 13}},
                 {3, {8, 9, 10, 13}},
                 {5, {10, 11, 12, 13}},
                 {9, {5, 8, 10, 11}},
                 {11, {}}};
    for (const auto& k : kinds) {
        std::set<int> before = stale_slots(*view);
        view->ReDraw(k.kind);
        std::set<int> now = stale_slots(*view), added;
        for (int s : now)
            if (!before.count(s))
                added.insert(s);
        std::set<int> want;
        for (int s : k.group)
            if (!before.count(s))
                want.insert(s);
        EXPECT_EQ(added, want) << "kind " << k.kind;
        view->grabFramebuffer();
        for (int slot : drawn)
            EXPECT_TRUE(view->m_ListValid[slot]) << "kind " << k.kind << " slot " << slot;
    }

    // Into another window: a new context, which must not replay the old
    // context's list names.
    view->grabFramebuffer();
    QOpenGLContext* old_context = view->context();
    view->setParent(&second);
    second.layout()->addWidget(view);
    second.resize(500, 400);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QImage after = view->grabFramebuffer();
    EXPECT_NE(view->context(), old_context);
    for (int slot : drawn)
        EXPECT_TRUE(view->m_ListValid[slot]) << slot;
    QPoint p = model_pixel(*view, view->width(), view->height(), 2.5, 7.5);
    EXPECT_TRUE(colour_near(after, p, 0, 0, 0.3, 3));
}

TEST(RenderScreen, UnderXvfb)
{
    if (inner())
        GTEST_SKIP() << "the inner run";
    const char* xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfb)) << "xvfb-run is missing: run scripts/deps.sh";
    selka_test::WorkFolder wf;
    int status = wf.run(xvfb,
                        {"-a", "-s", "-screen 0 1288x1002x24", fs::read_symlink("/proc/self/exe"),
                         "--gtest_filter=RenderGL.*"},
                        {std::string(kInnerVariable) + "=1", "QT_QPA_PLATFORM=xcb"});
    std::string out = wf.stdout_text();
    EXPECT_EQ(status, 0) << out << wf.stderr_text();
    EXPECT_NE(out.find("[  PASSED  ] 8 tests"), std::string::npos) << out;
    EXPECT_EQ(out.find("[  SKIPPED ]"), std::string::npos) << out;
}

}  // namespace
