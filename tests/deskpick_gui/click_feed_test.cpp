// Real mouse events on the view of a main frame: a click picks the point
// under it into the pick list of the dialog the frame's command opened, a
// band in pick mode takes every point inside it, and the status pane
// follows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include "../desktop_gui/gui_test_app.hpp"
#include "edit_history.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "view_mapping.hpp"

namespace {

class ClickFeed : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui_test_app();
        gui_script_messages();
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
        ASSERT_TRUE(ViewSizeSet(*view, 400, 300));
        for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
            view->PointDataSet(x, y, 0, -1);
        frame->ModelCounts[kKindPoints] = 4;
        frame->EditState[kKindPoints] = 1;
        // The point-delete command opens its dialog and point picking.
        frame->OnCommand(138);
        dialog = frame->Dialogs().point_del;
        ASSERT_TRUE(dialog->IsOpen());
        ASSERT_EQ(view->m_PointPickList.active, 1);
    }
    void TearDown() override
    {
        frame.reset();
        gui_script_end();
    }
    QPoint at(double x, double y)
    {
        ModelPoint p = ModelToMouse(*view, x, y);
        return QPoint(static_cast<int>(p.x + 0.5), static_cast<int>(p.y + 0.5));
    }
    void move(QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    std::vector<int> listed()
    {
        std::vector<int> out;
        const PickList& list = view->m_PointPickList;
        for (int k = 0; k < list.count; ++k)
            out.push_back(view->m_Points.at(list.entries[k].block, list.entries[k].index).number);
        return out;
    }

    std::unique_ptr<CMainFrame> frame;
    CQuarloGUIView* view = nullptr;
    EditDialog* dialog = nullptr;
};

TEST_F(ClickFeed, ClickPicksThePointUnderTheCursor)
{
    view->m_ListValid.fill(1);
    QTest::mouseClick(view, Qt::LeftButton, {}, at(10.2, 9.7));
    EXPECT_EQ(listed(), (std::vector<int>{3}));
    EXPECT_EQ(view->m_ListValid[6], 0);
    // The same place again takes the next nearest, (10, 0) before (0, 10).
    QTest::mouseClick(view, Qt::LeftButton, {}, at(10.2, 9.7));
    EXPECT_EQ(listed(), (std::vector<int>{3, 2}));
    EXPECT_TRUE(frame->StatusPane()->text().startsWith(QStringLiteral("Num=")));
    EXPECT_TRUE(gui_recorded_messages().empty());
    EXPECT_TRUE(dialog->IsOpen());
}

TEST_F(ClickFeed, BandInPickModeTakesThePointsInside)
{
    view->m_PickMode = 1;
    QTest::mouseClick(view, Qt::LeftButton, {}, at(0, 0));
    EXPECT_TRUE(listed().empty());    // pick mode: a click takes nothing

    QPoint from = at(-1, -1), to = at(11, 5);
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    move(from);
    move(to);
    ASSERT_EQ(view->m_BoxDrag, 1);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    EXPECT_EQ(listed(), (std::vector<int>{1, 2}));
    EXPECT_EQ(view->m_BoxDrag, 0);
}

}  // namespace
