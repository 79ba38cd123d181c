// The DXF import settings dialog: its defaults, check boxes, range checks.
#include <gtest/gtest.h>

#include <memory>

#include <QLineEdit>

#include "gui_message.hpp"
#include "../desktop_gui/gui_test_app.hpp"
#include "marge_dialog.hpp"

namespace {

// Drives the DXF import settings dialog through its control ids and handlers, with no user at the
// screen. A test checks a box, runs that box's handler to unlock the edit, types a text and runs
// OnOK, then reads the outcome from the dialog's result, its members and the recorded messages.
class MargeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui_test_app();
        gui_script_messages();
        dialog = std::make_unique<Marge>();
    }
    void TearDown() override
    {
        dialog.reset();
        gui_script_end();
    }
    // Made after the application: a widget needs it.
    std::unique_ptr<Marge> dialog;
};

TEST_F(MargeDialog, SetAtOnceGivesTheDefaults)
{
    EXPECT_EQ(dialog->windowTitle().toStdString(), "DXF読込設定");
    EXPECT_FALSE(dialog->IsControlEnabled(1005));
    EXPECT_FALSE(dialog->IsControlEnabled(1006));
    EXPECT_EQ(dialog->ControlText(1), "設定");
    EXPECT_EQ(dialog->ControlText(1017), "マージ値変更");
    EXPECT_EQ(dialog->ControlText(1018), "寸法倍率変更");
    dialog->OnOK();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Compared exactly: the default must come out as the same double as the literal, not merely
    // close to it.
    EXPECT_EQ(dialog->m_MargeTolerance, 1e-7);
    EXPECT_EQ(dialog->m_MargeScale, 1.0);
    EXPECT_EQ(dialog->m_MargeDone, 1);
    EXPECT_TRUE(gui_recorded_messages().empty());
}

TEST_F(MargeDialog, RefusedEntriesKeepTheDialogOpen)
{
    struct Case {
        int box, check;
        const char* text;
        const char* message;
    };
    // The number check comes before the range check: "inf" and "0x10", which strtod would take,
    // are refused as no numbers. 0.000001 is 1e-6, just under the lower limit of 1e-05.
    const Case cases[] = {
        {1005, 1017, "0.2", "0 から 0.1 までの数値を入力してください。"},
        {1005, 1017, "-1e-9", "0 から 0.1 までの数値を入力してください。"},
        {1006, 1018, "0.000001", "1e-05 から 100000 までの数値を入力してください。"},
        {1006, 1018, "inf", "数値を入力してください。"},
        {1006, 1018, "0x10", "数値を入力してください。"},
        {1005, 1017, "", "数値を入力してください。"},
    };
    for (const Case& c : cases) {
        Marge d;
        gui_script_messages();
        // Setting the check mark is followed by the handlers, which enable the edit. Running both
        // lets one loop serve either box.
        d.CheckControl(c.check, true);
        d.OnCheck1017();
        d.OnCheck1018();
        EXPECT_TRUE(d.IsControlEnabled(c.box));
        d.SetControlText(c.box, c.text);
        d.OnOK();
        EXPECT_NE(d.result(), QDialog::Accepted) << c.text;
        EXPECT_EQ(d.m_MargeDone, 0) << c.text;
        ASSERT_EQ(gui_recorded_messages().size(), 1u) << c.text;
        EXPECT_EQ(gui_recorded_messages()[0].text, c.message);
    }
}

TEST_F(MargeDialog, UncheckingRestoresTheDefaultText)
{
    dialog->CheckControl(1018, true);
    dialog->OnCheck1018();
    dialog->SetControlText(1006, "25.4");
    dialog->CheckControl(1018, false);
    dialog->OnCheck1018();
    EXPECT_EQ(dialog->ControlText(1006), "1.0");
    EXPECT_FALSE(dialog->IsControlEnabled(1006));
    dialog->CheckControl(1017, true);
    dialog->OnCheck1017();
    dialog->SetControlText(1005, "0");    // the range includes 0
    dialog->CheckControl(1017, false);
    dialog->OnCheck1017();
    EXPECT_EQ(dialog->ControlText(1005), "1e-007");
    // Second pass with the box left checked: 0 is now accepted and stored, while the unchecked
    // scale stays 1.0.
    dialog->CheckControl(1017, true);
    dialog->OnCheck1017();
    dialog->SetControlText(1005, "0");
    dialog->OnOK();
    EXPECT_EQ(dialog->m_MargeDone, 1);
    EXPECT_EQ(dialog->m_MargeTolerance, 0.0);
    EXPECT_EQ(dialog->m_MargeScale, 1.0);
}

}  // namespace
