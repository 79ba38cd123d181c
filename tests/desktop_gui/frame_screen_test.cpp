// The empty frame on a real X server (Xvfb, Mesa's software GL): it opens,
// its view gets a GL context, and every menu title renders with real
// glyphs (no missing-glyph boxes). The test starts itself under xvfb-run;
// the inner run takes the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QImage>
#include <QMenuBar>
#include <QOpenGLContext>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include "gui_test_app.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "work_folder.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kShotVariable = "QUARLO_FRAME_SHOT";

// Glyph indexes of text as laid out in font; 0 is the missing glyph.
std::vector<quint32> glyphs(const QString& text, const QFont& font, QStringList& families)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<quint32> out;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
        for (quint32 g : run.glyphIndexes())
            out.push_back(g);
    }
    return out;
}

void inner_run(const char* shot)
{
    gui_test_app();
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QTest::qWait(800);
    EXPECT_EQ(frame.geometry(), QRect(88, 0, 1192, 994));    // a 1288 by 1002 screen
    ASSERT_TRUE(frame.View()->context() && frame.View()->context()->isValid());
    QSurfaceFormat format = frame.View()->context()->format();
    EXPECT_GE(format.depthBufferSize(), 16);
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_NE(format.profile(), QSurfaceFormat::CoreProfile);

    QStringList families;
    for (QAction* menu : frame.menuBar()->actions()) {
        QString title = menu->text().remove('&');
        std::vector<quint32> g = glyphs(title, frame.menuBar()->font(), families);
        EXPECT_EQ(static_cast<qsizetype>(g.size()), title.size()) << title.toStdString();
        for (quint32 index : g)
            EXPECT_NE(index, 0u) << "missing glyph in " << title.toStdString();
    }
    std::printf("menu fonts: %s\n", families.join(", ").toStdString().c_str());

    QImage image = frame.screen()->grabWindow(0).toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QString::fromUtf8(shot), "PNG"));
}

TEST(FrameScreen, EmptyFrameUnderXvfb)
{
    if (const char* shot = std::getenv(kShotVariable)) {
        inner_run(shot);
        return;
    }
    const char* xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfb)) << "xvfb-run is missing: run scripts/deps.sh";
    selka_test::WorkFolder wf;
    fs::path shot = wf.file("frame.png");
    // Appended, not joined by +: g++ 12 warns falsely on the moved temporary.
    std::string shot_setting = kShotVariable;
    shot_setting += '=';
    shot_setting += shot.string();
    int status = wf.run(xvfb,
                        {"-a", "-s", "-screen 0 1288x1002x24", fs::read_symlink("/proc/self/exe"),
                         "--gtest_filter=FrameScreen.EmptyFrameUnderXvfb"},
                        {shot_setting, "QT_QPA_PLATFORM=xcb"});
    std::string out = wf.stdout_text();
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    EXPECT_NE(out.find("menu fonts:"), std::string::npos) << out;

    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1288, 1002));
    // The menu bar's row holds text: dark pixels on the light bar.
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 90; x < 700; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
    // The view below the bars is cleared black by GL.
    EXPECT_EQ(qGray(image.pixel(400, 500)), 0);
    fs::copy_file(shot, selka_test::bin_dir().parent_path() / "tests" / "quarlo-gui-frame.png",
                  fs::copy_options::overwrite_existing);
}

// The program itself opens its frame and keeps running until it is ended.
TEST(FrameScreen, ProgramRunsUnderXvfb)
{
    const char* xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfb)) << "xvfb-run is missing: run scripts/deps.sh";
    selka_test::WorkFolder wf;
    fs::path program = selka_test::bin_dir() / "quarlo-gui";
    int status = wf.run(xvfb, {"-a", "/usr/bin/timeout", "4", program.string()},
                        {"QT_QPA_PLATFORM=xcb"});
    EXPECT_EQ(status, 124) << "quarlo-gui ended by itself: " << wf.stdout_text();
}

}  // namespace
