// The platform layer: data exchange with range checks, scripted message
// boxes and file dialogs, controls by id.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "gui_controls.hpp"
#include "gui_file_dialog.hpp"
#include "gui_message.hpp"
#include "gui_test_app.hpp"

namespace {

// A dialog with a copy count box 1033 (1 to 999) and a name box 1005.
class CountDialog : public GuiDialogBase {
public:
    CountDialog()
    {
        // Passing this installs the layout on the dialog, and the dialog as parent deletes the
        // controls, so nothing here is freed by hand.
        auto* layout = new QVBoxLayout(this);
        for (int id : {1005, 1033}) {
            auto* edit = new QLineEdit(this);
            layout->addWidget(edit);
            // The exchange and the ...Control calls find a widget by this id alone, so each
            // control must be registered before the first UpdateData.
            RegisterControl(id, edit);
        }
        auto* box = new QCheckBox(this);
        layout->addWidget(box);
        RegisterControl(1017, box);
    }
    int count = 0;
    std::string name;
    int exchanges = 0;

protected:
    // One routine serves both directions: UpdateData(true) fills the fields from the controls,
    // UpdateData(false) writes them back. The order matters, since a refused count ends the
    // exchange before name is touched.
    void DoDataExchange(GuiDataExchange& dx) override
    {
        ++exchanges;
        gui_ddx_int(dx, 1033, count);
        // Must follow the exchange of the same control, because it checks the value just read into
        // count. "0" is a valid integer and is refused for its range, while "1.5" gets the
        // not-an-integer message.
        gui_ddv_int_range(dx, 1033, count, 1, 999);
        gui_ddx_text(dx, 1005, name);
    }
};

class GuiLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs its application object before any widget is built, so this comes ahead of the
        // test body.
        gui_test_app();
        // With an empty queue each box is recorded and answered with its first button, so no test
        // waits for a user.
        gui_script_messages();
    }
    void TearDown() override
    {
        gui_script_end();
        gui_script_files_end();
    }
};

TEST_F(GuiLayer, RangeCheckShowsItsMessageAndReturnsTheFocus)
{
    CountDialog d;
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    };
    // Both bounds are inclusive, and blanks around the digits are accepted. Empty text counts as
    // not an integer rather than as 0.
    const Case cases[] = {
        {"1", true, nullptr},
        {"999", true, nullptr},
        {" 12 ", true, nullptr},
        {"0", false, "1 から 999 までの整数を入力してください。"},
        {"1000", false, "1 から 999 までの整数を入力してください。"},
        {"-5", false, "1 から 999 までの整数を入力してください。"},
        {"1.5", false, "整数を入力してください。"},
        {"", false, "整数を入力してください。"},
    };
    for (const Case& c : cases) {
        // Starting the script again drops the boxes of the previous case, which the count of
        // exactly one box below depends on.
        gui_script_messages();
        d.SetControlText(1033, c.text);
        d.SetControlText(1005, "kept");
        d.name.clear();
        // The focus starts on the other box, so finding it on 1033 after a failure proves that the
        // check moved it.
        d.GetDlgItem(1005)->setFocus();
        EXPECT_EQ(d.UpdateData(true), c.ok) << c.text;
        const auto& shown = gui_recorded_messages();
        if (c.ok) {
            EXPECT_TRUE(shown.empty()) << c.text;
            EXPECT_EQ(d.name, "kept");
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.text;
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].icon, GuiIcon::exclamation);
            EXPECT_EQ(d.focusWidget(), d.GetDlgItem(1033)) << c.text;
            EXPECT_EQ(d.name, "");    // the exchange stopped at the failure
        }
    }
    d.count = 42;
    d.name = "shown";
    EXPECT_TRUE(d.UpdateData(false));
    EXPECT_EQ(d.ControlText(1033), "42");
    EXPECT_EQ(d.ControlText(1005), "shown");
}

TEST_F(GuiLayer, ControlsById)
{
    CountDialog d;
    d.CheckControl(1017, true);
    EXPECT_TRUE(d.IsControlChecked(1017));
    d.EnableControl(1017, false);
    EXPECT_FALSE(d.IsControlEnabled(1017));
    // Ids without a control are quietly absent.
    EXPECT_EQ(d.GetDlgItem(4711), nullptr);
    d.EnableControl(4711, true);
    d.CheckControl(4711, true);
    EXPECT_FALSE(d.IsControlChecked(4711));
    EXPECT_EQ(d.ControlText(4711), "");
}

TEST_F(GuiLayer, MessageScriptAnswersInOrder)
{
    // Two answers serve four boxes. The third and fourth run past the queue and get their first
    // button, Yes for a yes_no box and OK for the default one.
    gui_script_messages({kGuiNo, kGuiYes});
    EXPECT_EQ(gui_message_box(nullptr, "a", "確認", GuiIcon::question, GuiButtons::yes_no), kGuiNo);
    EXPECT_EQ(gui_message_box(nullptr, "b", "確認", GuiIcon::question, GuiButtons::yes_no), kGuiYes);
    // Past the queue: the first button.
    EXPECT_EQ(gui_message_box(nullptr, "c", "警告", GuiIcon::exclamation, GuiButtons::yes_no),
              kGuiYes);
    EXPECT_EQ(gui_message_box(nullptr, "d", "警告", GuiIcon::exclamation), kGuiOk);
    const auto& shown = gui_recorded_messages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].text, "b");
    EXPECT_EQ(shown[2].caption, "警告");
    EXPECT_EQ(shown[3].answer, kGuiOk);
}

TEST_F(GuiLayer, FileDialogFiltersAndScript)
{
    // Label and pattern pairs split by | become Qt's "label (pattern)" entries joined by ;;, and
    // the closing || adds no entry. The blank before *.dxf in the next check is dropped.
    EXPECT_EQ(gui_file_filter("画像ﾌｧｲﾙ(*.jpg)|*.jpg|画像ﾌｧｲﾙ(*.bmp)|*.bmp||"),
              "画像ﾌｧｲﾙ(*.jpg) (*.jpg);;画像ﾌｧｲﾙ(*.bmp) (*.bmp)");
    EXPECT_EQ(gui_file_filter("DXF Data File(*.dxf)| *.dxf||"), "DXF Data File(*.dxf) (*.dxf)");

    // An empty entry plays a cancelled dialog and comes back as nullopt. The default extension is
    // added only where the name has none: Picture becomes Picture.jpg, but a.bmp stays as it is.
    gui_script_files({"/tmp/Picture", "", "/tmp/a.bmp"});
    EXPECT_EQ(gui_file_dialog(nullptr, false, "x|*.jpg||", "Picture", "jpg"), "/tmp/Picture.jpg");
    EXPECT_EQ(gui_file_dialog(nullptr, true, "x|*.csv||"), std::nullopt);
    EXPECT_EQ(gui_file_dialog(nullptr, false, "x|*.jpg||", "Picture", "jpg"), "/tmp/a.bmp");
    const auto& asked = gui_recorded_file_requests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].default_name, "Picture");
    EXPECT_TRUE(asked[1].open);
}

}  // namespace
