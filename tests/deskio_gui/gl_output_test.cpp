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
#include <QOpenGLContext>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include "../desktop_gui/gui_test_app.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "print_fit.hpp"
#include "quarlo_view.hpp"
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

    WorkFolder dir;
};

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
    if (!copied.isNull())
        EXPECT_EQ(qGray(copied.pixel(5, 5)), 255);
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
    EXPECT_NE(out.find("[  PASSED  ] 4 tests"), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

}  // namespace
