// A user's editing session on a real X server: four points typed into the
// point dialog, four lines and a surface picked in the view with Enter as
// OK, undo and redo, then Ctrl+S to the linked model file, which must
// match the file worked out by hand. The suite runs itself under xvfb-run
// (EditWorkflowUnderXvfb); the inner run does the clicking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../desktop_gui/gui_test_app.hpp"
#include "edit_history.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "view_mapping.hpp"
#include "view_navigation.hpp"
#include "work_folder.hpp"

namespace {

constexpr const char* kInnerVariable = "QUARLO_EDIT_INNER";

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EditWorkflow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv(kInnerVariable))
            GTEST_SKIP() << "runs under EditWorkflowUnderXvfb";
        gui_test_app();
        // The one question, "save to the model file?", answered Yes.
        gui_script_messages({kGuiYes});
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
        view->m_LinkPath = dir.file("Model.csv").string();
        frame->m_LinkMode = 0;
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        activate(frame.get());
        ASSERT_TRUE(ViewSizeSet(*view, view->width(), view->height()));
    }
    void TearDown() override
    {
        frame.reset();
        gui_script_end();
    }

    // Xvfb has no window manager to hand out the focus.
    void activate(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        QTest::qWait(20);
    }
    void type(EditDialog* d, int id, const char* text)
    {
        auto* box = qobject_cast<QLineEdit*>(d->GetDlgItem(id));
        ASSERT_NE(box, nullptr) << id;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }
    void press(EditDialog* d, int id)
    {
        auto* button = qobject_cast<QAbstractButton*>(d->GetDlgItem(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A left click in the view where model point (x, y) shows.
    void click(double x, double y)
    {
        ModelPoint p = ModelToMouse(*view, x, y);
        QPoint at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
    }
    void enter() { QTest::keyClick(view, Qt::Key_Return); }
    void keys(const char* sequence)
    {
        activate(frame.get());
        QTest::keySequence(frame.get(), QKeySequence(QString::fromUtf8(sequence)));
    }

    selka_test::WorkFolder dir;
    std::unique_ptr<CMainFrame> frame;
    CQuarloGUIView* view = nullptr;
};

TEST_F(EditWorkflow, SquareSurfaceSavedToTheLinkedFile)
{
    // Points through the point dialog, counter-clockwise.
    frame->Command(132)->trigger();
    PointSet* points = frame->Dialogs().point_set;
    ASSERT_TRUE(points->IsOpen());
    for (auto [x, y] : {std::pair{"0", "0"}, {"10", "0"}, {"10", "10"}, {"0", "10"}}) {
        type(points, 1005, x);
        type(points, 1006, y);
        press(points, 1);
    }
    EXPECT_TRUE(gui_recorded_messages().empty());
    ASSERT_EQ(frame->ModelCounts[kKindPoints], 4);
    press(points, 2);
    ASSERT_FALSE(points->IsOpen());
    ASSERT_FALSE(frame->MenuLocked());

    // Lines: two points picked, Enter in the view as OK.
    activate(frame.get());
    frame->Command(133)->trigger();
    LineSet* lines = frame->Dialogs().line_set;
    ASSERT_TRUE(lines->IsOpen());
    const double corner[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int k = 0; k < 4; ++k) {
        click(corner[k][0], corner[k][1]);
        click(corner[(k + 1) % 4][0], corner[(k + 1) % 4][1]);
        enter();
    }
    EXPECT_TRUE(gui_recorded_messages().empty());
    ASSERT_EQ(frame->ModelCounts[kKindLines], 4);
    press(lines, 2);
    ASSERT_FALSE(frame->MenuLocked());

    // The surface: the four lines picked at their middles, Enter as OK.
    activate(frame.get());
    frame->Command(134)->trigger();
    SurfaceSet* surface = frame->Dialogs().surface_set;
    ASSERT_TRUE(surface->IsOpen());
    for (auto [x, y] : {std::pair{5.0, 0.0}, {10.0, 5.0}, {5.0, 10.0}, {0.0, 5.0}})
        click(x, y);
    enter();
    EXPECT_TRUE(gui_recorded_messages().empty());
    ASSERT_EQ(frame->ModelCounts[kKindSurfaces], 1);
    press(surface, 2);
    ASSERT_FALSE(frame->MenuLocked());
    EXPECT_EQ(frame->m_History.top, 9);

    keys("Ctrl+Z");
    EXPECT_EQ(frame->ModelCounts[kKindSurfaces], 0);
    EXPECT_EQ(view->m_Surfaces.size(), 0);
    keys("Ctrl+Shift+Z");
    EXPECT_EQ(frame->ModelCounts[kKindSurfaces], 1);
    EXPECT_EQ(view->m_Surfaces.size(), 1);

    keys("Ctrl+S");
    ASSERT_EQ(gui_recorded_messages().size(), 1u);
    EXPECT_EQ(gui_recorded_messages()[0].text, "Excelに保存しますか？");
    EXPECT_EQ(FileText(dir.file("Model.csv")),
              FileText(std::filesystem::path(SELKA_SOURCE_DIR) /
                       "tests/deskedit_gui/square_model.csv"));
    EXPECT_EQ(FileText(dir.file("Model_arc.csv")), "0\n");
    EXPECT_EQ(frame->m_Modified, 0);
}

TEST(EditWorkflowUnderXvfb, EveryCasePasses)
{
    if (std::getenv(kInnerVariable))
        GTEST_SKIP() << "the inner run";
    const char* xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(std::filesystem::exists(xvfb)) << "xvfb-run is missing: run scripts/deps.sh";
    selka_test::WorkFolder wf;
    int status = wf.run(xvfb,
                        {"-a", "-s", "-screen 0 1288x1002x24",
                         std::filesystem::read_symlink("/proc/self/exe"),
                         "--gtest_filter=EditWorkflow.*"},
                        {std::string(kInnerVariable) + "=1", "QT_QPA_PLATFORM=xcb"});
    std::string out = wf.stdout_text();
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
}

}  // namespace
