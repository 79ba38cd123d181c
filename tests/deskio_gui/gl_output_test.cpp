// Printing, image files and the clipboard on a real X server (Xvfb, Mesa's
// software GL). The outer test starts the GlOutput tests under xvfb-run;
// run directly they skip. Until the scene draws, the pictures are the
// clear colour: black, or white with the white background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLContext>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

#include "../deskfiles/mesh_fixture.hpp"
#include "../deskrender/render_model_fixture.hpp"
#include "../desktop_gui/gui_test_app.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "print_fit.hpp"
#include "quarlo_view.hpp"
#include "view_navigation.hpp"
#include "work_folder.hpp"

namespace fs = std::filesystem;

namespace {

using selka_test::WorkFolder;

constexpr const char* kInnerVariable = "QUARLO_DESKIO_GL";

std::string tool(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (fs::exists(fs::path(dir) / name))
            return (fs::path(dir) / name).string();
    return {};
}

std::vector<unsigned char> bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GlOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv(kInnerVariable))
            GTEST_SKIP() << "runs under xvfb-run from GlOutputUnderXvfb";
        gui_test_app();
        gui_script_messages();
    }
    void TearDown() override { gui_script_end(); }

    void show(CQuarloGUIView& view, int w, int h)
    {
        view.resize(w, h);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(100);
        ASSERT_TRUE(view.context() && view.context()->isValid());
        ASSERT_EQ(view.width(), w);
    }

    // The page rasterised at the printer's resolution, and the box of its
    // dark pixels.
    QRect printed_box(CQuarloGUIView& view, QPageLayout::Orientation orientation, QSize& page)
    {
        std::string pdftoppm = tool("pdftoppm");
        if (pdftoppm.empty())
            return {};
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setResolution(100);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setOutputFileName(QString::fromStdString(dir.file("p.pdf").string()));
        EXPECT_TRUE(view.PrintView(printer, false));
        EXPECT_TRUE(gui_recorded_messages().empty());
        EXPECT_EQ(dir.run(pdftoppm, {"-r", "100", "-png", "-singlefile", dir.file("p.pdf").string(),
                                     dir.file("p").string()}),
                  0)
            << dir.stderr_text();
        QImage image(QString::fromStdString(dir.file("p.png").string()));
        page = image.size();
        return dark_box(image);
    }

    // The box of an image's dark pixels (what the scene drew on white).
    static QRect dark_box(const QImage& image)
    {
        int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 60) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
    }

    // The view printed on an A4 landscape page of a printer of dpi dots per
    // inch, read back at 100 dots per inch; picture: where the view's
    // image lies on that raster.
    QImage printed_page(CQuarloGUIView& view, int dpi, QRectF& picture)
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setResolution(dpi);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        std::string pdf = dir.file("t" + std::to_string(dpi) + ".pdf").string();
        printer.setOutputFileName(QString::fromStdString(pdf));
        EXPECT_TRUE(view.PrintView(printer, false));
        std::string png = dir.file("t" + std::to_string(dpi)).string();
        EXPECT_EQ(dir.run(tool("pdftoppm"), {"-r", "100", "-png", "-singlefile", pdf, png}), 0);
        QRect page = printer.pageLayout().paintRectPixels(dpi);
        PrintRect dib = PrintDibSize(page.width(), page.height(), view.width(), view.height());
        PrintRect to = PrintDestination(page.width(), page.height(), dib.width, dib.height);
        double k = 100.0 / dpi;
        picture = QRectF(to.x * k, to.y * k, to.width * k, to.height * k);
        return QImage(QString::fromStdString(png + ".png"));
    }

    WorkFolder dir;
};

// Pixels of the printed raster within a rectangle of the view's pixels.
template <class Pred>
int printed_count(const QImage& page, const QRectF& picture, const CQuarloGUIView& view, QRect area,
                  Pred pred)
{
    double sx = picture.width() / view.width(), sy = picture.height() / view.height();
    QRect on_page(static_cast<int>(picture.x() + area.x() * sx), static_cast<int>(picture.y() + area.y() * sy),
                  static_cast<int>(area.width() * sx), static_cast<int>(area.height() * sy));
    int n = 0;
    on_page = on_page.intersected(page.rect());
    for (int y = on_page.top(); y <= on_page.bottom(); ++y)
        for (int x = on_page.left(); x <= on_page.right(); ++x)
            n += pred(page.pixel(x, y)) ? 1 : 0;
    return n;
}

// Pixel of view coordinates (x, y) in orthographic projection.
QPoint view_point(const CQuarloGUIView& v, double x, double y)
{
    double half = HalfExtent(v.m_ViewSize, v.m_Zoom), w = v.width(), h = v.height();
    double ax = w > h ? w / h : 1, ay = w > h ? 1 : h / w;
    return {static_cast<int>(w / 2 * (1 + (x + v.m_PanX) / (half * ax))),
            static_cast<int>(h / 2 * (1 - (y + v.m_PanY) / (half * ay)))};
}

// What the view shows besides lines reaches the printed page: the corner
// texts, the ruler's labels, the surface numbers and, with results, the
// legend with the quantity's name; from a printer of 3 times the
// resolution the texts keep their share of the picture.
TEST_F(GlOutput, PrintedPageHoldsTheViewsTexts)
{
    if (tool("pdftoppm").empty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CQuarloGUIView& view = *frame.View();
    view.m_Searches = {};
    AddSquare(view, -5, -5);
    view.m_SurfaceLabel = 1;
    view.ReDraw(1);
    QTest::qWait(50);
    auto grey = [](QRgb p) {
        return qRed(p) > 120 && qRed(p) < 225 && std::abs(qRed(p) - qGreen(p)) < 25 &&
               std::abs(qGreen(p) - qBlue(p)) < 25;
    };
    // Red over white or over the faint surface (the number, smoothed).
    auto red = [](QRgb p) { return qRed(p) > 140 && qRed(p) - qGreen(p) > 70 && qRed(p) - qBlue(p) > 40; };
    const int w = view.width(), h = view.height();
    const double a = 0.55 * view.m_ViewSize, b = 0.58 * view.m_ViewSize;
    QPoint ruler_low = view_point(view, -b, -b), ruler_high = view_point(view, a, a);
    QPoint centre = view_point(view, 0, 0);
    const struct {
        const char* what;
        QRect area;
        bool (*pred)(QRgb);
        int least;    // pixels of it at 100 dpi
    } texts[] = {
        {"product name", QRect(0, 0, w / 4, h / 12), +grey, 15},
        {"maker line", QRect(w / 2, h * 11 / 12, w / 2, h / 12), +grey, 15},
        {"y labels", QRect(0, ruler_high.y(), ruler_low.x() - 3, ruler_low.y() - ruler_high.y()), +red, 100},
        {"x labels", QRect(ruler_low.x() - 20, ruler_low.y() + 3, ruler_high.x() - ruler_low.x() + 60, 45), +red, 100},
        {"surface number 1", QRect(centre - QPoint(30, 30), QSize(60, 60)), +red, 5},
    };
    std::vector<int> fine;
    for (int dpi : {100, 300}) {
        QRectF picture;
        QImage page = printed_page(view, dpi, picture);
        ASSERT_FALSE(page.isNull()) << dpi;
        for (const auto& t : texts) {
            int n = printed_count(page, picture, view, t.area, t.pred);
            EXPECT_GE(n, t.least) << t.what << " at " << dpi << " dpi";
            if (dpi == 100)
                fine.push_back(n);
            else
                EXPECT_GT(n, fine[&t - texts] / 3) << t.what << ": the texts shrank at " << dpi << " dpi";
        }
    }

    // Results: the legend right of the colour bar, the name above it.
    std::vector<GeoNode> nodes;
    std::vector<GeoElement> elements;
    GeoGrid(2, 1, false, nodes, elements);
    dir.write("Model.geo", GeoText(nodes, elements));
    std::string post = "TITL\n t\nGVAL\n";
    for (const GeoNode& n : nodes)
        post += std::to_string(n.number) + "\n " + std::to_string(n.x) + "\n";
    dir.write("Model_post.pst", post + "   -1\n           0\nEVAL\n   -1\n");
    frame.m_MeshLoaded = {0, 1};
    ASSERT_EQ(view.SetupMeshRead(2, dir.file("Model.geo").string()), 0);
    ASSERT_EQ(view.ReadFileResult(dir.file("Model_post.pst").string()), 0);
    view.m_ResultIndex = 5;
    view.ReDraw(1);
    QRectF picture;
    QImage page = printed_page(view, 100, picture);
    int bar_right = static_cast<int>(w / 2.0 * (1 + 0.55 * 1.43));
    int bar_top = static_cast<int>(h / 2.0 * (1 - 0.55 * (0.006 * 511 - 1.5)));
    EXPECT_GT(printed_count(page, picture, view, QRect(bar_right + 1, bar_top - 10, w - bar_right, h - bar_top), red), 100)
        << "legend";
    EXPECT_GT(printed_count(page, picture, view, QRect(bar_right + 1, 0, w - bar_right, bar_top - 14), red), 15)
        << "quantity name";
    EXPECT_TRUE(gui_recorded_messages().empty());
}

TEST_F(GlOutput, PrintFitsTheViewOntoPortraitAndLandscapePages)
{
    if (tool("pdftoppm").empty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    CQuarloGUIView view;
    show(view, 800, 600);
    for (auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        QSize page;
        QRect box = printed_box(view, orientation, page);
        ASSERT_FALSE(box.isNull()) << orientation;
        // A4 at 100 dots per inch: 827 x 1169.
        PrintRect dib = PrintDibSize(page.width(), page.height(), 800, 600);
        PrintRect to = PrintDestination(page.width(), page.height(), dib.width, dib.height);
        // The printed drawing is the offscreen picture scaled into the
        // destination rectangle.
        QImage picture = view.RenderOffscreen(dib.width, dib.height);
        ASSERT_FALSE(picture.isNull());
        QRect drawn = dark_box(picture);
        ASSERT_FALSE(drawn.isNull());
        double s = double(to.width) / dib.width;
        EXPECT_NEAR(double(to.height) / dib.height, s, 0.01) << orientation;
        EXPECT_NEAR(box.left(), to.x + drawn.left() * s, 3) << orientation;
        EXPECT_NEAR(box.top(), to.y + drawn.top() * s, 3) << orientation;
        EXPECT_NEAR(box.width(), drawn.width() * s, 3) << orientation;
        EXPECT_NEAR(box.height(), drawn.height() * s, 3) << orientation;
        // The destination is whole on the page, in the view's aspect.
        EXPECT_GE(to.x, 0);
        EXPECT_GE(to.y, 0);
        EXPECT_LE(to.x + to.width, page.width());
        EXPECT_LE(to.y + to.height, page.height());
        EXPECT_NEAR(double(to.width) / to.height, 800.0 / 600.0, 0.01);
    }
    EXPECT_EQ(view.m_Printing, 0);
}

TEST_F(GlOutput, BmpOfAThreeByTwoViewport)
{
    CQuarloGUIView view;
    view.m_WhiteBack = 1;
    show(view, 3, 2);
    // The extension decides, in any case.
    view.WriteImageFile(dir.file("v.BMP").string());
    EXPECT_TRUE(gui_recorded_messages().empty());
    std::vector<unsigned char> f = bytes_of(dir.file("v.BMP"));
    ASSERT_EQ(f.size(), 78u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[18], 3);
    EXPECT_EQ(f[22], 2);
    EXPECT_EQ(f[28], 32);
    // Bottom row first, blue, green, red: the pixels the view shows.
    QImage shown = view.ReadViewport();
    ASSERT_EQ(shown.size(), QSize(3, 2));
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x) {
            QRgb c = shown.pixel(x, 1 - row);
            std::size_t at = 54 + std::size_t(row) * 12 + std::size_t(x) * 4;
            EXPECT_EQ(f[at], qBlue(c)) << row << " " << x;
            EXPECT_EQ(f[at + 1], qGreen(c)) << row << " " << x;
            EXPECT_EQ(f[at + 2], qRed(c)) << row << " " << x;
        }
}

TEST_F(GlOutput, JpegAndClipboardOfTheDrawingArea)
{
    CQuarloGUIView view;
    view.m_WhiteBack = 1;
    show(view, 40, 30);
    view.WriteImageFile(dir.file("v.JPG").string());
    EXPECT_TRUE(gui_recorded_messages().empty());
    std::vector<unsigned char> f = bytes_of(dir.file("v.JPG"));
    ASSERT_GT(f.size(), 4u);
    EXPECT_EQ(f[0], 0xFF);
    EXPECT_EQ(f[1], 0xD8);
    QImage decoded(QString::fromStdString(dir.file("v.JPG").string()), "JPG");
    if (!decoded.isNull()) {
        // Close to what the view shows, on average (the coding is lossy).
        QImage shown = view.ReadViewport();
        ASSERT_EQ(decoded.size(), QSize(40, 30));
        ASSERT_EQ(shown.size(), QSize(40, 30));
        double error = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                error += std::abs(qGray(decoded.pixel(x, y)) - qGray(shown.pixel(x, y)));
        EXPECT_LT(error / (40 * 30), 12.0);
    }
    view.OnEditCopy();
    QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(40, 30));
    if (!copied.isNull()) {
        EXPECT_EQ(qGray(copied.pixel(5, 5)), 255);
    }
}

TEST_F(GlOutput, PreviewDrawsAndEndsThePrintMode)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(200);
    int ready_inside = -1;
    QTimer::singleShot(1500, [&] {
        ready_inside = frame.m_ViewReady;
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    frame.OnCommand(57609);
    EXPECT_EQ(ready_inside, 0);
    EXPECT_EQ(frame.m_ViewReady, 1);
    EXPECT_TRUE(gui_recorded_messages().empty());
}

// The modal window the next command opens, looked at as soon as it shows
// and then closed: its class name, visibility and picture. Watches while
// it lives.
struct ModalWatch {
    std::string kind;
    bool visible = false;
    QImage picture;
    QTimer timer;

    ModalWatch()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            timer.stop();
            QCoreApplication::processEvents();
            kind = d->metaObject()->className();
            visible = d->isVisible();
            picture = d->grab().toImage();
            d->reject();
        });
        timer.start();
    }
};

// A user's way to the two commands: File > 印刷... and Ctrl+P open the print
// dialog (after a note where no printer is installed), File > 印刷プレビュー
// the preview window, whose page shows the scene.
TEST_F(GlOutput, PrintAndPreviewFromTheMenuShowTheirWindows)
{
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QMenuBar* bar = frame.menuBar();
    QMenu* file = bar->actions()[0]->menu();
    auto choose = [&](int id) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions()[0]).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(frame.Command(id)).center());
    };
    const bool no_printer = QPrinterInfo::availablePrinters().isEmpty();

    for (int way = 0; way < 2; ++way) {
        // Without a window manager the frame gets the keys back only so.
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        ModalWatch seen;
        if (way == 0)
            choose(57607);
        else
            QTest::keyClick(&frame, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(seen.kind, "QPrintDialog") << way;
        EXPECT_TRUE(seen.visible) << way;
        ASSERT_EQ(gui_recorded_messages().size(), no_printer ? 1u : 0u) << way;
        if (no_printer) {
            EXPECT_EQ(gui_recorded_messages()[0].text.rfind("プリンタがインストールされていません", 0), 0u);
            EXPECT_EQ(gui_recorded_messages()[0].icon, GuiIcon::information);
        }
        EXPECT_EQ(frame.m_ViewReady, 1);
        gui_script_end();
        gui_script_messages();
    }

    ModalWatch seen;
    choose(57609);
    EXPECT_EQ(seen.kind, "QPrintPreviewDialog");
    ASSERT_FALSE(seen.picture.isNull());
    // The page: white, with the ruler and its labels in red on it.
    int red = 0;
    for (int y = 0; y < seen.picture.height(); ++y)
        for (int x = 0; x < seen.picture.width(); ++x) {
            QRgb p = seen.picture.pixel(x, y);
            red += qRed(p) > 150 && qRed(p) - qGreen(p) > 60 && qRed(p) - qBlue(p) > 60;
        }
    EXPECT_GT(red, 150) << "the previewed page shows the scene";
    EXPECT_TRUE(gui_recorded_messages().empty());
    EXPECT_EQ(frame.m_ViewReady, 1);
}

TEST(GlOutputUnderXvfb, RunsTheGlOutputTests)
{
    if (std::getenv(kInnerVariable))
        GTEST_SKIP() << "the inner run";
    const char* xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfb)) << "xvfb-run is missing: run scripts/deps.sh";
    WorkFolder wf;
    int status = wf.run(xvfb,
                        {"-a", "-s", "-screen 0 1288x1002x24", fs::read_symlink("/proc/self/exe"),
                         "--gtest_filter=GlOutput.*"},
                        {std::string(kInnerVariable) + "=1", "QT_QPA_PLATFORM=xcb"});
    std::string out = wf.stdout_text();
    ASSERT_EQ(status, 0) << out << wf.stderr_text();
    EXPECT_NE(out.find("[  PASSED  ] 6 tests"), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

}  // namespace
