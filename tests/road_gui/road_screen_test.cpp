// The road's end on a real X server (Xvfb, Mesa's software GL): the desktop
// program started as the front end starts it, once per view the road's run
// leaves: the drawn model ("Model.csv", load kind 1), the model with its mesh
// ("Mesh.csv", 2) and the mesh with the flux density contour ("Result.csv",
// 3). The suite runs itself under xvfb-run; the inner run takes the
// screenshots, which the outer run checks and keeps beside the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QImage>
#include <QScreen>
#include <QTest>

#include "../desktop_gui/gui_test_app.hpp"
#include "../road/road_run.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_app.hpp"
#include "quarlo_view.hpp"
#include "work_folder.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kShotVariable = "ROAD_SHOT_FOLDER";
const char* const kViews[] = {"Model", "Mesh", "Result"};

// The view's middle column from the top, where the slot stands upright:
// its drawn pixels (not the black background), the white ones (mesh
// edges), the rows of the surfaces' outline and the hue at each row.
struct Column {
    int drawn = 0, white = 0;
    std::vector<int> outline, hue;
};

Column middle_column(const QImage& image)
{
    Column c;
    const int x = image.width() / 2;
    for (int y = 0; y < image.height(); ++y) {
        const QColor p = image.pixelColor(x, y);
        const int lo = std::min({p.red(), p.green(), p.blue()});
        const int hi = std::max({p.red(), p.green(), p.blue()});
        c.drawn += hi > 40;
        c.white += lo > 200;
        // Green, or yellow while the surfaces are shown alone.
        if (p.green() > 220 && p.blue() < 40 && (p.red() < 40 || p.red() > 220))
            c.outline.push_back(y);
        c.hue.push_back(hi - lo > 60 ? p.hue() : -1);
    }
    return c;
}

void inner_run(const fs::path& folder)
{
    gui_test_app();
    for (const char* name : kViews) {
        const std::string csv = (folder / (std::string(name) + ".csv")).string();
        char program[] = "quarlo-gui";
        char* argv[] = {program, const_cast<char*>(csv.c_str()), nullptr};
        // A box would stop the run: each one is recorded instead, and
        // none may come (a reader's error shows one).
        gui_script_messages();
        CQuarloGUIApp app;
        ASSERT_EQ(app.InitInstance(2, argv), 1) << name;
        CMainFrame* frame = app.Frame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame)) << name;
        auto save = [&](const QImage& image, const char* kind) {
            const fs::path png = folder / (std::string(name) + kind + ".png");
            return !image.isNull() && image.save(QString::fromStdString(png.string()), "PNG");
        };
        // The drawing area, then the whole screen with the frame's bars.
        ASSERT_TRUE(save(frame->View()->ReadViewport(), "-view")) << name;
        ASSERT_TRUE(save(frame->screen()->grabWindow(0).toImage(), "")) << name;
        for (const GuiMessageRecord& m : gui_recorded_messages())
            ADD_FAILURE() << name << ": " << m.text;
        gui_script_end();
    }
}

TEST(RoadScreen, ModelMeshAndResultUnderXvfb)
{
    if (const char* folder = std::getenv(kShotVariable)) {
        inner_run(folder);
        return;
    }
    selka_test::WorkFolder out;
    const fs::path dir = road_test::run_road(out);
    ASSERT_FALSE(HasFailure());
    const char* xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(fs::exists(xvfb)) << "xvfb-run is missing: run scripts/deps.sh";
    int status = out.run(xvfb,
                         {"-a", "-s", "-screen 0 1288x1002x24", fs::read_symlink("/proc/self/exe"),
                          "--gtest_filter=RoadScreen.*"},
                         {std::string(kShotVariable) + "=" + dir.string(), "QT_QPA_PLATFORM=xcb"});
    const std::string text = out.stdout_text();
    ASSERT_EQ(status, 0) << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;

    Column seen[3];
    for (int k = 0; k < 3; ++k) {
        const fs::path shot = dir / (std::string(kViews[k]) + "-view.png");
        QImage view(QString::fromStdString(shot.string()));
        ASSERT_FALSE(view.isNull()) << shot;
        seen[k] = middle_column(view);
        for (const char* kind : {"", "-view"})
            fs::copy_file(dir / (std::string(kViews[k]) + kind + ".png"),
                          selka_test::bin_dir().parent_path() / "tests" /
                              ("road-" + std::string(kViews[k]) + kind + ".png"),
                          fs::copy_options::overwrite_existing);
    }
    // The model: three filled surfaces, 55 mm of slot a few hundred pixels
    // tall, crossed by their outlines only.
    ASSERT_GE(seen[0].outline.size(), 2u);
    EXPECT_GT(seen[0].outline.back() - seen[0].outline.front(), 300);
    EXPECT_GT(seen[0].drawn, 300);
    EXPECT_LT(seen[0].white, 20);
    // The mesh: a white edge every 1 to 2.5 mm of the 55.
    EXPECT_GT(seen[1].white, 5 * seen[0].white + 30);
    // The result: the flux density's contour between the slot's top and
    // bottom outline, blue where B vanishes at the top wall and at the
    // bar's bottom, red to yellow in the gap between coil and bar, 12.5 mm
    // below the top (the legend runs from blue, the smallest value, to red).
    const Column& r = seen[2];
    ASSERT_GE(r.outline.size(), 2u);
    const int top = r.outline.front(), height = r.outline.back() - top;
    ASSERT_GT(height, 300);
    auto hue_at = [&](double mm) { return r.hue.at(top + static_cast<int>(height * mm / 55.0)); };
    EXPECT_GT(hue_at(1.0), 180) << "slot top";
    EXPECT_GT(hue_at(54.0), 180) << "bar bottom";
    EXPECT_GE(hue_at(12.5), 0) << "gap";
    EXPECT_LT(hue_at(12.5), 70) << "gap";
    // Into the bar the field fades: green 10 mm below its face.
    EXPECT_GT(hue_at(25.0), hue_at(12.5));
}

}  // namespace
