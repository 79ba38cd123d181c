// The drawing-control bar on the offscreen platform: the property box and
// the controls a mesh read enables, the scale boxes' clamping, the trackbar
// and the reset button.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "../deskfiles/mesh_fixture.hpp"
#include "../desktop_gui/gui_test_app.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "work_folder.hpp"

namespace {

using selka_test::WorkFolder;

// Texts come out in index order, so comparing the result checks the order of the box as well as
// its contents.
QStringList entries(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

TEST(DrawBar, MeshReadFillsThePropertyBoxAndEnablesTheMeshControls)
{
    gui_test_app();
    WorkFolder dir;
    std::vector<GeoNode> nodes{{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}};
    // The property numbers stand in the file as 9, 2, 5, out of order on purpose of the two orders
    // checked below: the box sorts them, the view's selection counts them as read.
    std::vector<GeoElement> elements{{1, 203, 9, {1, 2, 3}}, {2, 203, 2, {1, 3, 4}},
                                     {3, 203, 5, {1, 2, 4}}};
    dir.write("Model.geo", GeoText(nodes, elements));
    CMainFrame frame;
    auto* combo = qobject_cast<QComboBox*>(frame.GetDlgItem(1015));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(frame.IsControlEnabled(1015));
    frame.m_MeshLoaded[0] = 1;
    // A result other than 0 means the read failed, and the lists below would then say nothing,
    // hence ASSERT.
    ASSERT_EQ(frame.View()->SetupMeshRead(0, dir.file("Model.geo").string()), 0);
    EXPECT_EQ(entries(combo), (QStringList{"0", "2", "5", "9"}));
    for (int id : {1015, 1007, 1009, 1010, 1037, 1038})
        EXPECT_TRUE(frame.IsControlEnabled(id)) << id;
    for (int id : {1008, 1017, 1018, 1021, 1036, 1023, 1024})
        EXPECT_FALSE(frame.IsControlEnabled(id)) << id;
    EXPECT_TRUE(frame.IsControlChecked(1010));

    // Calling the signal runs the connected slots as a user's choice would. The box index and the
    // stored selection differ: index 2 in 0, 2, 5, 9 is the number 5, which is place 3 in 9, 2, 5.
    // Selection counts from 1 because 0 stands for all properties.
    combo->activated(2);    // "5", the third property read
    EXPECT_EQ(frame.View()->m_PropertySelect, 3);
    combo->activated(0);
    EXPECT_EQ(frame.View()->m_PropertySelect, 0);

    // Results shown: the result list and the property box only.
    frame.m_MeshLoaded = {0, 1};
    // Changing the flags alone does not touch the controls; this call brings them in line with the
    // new state.
    frame.View()->PropertyComboInit();
    for (int id : {1015, 1036})
        EXPECT_TRUE(frame.IsControlEnabled(id)) << id;
    for (int id : {1007, 1009, 1010, 1017, 1037, 1038})
        EXPECT_FALSE(frame.IsControlEnabled(id)) << id;
}

TEST(DrawBar, ScaleBoxesClampAndWriteBack)
{
    gui_test_app();
    CMainFrame frame;
    auto* x = qobject_cast<QLineEdit*>(frame.GetDlgItem(1005));
    auto* y = qobject_cast<QLineEdit*>(frame.GetDlgItem(1006));
    ASSERT_TRUE(x && y);
    // Empty text counts like 0 and becomes 1, and anything above 999 becomes 999. Qt reports no
    // change when the same text is set again, so from the second case on each typed text differs
    // from the one then shown.
    const struct {
        const char* typed;
        const char* shown;
        int factor;
    } cases[] = {{"0", "1", 1}, {"", "1", 1}, {"1500", "999", 999}, {"25", "25", 25}};
    for (const auto& c : cases) {
        x->setText(QString::fromUtf8(c.typed));
        // The text is read back at once, so the correction has to happen inside the change signal,
        // not later in the event loop.
        EXPECT_EQ(x->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(frame.View()->AspectFactor[0], c.factor) << c.typed;
    }
    y->setText(QStringLiteral("7"));
    EXPECT_EQ(frame.View()->AspectFactor[1], 7);
}

TEST(DrawBar, TrackbarZoomsAndResetRestoresTheStart)
{
    gui_test_app();
    CMainFrame frame;
    auto* zoom = qobject_cast<QSlider*>(frame.GetDlgItem(1016));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->value(), 300);
    // The trackbar runs against the zoom: position 0 is the largest zoom and 1000 the smallest.
    zoom->setValue(0);
    EXPECT_DOUBLE_EQ(frame.View()->m_Zoom, 1.4979);
    zoom->setValue(1000);
    EXPECT_DOUBLE_EQ(frame.View()->m_Zoom, -2.98);
    qobject_cast<QPushButton*>(frame.GetDlgItem(1003))->click();
    // The pan step follows the zoom: at -2.98 it is (3 + 5.96) / 25 = 0.3584.
    EXPECT_NEAR(frame.View()->m_PanX, (3.0 + 2.98 * 2) / 25, 1e-12);
    // A scale factor is changed as well, so the reset has zoom, pan, trackbar and scale box to
    // bring back.
    qobject_cast<QLineEdit*>(frame.GetDlgItem(1005))->setText(QStringLiteral("4"));
    qobject_cast<QPushButton*>(frame.GetDlgItem(1026))->click();
    EXPECT_DOUBLE_EQ(frame.View()->m_Zoom, 0.59999996);
    EXPECT_EQ(frame.View()->m_PanX, 0);
    EXPECT_EQ(zoom->value(), 300);
    EXPECT_EQ(frame.ControlText(1005), "1");
    EXPECT_EQ(frame.View()->AspectFactor[0], 1);
}

// Undoing a load brings the old scale factors back; the boxes and their
// arrows show them again, and redoing shows the load's 1 again.
TEST(DrawBar, ScaleBoxesFollowAnUndoneAndRedoneLoad)
{
    gui_test_app();
    CMainFrame frame;
    auto shown = [&](int axis) {
        // Each axis pairs the id of its text box with the id of its arrows.
        auto [box, spin] = std::array<std::pair<int, int>, 3>{{{1005, 1019}, {1006, 1020}, {1027, 1028}}}[axis];
        return std::make_pair(frame.ControlText(box),
                              qobject_cast<QSpinBox*>(frame.GetDlgItem(spin))->value());
    };
    frame.SetControlText(1005, "5");
    frame.SetControlText(1006, "3");
    ASSERT_EQ(frame.View()->AspectFactor, (std::array<int, 3>{5, 3, 1}));
    // The answer is queued before the command, so a question it asks does not wait for a user.
    gui_script_messages({kGuiYes});
    frame.OnCommand(57600);    // new: a load
    gui_script_end();
    ASSERT_EQ(frame.View()->AspectFactor, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(shown(0), std::make_pair(std::string("1"), 1));

    frame.OnCommand(57643);    // undo
    EXPECT_EQ(frame.View()->AspectFactor, (std::array<int, 3>{5, 3, 1}));
    EXPECT_EQ(shown(0), std::make_pair(std::string("5"), 5));
    EXPECT_EQ(shown(1), std::make_pair(std::string("3"), 3));
    EXPECT_EQ(shown(2), std::make_pair(std::string("1"), 1));
    // The arrows step from the value shown.
    qobject_cast<QSpinBox*>(frame.GetDlgItem(1019))->stepUp();
    // 5 + 1 = 6; arrows still holding the 1 of the load would have given 2.
    EXPECT_EQ(frame.View()->AspectFactor[0], 6);

    // The step to 6 in between does not use up the redo: the load's factors still come back.
    frame.OnCommand(143);    // redo
    EXPECT_EQ(frame.View()->AspectFactor, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(shown(0), std::make_pair(std::string("1"), 1));
    EXPECT_EQ(shown(1), std::make_pair(std::string("1"), 1));
}

}  // namespace
