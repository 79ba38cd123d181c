// Navigation in the shown main window: wheel, zoom box, middle-button pan,
// Ctrl+A, the right-button menu, Enter, the status pane and what the bar
// records of its radio and check boxes. A shown GL view needs a real X
// server: the suite runs itself under xvfb-run (NavigationUnderXvfb) and
// the inner run does the work.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "../desktop_gui/gui_test_app.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "view_navigation.hpp"
#include "work_folder.hpp"

namespace {

// Its presence alone marks the inner run, whatever the value. EveryCasePasses sets it for the
// child process; SetUp and EveryCasePasses read it.
constexpr const char* kInnerVariable = "QUARLO_NAV_INNER";

class Navigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp before a frame exists; gtest then leaves out the test body
        // but still calls TearDown.
        if (!std::getenv(kInnerVariable))
            GTEST_SKIP() << "runs under NavigationUnderXvfb";
        // Qt needs its application object before the first widget is built.
        gui_test_app();
        frame = std::make_unique<CMainFrame>();
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        // Xvfb has no window manager to hand out the focus.
        QApplication::setActiveWindow(frame.get());
        // Checked here because the view ignores the wheel while another window is active, which
        // would otherwise look like a navigation failure.
        ASSERT_EQ(QApplication::activeWindow(), frame.get());
        view = frame->View();
        // The size the view's last resize gave, as the mouse mapping uses it.
        ASSERT_TRUE(ViewSizeSet(*view, view->width(), view->height()));
        w = view->width();
        h = view->height();
    }
    void TearDown() override
    {
        // Null after a skipped SetUp.
        if (!frame)
            return;
        // Closes a menu that a test left open while its frame still exists.
        for (QMenu* m : frame->Commands().menus)
            m->hide();
        frame.reset();
    }
    // Sends a move with the given buttons held, which is how the tests imitate a drag. Delivery is
    // synchronous, so the view's state can be checked straight afterwards.
    void move(QPoint p, Qt::MouseButtons buttons)
    {
        QMouseEvent e(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    // One wheel turn at the middle of the view; 120 is a notch of an ordinary mouse.
    void wheel(int delta)
    {
        QWheelEvent e(QPointF(w / 2, h / 2), view->mapToGlobal(QPointF(w / 2, h / 2)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    }
    int slider() { return qobject_cast<QSlider*>(frame->GetDlgItem(1016))->value(); }
    // Depends on the current zoom, so a test that changes the zoom must take the value first if it
    // needs the old one.
    double half() { return HalfExtent(view->m_ViewSize, view->m_Zoom); }

    std::unique_ptr<CMainFrame> frame;
    CQuarloGUIView* view = nullptr;
    int w = 0, h = 0;
};

TEST_F(Navigation, WheelZoomsOnlyWhileTheMainWindowIsActive)
{
    view->m_Zoom = 0.6;
    // All slots start as 1 so that the cleared ones stand out: a zoom clears 2, 3 and 13 and
    // leaves 4.
    view->m_ListValid.fill(1);
    wheel(120);
    EXPECT_NEAR(view->m_Zoom, 0.603, 1e-12);
    // The quotient is just under 299, so truncating gives 298 where rounding would give 299.
    EXPECT_EQ(slider(), 298);    // trunc(0.8969999 / 0.0029999998)
    for (int slot : {2, 3, 13})
        EXPECT_EQ(view->m_ListValid[slot], 0) << slot;
    EXPECT_EQ(view->m_ListValid[4], 1);
    view->m_Zoom = -1.0;
    wheel(120);
    // The same notch adds about 0.00596 here but 0.003 at zoom 0.6, so the step depends on the
    // zoom.
    EXPECT_NEAR(view->m_Zoom, -1.0 + 120 / 20134.0, 1e-12);

    QDialog dialog(frame.get());
    dialog.setWindowTitle(QStringLiteral("ポイント作成"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The event still goes straight to the view, so only the change of active window can stop the
    // zoom.
    QApplication::setActiveWindow(&dialog);
    ASSERT_EQ(QApplication::activeWindow(), &dialog);
    double before = view->m_Zoom;
    wheel(-120);
    EXPECT_EQ(view->m_Zoom, before);
}

TEST_F(Navigation, ZoomBoxDraggedBackToItsStartZoomsToTheLimitThere)
{
    frame->OnCommand(144);
    ASSERT_EQ(view->m_ZoomBoxMode, 1);
    // Off the centre in both directions, so that a wrong sign in either pan shows.
    QPoint p(w * 3 / 4, h / 4);
    // A click without movement does nothing.
    QTest::mouseClick(view, Qt::LeftButton, {}, p);
    EXPECT_DOUBLE_EQ(view->m_Zoom, 0.59999996);
    EXPECT_EQ(view->m_PanX, 0);

    // Taken before the drag, because the pan is worked out with the extent from before the zoom.
    double h0 = half();
    QTest::mousePress(view, Qt::LeftButton, {}, p);
    // A first move at the pressed point comes before the real drag, so the band starts exactly at
    // p.
    move(p, Qt::LeftButton);
    move(p + QPoint(40, 30), Qt::LeftButton);
    EXPECT_EQ(view->m_BoxDrag, 1);
    EXPECT_EQ(view->m_BandShown, 1);
    EXPECT_EQ(view->m_Band.x0, p.x());
    EXPECT_EQ(view->m_Band.y1, p.y() + 30);
    move(p, Qt::LeftButton);
    QTest::mouseRelease(view, Qt::LeftButton, {}, p);
    // A band of no size zooms to the limit. By the division noted in the wheel test, about 0.0021
    // / 0.003 = 0.7 truncates to slider position 0.
    EXPECT_DOUBLE_EQ(view->m_Zoom, 1.4979);
    EXPECT_EQ(slider(), 0);
    EXPECT_NEAR(view->m_PanX, -(2.0 * p.x() / w - 1) * h0 * view->m_AspectX, 1e-12);
    // Widget y grows downwards, hence the sign opposite to x. At three quarters of the width and
    // one quarter of the height both pans come to about -0.5 times the old half extent and the
    // aspect.
    EXPECT_NEAR(view->m_PanY, (2.0 * p.y() / h - 1) * h0 * view->m_AspectY, 1e-12);
    EXPECT_EQ(view->m_BoxDrag, 0);
    EXPECT_EQ(view->m_BandShown, 0);

    // The right button ends a band without zooming.
    view->m_Zoom = 0;
    QTest::mousePress(view, Qt::LeftButton, {}, p);
    move(p, Qt::LeftButton);
    move(p + QPoint(5, 5), Qt::LeftButton);
    move(p + QPoint(5, 5), Qt::LeftButton | Qt::RightButton);
    QTest::mouseRelease(view, Qt::RightButton, {}, p + QPoint(5, 5));
    EXPECT_EQ(view->m_BoxDrag, 0);
    // The left button comes up after the band has ended, and must not zoom either.
    QTest::mouseRelease(view, Qt::LeftButton, {}, p + QPoint(5, 5));
    EXPECT_EQ(view->m_Zoom, 0);
}

TEST_F(Navigation, MiddleButtonPansAndDrawsAMeshQuicklyMeanwhile)
{
    // Both a loaded mesh and a mode other than 0 are set up, so that the switch to 0 during the
    // pan and the return to 3 on release can be seen.
    frame->m_MeshLoaded[0] = 1;
    view->m_MeshMode = 3;
    QPoint p(w / 2, h / 2);
    QTest::mousePress(view, Qt::MiddleButton, {}, p);
    move(p, Qt::MiddleButton);
    EXPECT_EQ(view->m_MiddlePan, 1);
    EXPECT_EQ(view->m_MeshMode, 0);
    move(p + QPoint(60, 0), Qt::MiddleButton);
    move(p + QPoint(60, -30), Qt::MiddleButton);
    // Pixels become model distance by half() / 300. Moving up 30 pixels gives a positive y pan,
    // and both moves count towards the total.
    EXPECT_NEAR(view->m_PanX, 60 * half() / 300, 1e-12);
    EXPECT_NEAR(view->m_PanY, 30 * half() / 300, 1e-12);
    QTest::mouseRelease(view, Qt::MiddleButton, {}, p + QPoint(60, -30));
    EXPECT_EQ(view->m_MiddlePan, 0);
    EXPECT_EQ(view->m_MeshMode, 3);
}

TEST_F(Navigation, CtrlAResetsLikeTheButtonButKeepsTheFrameLists)
{
    auto* box = qobject_cast<QLineEdit*>(frame->GetDlgItem(1005));
    box->setText(QStringLiteral("4"));
    view->m_PanX = 0.5;
    view->m_PanY = -0.25;
    view->m_Zoom = -2;
    view->m_ListValid.fill(1);
    QTest::keyClick(view, Qt::Key_A);    // without Ctrl: nothing
    EXPECT_EQ(view->m_Zoom, -2);
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->m_PanX, 0);
    EXPECT_EQ(view->m_PanY, 0);
    EXPECT_DOUBLE_EQ(view->m_Zoom, 0.59999996);
    EXPECT_EQ(view->AspectFactor[0], 1);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    EXPECT_EQ(slider(), 300);
    // Ctrl+A must be checked before the button is clicked, since the button clears slots 0 and 1.
    EXPECT_EQ(view->m_ListValid[0], 1);
    EXPECT_EQ(view->m_ListValid[1], 1);
    qobject_cast<QAbstractButton*>(frame->GetDlgItem(1026))->click();
    EXPECT_EQ(view->m_ListValid[0], 0);
    EXPECT_EQ(view->m_ListValid[1], 0);

    QTest::keyPress(view, Qt::Key_Control);
    EXPECT_EQ(view->m_CtrlDown, 1);
    QTest::keyRelease(view, Qt::Key_Control);
    EXPECT_EQ(view->m_CtrlDown, 0);
}

TEST_F(Navigation, RightButtonOpensTheModelMenuUnlessAMeshOrPickingIsOn)
{
    QMenu* menu = frame->Commands().menus[2];
    // Menus are found by position, so a changed order stops the test here.
    ASSERT_EQ(menu->title().toStdString(), "モデル作成");
    QPoint p(w / 3, h / 3);
    QTest::mousePress(view, Qt::RightButton, {}, p);
    // The press has already returned with the menu showing, so opening it does not wait for a
    // choice.
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(view->m_ContextMenu, 1);
    // Centred 50 pixels right of the cursor, where the screen allows.
    QPoint global = view->mapToGlobal(p);
    QRect screen = view->screen()->availableGeometry();
    // Near the right edge the menu has to shift to fit, so its centre is checked only when there
    // is room; the 1 pixel allows for halving an odd width.
    if (global.x() + 50 + menu->width() / 2 < screen.right()) {
        EXPECT_NEAR(menu->geometry().center().x(), global.x() + 50, 1);
    }
    menu->hide();
    // The first move after the menu has gone clears the mark.
    move(p, Qt::LeftButton);
    EXPECT_EQ(view->m_ContextMenu, 0);

    view->m_LineCreate = 1;
    QTest::mousePress(view, Qt::RightButton, {}, p);
    EXPECT_FALSE(menu->isVisible());
    // Reset so that the mesh alone is what keeps the menu away in the next press.
    view->m_LineCreate = 0;
    frame->m_MeshLoaded[1] = 1;
    QTest::mousePress(view, Qt::RightButton, {}, p);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(Navigation, EnterRunsTheFirstOpenDialogInPrecedence)
{
    std::vector<EnterTarget> asked;
    std::vector<EnterTarget> open{EnterTarget::line_break, EnterTarget::point_copy};
    // Stands in for the dialogs: it notes each target asked and answers true for those in open,
    // which it reads by reference, so clearing the list later takes effect.
    frame->m_EnterFeeder = [&](EnterTarget t) {
        asked.push_back(t);
        return std::find(open.begin(), open.end(), t) != open.end();
    };
    QTest::keyClick(view, Qt::Key_Return);
    // The question stops at the first true answer, point_copy, so line_break is not asked although
    // it comes first in open.
    EXPECT_EQ(asked, (std::vector<EnterTarget>{EnterTarget::arc_create, EnterTarget::line_create,
                                               EnterTarget::surface_create,
                                               EnterTarget::point_copy}));
    asked.clear();
    open.clear();
    QTest::keyClick(view, Qt::Key_Enter);
    // With nothing open all 16 targets are asked; the keypad's Enter works like Return.
    EXPECT_EQ(asked.size(), 16u);
    EXPECT_EQ(asked.back(), EnterTarget::surface_delete);
}

TEST_F(Navigation, StatusPaneFollowsTheCursor)
{
    view->m_ModelCentreX = 100;
    view->m_ModelCentreY = 50;
    view->m_ModelScale = 10;
    // A size of 400 by 300 makes (200, 150) the exact middle, which must read as the model centre
    // (100, 50).
    ASSERT_TRUE(ViewSizeSet(*view, 400, 300));    // as the mapping takes it
    move(QPoint(200, 150), Qt::NoButton);
    EXPECT_EQ(frame->StatusPane()->text().toStdString(), "X= 100.0000 Y= 50.0000 Z= 0.0000");
    EXPECT_TRUE(frame->StatusPane()->isEnabled());
    view->m_PointLabel = 1;
    ASSERT_EQ(view->PointDataSet(1.25, -3, 0, -1), 1);
    // Replaces the search so that it finds the first point wherever the cursor is. The pane then
    // shows the point's number and its own coordinates with 7 decimals instead of 4.
    view->m_Searches.point = [] { return PickEntry{0, 0}; };
    move(QPoint(3, 3), Qt::NoButton);
    EXPECT_EQ(frame->StatusPane()->text().toStdString(),
              "Num=1 X= 1.2500000 Y=-3.0000000 Z= 0.0000000");
}

TEST_F(Navigation, BarRecordsItsSelectionsAndScaleBoxesKeepTheFocus)
{
    qobject_cast<QAbstractButton*>(frame->GetDlgItem(1014))->click();
    EXPECT_EQ(view->m_WhiteBack, 1);
    EXPECT_EQ(frame->m_BarState.background_button, 1014);
    qobject_cast<QAbstractButton*>(frame->GetDlgItem(1021))->click();
    qobject_cast<QAbstractButton*>(frame->GetDlgItem(1017))->click();
    EXPECT_EQ(frame->m_BarState.ticks[0], 1);
    EXPECT_EQ(frame->m_BarState.ticks[2], 0);
    EXPECT_EQ(view->m_PointLabel, 0);
    EXPECT_EQ(frame->CurrentControlState().ticks[0], 1);

    auto* box = qobject_cast<QLineEdit*>(frame->GetDlgItem(1006));
    auto* spin = qobject_cast<QSpinBox*>(frame->GetDlgItem(1020));
    box->setFocus();
    // Typing replaces the old text. The two digits arrive as separate keys, so the box must still
    // accept the 5 after the 2 has been handled.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("25"));
    EXPECT_EQ(box->text(), QStringLiteral("25"));
    EXPECT_EQ(view->AspectFactor[1], 25);
    EXPECT_TRUE(box->hasFocus());
    // Counts on from the typed 25, so the spin box has followed the text.
    spin->stepUp();
    EXPECT_EQ(box->text(), QStringLiteral("26"));
    EXPECT_EQ(view->AspectFactor[1], 26);
}

TEST(NavigationUnderXvfb, EveryCasePasses)
{
    // Keeps the inner run from starting a further one.
    if (std::getenv(kInnerVariable))
        GTEST_SKIP() << "the inner run";
    const char* xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(std::filesystem::exists(xvfb)) << "xvfb-run is missing: run scripts/deps.sh";
    selka_test::WorkFolder wf;
    // The link is read here, in this process, because in the child /proc/self would name the
    // child. The option -a lets xvfb-run pick a free display, and xcb makes Qt use that X server.
    int status = wf.run(xvfb,
                        {"-a", "-s", "-screen 0 1288x1002x24",
                         std::filesystem::read_symlink("/proc/self/exe"),
                         "--gtest_filter=Navigation.*"},
                        {std::string(kInnerVariable) + "=1", "QT_QPA_PLATFORM=xcb"});
    std::string out = wf.stdout_text();
    ASSERT_EQ(status, 0) << out;
    // gtest also exits with 0 when tests are skipped or the filter matches none, so the count
    // proves that the cases ran. It must be raised when a Navigation test is added.
    EXPECT_NE(out.find("[  PASSED  ] 8 tests"), std::string::npos) << out;
}

}  // namespace
