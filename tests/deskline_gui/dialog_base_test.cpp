// The dialog base on the line dialogs: templates, each opening's initial
// values, the list buttons, the pick-mode button, the radio buttons and
// the keyboard (Enter = OK, Escape = cancel, Tab in template order).
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "line_dialog_fixture.hpp"

namespace {

// Runs the shared dialog base through the line dialogs that the frame hands out, so one set of
// tests covers templates, opening values, list buttons, pick mode, radio buttons and keys. Picking
// fills two places that must stay in step, the dialog's list and the view's pick list, and the
// list tests compare both after each action. Messages() hands over what was recorded since its
// last call, so a test can count the messages of a single step.
struct TemplateCase {
    const char* name;
    // A getter and not a pointer, because the table outlives a test while the dialogs are reached
    // through the current test's frame.
    EditDialog* (*get)(EditDialogSet&);
    int template_id;
    const char* title;
    const char* ok;
    std::vector<int> ids;
};

const std::vector<TemplateCase>& Templates()
{
    // The lambdas spell out their return type: without it each would return its own dialog class
    // and not convert to the common function pointer.
    static const std::vector<TemplateCase> cases{
        {"ArcDivide", [](EditDialogSet& s) -> EditDialog* { return s.arc_divide; }, 157,
         "アークライン分割数の設定", "設定", {1004, 1002, 1000, 1001, 1003, 1005, 1, 2}},
        {"ArcSet1", [](EditDialogSet& s) -> EditDialog* { return s.arc_set1; }, 158,
         "アークラインの作成(中心-始点-終点)", "OK",
         {1005, 1006, 1027, 1029, 1030, 1031, 1032, 1033, 1034, 1, 2}},
        {"ArcSet2", [](EditDialogSet& s) -> EditDialog* { return s.arc_set2; }, 159,
         "アークラインの作成(中心-始点-角度)", "OK",
         {1005, 1006, 1027, 1029, 1030, 1031, 1032, 1, 2}},
        {"ArcSet3", [](EditDialogSet& s) -> EditDialog* { return s.arc_set3; }, 160,
         "アークラインの作成(始点-終点-半径)", "OK",
         {1005, 1006, 1027, 1029, 1030, 1031, 1032, 1, 2}},
        {"LineBreak", [](EditDialogSet& s) -> EditDialog* { return s.line_break; }, 174,
         "ラインの分割", "分割", {1017, 1004, 1000, 1001, 1, 2}},
        {"LineCopy", [](EditDialogSet& s) -> EditDialog* { return s.line_copy; }, 176,
         "ラインのコピー", "コピー",
         {1004, 1002, 1000, 1001, 1005, 1006, 1027, 1029, 1030, 1031, 1032, 1033, 1007, 1008,
          1003, 1, 2}},
        {"LineDel", [](EditDialogSet& s) -> EditDialog* { return s.line_del; }, 145,
         "ラインの削除", "削除", {1004, 1002, 1000, 1001, 1003, 1, 2}},
        {"LineRepair", [](EditDialogSet& s) -> EditDialog* { return s.line_repair; }, 148,
         "ライン位置の修正", "修正",
         {1004, 1002, 1000, 1001, 1005, 1006, 1027, 1029, 1030, 1031, 1032, 1007, 1008, 1003, 1,
          2}},
        {"LineSet", [](EditDialogSet& s) -> EditDialog* { return s.line_set; }, 149,
         "ラインの作成", "OK", {1005, 1006, 1, 2}},
    };
    return cases;
}

}  // namespace

// The ids are what the frame's feeders and commands address.
TEST_F(LineDialogTest, TemplatesHoldTheirTitlesControlsAndButtons)
{
    for (const TemplateCase& c : Templates()) {
        SCOPED_TRACE(c.name);
        EditDialog* d = c.get(frame->Dialogs());
        EXPECT_EQ(d->m_Template, c.template_id);
        EXPECT_EQ(d->windowTitle().toStdString(), c.title);
        // Only presence is checked here; the order of the ids matters to the Tab test further
        // down.
        for (int id : c.ids)
            EXPECT_NE(d->GetDlgItem(id), nullptr) << id;
        EXPECT_EQ(d->ControlText(1), c.ok);
        EXPECT_EQ(d->ControlText(2), "キャンセル");
        // The default button is what Qt presses on Enter in a box, so EnterInABoxRunsOk rests on
        // this property.
        auto* ok = qobject_cast<QPushButton*>(d->GetDlgItem(1));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(d->IsOpen());
    }
}

// Whatever the last use left, each opening starts from the same values.
TEST_F(LineDialogTest, EveryOpeningStartsFromTheInitialValues)
{
    EditDialogSet& s = frame->Dialogs();
    const std::vector<int> move_boxes{1005, 1006, 1027, 1029, 1030, 1031, 1032};
    // The first round sees the dialogs as built, the second as the end of the first round left
    // them. Only the second can show a value that Open fails to reset.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s.line_copy->Open();
        EXPECT_EQ(s.line_copy->ListCount(), 0);
        for (int id : move_boxes)
            EXPECT_EQ(s.line_copy->ControlText(id), "0.0") << id;
        EXPECT_EQ(s.line_copy->ControlText(1033), "1");
        EXPECT_TRUE(s.line_copy->IsControlChecked(1007));
        EXPECT_FALSE(s.line_copy->IsControlChecked(1008));
        // Opening selects the move mode (1007), which enables 1029 and 1030; the other three boxes
        // belong to the rotate mode (1008).
        for (int id : {1029, 1030})
            EXPECT_TRUE(s.line_copy->IsControlEnabled(id)) << id;
        for (int id : {1027, 1031, 1032})
            EXPECT_FALSE(s.line_copy->IsControlEnabled(id)) << id;
        EXPECT_EQ(s.line_copy->m_Status, 1);

        s.line_repair->Open();
        for (int id : move_boxes)
            EXPECT_EQ(s.line_repair->ControlText(id), "0.0") << id;
        EXPECT_TRUE(s.line_repair->IsControlChecked(1007));

        s.arc_divide->Open();
        EXPECT_EQ(s.arc_divide->ControlText(1005), "10");
        EXPECT_EQ(s.arc_divide->ControlText(1003), "ピックモード");

        s.arc_set1->Open();
        for (int id : {1005, 1006, 1027, 1029, 1030, 1031, 1032, 1033, 1034})
            EXPECT_EQ(s.arc_set1->ControlText(id), "0.0") << id;
        s.arc_set3->Open();
        for (int id : move_boxes)
            EXPECT_EQ(s.arc_set3->ControlText(id), "0.0") << id;

        // This dialog starts from "0" where the others show "0.0"; the texts are compared as
        // strings, so the two are not interchangeable.
        s.line_set->Open();
        EXPECT_EQ(s.line_set->ControlText(1005), "0");
        EXPECT_EQ(s.line_set->ControlText(1006), "0");

        s.line_break->Open();
        EXPECT_FALSE(s.line_break->IsControlChecked(1017));

        // What a use leaves behind.
        Type(*s.line_copy, 1005, "7");
        // Each value differs from its opening value, here "5" against "1", so the next round
        // cannot pass by chance.
        Type(*s.line_copy, 1033, "5");
        s.line_copy->CheckControl(1008, true);
        // Puts the boxes into the rotate state as well, so the next opening has to restore the
        // enabling along with the check marks.
        s.line_copy->RotateModeEnable();
        s.line_copy->ListInsert(3, 0);
        s.line_copy->m_Status = -3;
        Type(*s.arc_divide, 1005, "33");
        // Leaves the caption at its picking text and the view's pick mode on; the next round
        // expects the caption to be back.
        s.arc_divide->OnPickModeButton();
        Type(*s.arc_set1, 1033, "4");
        Type(*s.line_set, 1005, "9");
        s.line_break->CheckControl(1017, true);
        for (EditDialog* d : std::vector<EditDialog*>{s.line_copy, s.line_repair, s.arc_divide,
                                                       s.arc_set1, s.arc_set3, s.line_set,
                                                       s.line_break})
            d->Close();
        view->m_PickMode = 0;    // the opening command clears it
    }
}

TEST_F(LineDialogTest, DeleteOneWithoutSelectionAsksForOne)
{
    LineDel& d = *frame->Dialogs().line_del;
    int a = Line(0, 0, 1, 0), b = Line(1, 0, 1, 1), c = Line(1, 1, 0, 1);
    d.Open();
    PickLines(d, {a, b, c});
    // -1 clears the list's selection, so the delete has nothing to act on and must leave both
    // lists as they are.
    d.ListSelect(-1);
    d.OnListDeleteOne();
    std::vector<GuiMessageRecord> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "リストが選択されていません");
    EXPECT_EQ(shown[0].caption, "エラー");
    EXPECT_EQ(shown[0].icon, GuiIcon::stop);
    EXPECT_EQ(d.ListTexts(), Texts({a, b, c}));
    EXPECT_EQ(PickedLines(), (std::vector<int>{a, b, c}));

    // With a selection the list line and the pick entry at its index go.
    d.ListSelect(1);
    // Index 1 is b in {a, b, c}, so {a, c} remains in the list and in the pick list alike.
    d.OnListDeleteOne();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(d.ListTexts(), Texts({a, c}));
    EXPECT_EQ(PickedLines(), (std::vector<int>{a, c}));
    // No selection is left behind.
    d.OnListDeleteOne();
    // If c had moved into the selection, this press would have deleted it; a message and an
    // unchanged list show it did not.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(d.ListTexts(), Texts({a, c}));
}

TEST_F(LineDialogTest, ResetEmptiesListAndPickList)
{
    LineCopy& d = *frame->Dialogs().line_copy;
    int a = Line(0, 0, 1, 0), b = Line(1, 0, 1, 1);
    d.Open();
    PickLines(d, {b, a});
    d.OnListReset();
    EXPECT_EQ(d.ListCount(), 0);
    EXPECT_EQ(view->m_LinePickList.count, 0);
}

// Select-all empties first, then takes the store in store order: every
// line for the copy, delete and repair dialogs, arc lines only for the
// arc division.
TEST_F(LineDialogTest, SelectAllTakesTheStoreInOrder)
{
    // Lines and arcs alternate in the store, so a result grouped by kind would differ from store
    // order.
    int l1 = Line(0, 0, 1, 0);
    int a1 = Arc(0, 0, 1, 0, 90);
    int l2 = Line(0, 1, -1, 1);
    int a2 = Arc(5, 5, 2, 10, 200);
    EditDialogSet& s = frame->Dialogs();
    struct Case {
        EditDialog* dialog;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{s.arc_divide, {a1, a2}}, Case{s.line_copy, {l1, a1, l2, a2}},
                          Case{s.line_del, {l1, a1, l2, a2}},
                          Case{s.line_repair, {l1, a1, l2, a2}}}) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        OpenByCommand(*c.dialog);
        // l2 is picked beforehand to prove the emptying: if it stayed, the copy dialog would list
        // {l2, l1, a1, l2, a2} and the arc division would hold a plain line.
        PickLines(*c.dialog, {l2});
        c.dialog->OnListSelectAll();
        EXPECT_EQ(PickedLines(), c.expected);
        EXPECT_EQ(c.dialog->ListTexts(), Texts(c.expected));
        // The dialogs work on the same pick list of the view, so it is emptied before the next
        // case opens its dialog.
        c.dialog->OnListReset();
        c.dialog->OnCancel();
    }
}

TEST_F(LineDialogTest, PickModeButtonTogglesTheViewsMode)
{
    LineDel& d = *frame->Dialogs().line_del;
    d.Open();
    ASSERT_EQ(view->m_PickMode, 0);
    // The click goes through the button's connection, the later call straight to the handler; both
    // must flip the mode and the caption together.
    qobject_cast<QPushButton*>(d.GetDlgItem(1003))->click();
    EXPECT_EQ(view->m_PickMode, 1);
    EXPECT_EQ(d.ControlText(1003), "ピック中");
    d.OnPickModeButton();
    EXPECT_EQ(view->m_PickMode, 0);
    EXPECT_EQ(d.ControlText(1003), "ピックモード");
}

TEST_F(LineDialogTest, RadioButtonsSwitchTheBoxes)
{
    LineRepair& d = *frame->Dialogs().line_repair;
    d.Open();
    auto* rotate = qobject_cast<QAbstractButton*>(d.GetDlgItem(1008));
    auto* move = qobject_cast<QAbstractButton*>(d.GetDlgItem(1007));
    rotate->click();
    for (int id : {1027, 1031, 1032})
        EXPECT_TRUE(d.IsControlEnabled(id)) << id;
    for (int id : {1029, 1030})
        EXPECT_FALSE(d.IsControlEnabled(id)) << id;
    // The two radio buttons exclude each other, so checking 1008 has to clear 1007.
    EXPECT_FALSE(d.IsControlChecked(1007));
    move->click();
    for (int id : {1029, 1030})
        EXPECT_TRUE(d.IsControlEnabled(id)) << id;
    for (int id : {1027, 1031, 1032})
        EXPECT_FALSE(d.IsControlEnabled(id)) << id;
}

// ---- keyboard

class LineDialogKeys : public LineDialogTest {
protected:
    // The dialog open and active, the focus in box id.
    void OpenWithFocus(EditDialog& d, int id)
    {
        OpenByCommand(d);
        // Activation arrives as a window system event, and keyboard focus needs an active window,
        // so the wait comes before the focus is set.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.FocusBox(id);
        ASSERT_EQ(d.FocusId(), id);
    }
};

TEST_F(LineDialogKeys, EnterInABoxRunsOk)
{
    LineCopy& d = *frame->Dialogs().line_copy;
    OpenWithFocus(d, 1006);
    // Drops whatever opening recorded, so the single message counted below comes from Enter.
    Messages();
    QTest::keyClick(d.GetDlgItem(1006), Qt::Key_Return);
    EXPECT_EQ(d.m_Status, -2);    // the OK of an empty list
    EXPECT_TRUE(d.IsOpen());
    std::vector<GuiMessageRecord> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ラインが選択されていないためコピーできません");
}

TEST_F(LineDialogKeys, EscapeCancels)
{
    EditDialogSet& s = frame->Dialogs();
    OpenWithFocus(*s.line_copy, 1005);
    // A leftover value other than 0, so the 0 below can only come from the cancel.
    s.line_copy->m_Status = 5;
    QTest::keyClick(s.line_copy->GetDlgItem(1005), Qt::Key_Escape);
    EXPECT_EQ(s.line_copy->m_Status, 0);
    EXPECT_FALSE(s.line_copy->IsOpen());

    // The delete dialog's cancel is no count of lines left.
    OpenWithFocus(*s.line_del, 1004);
    QTest::keyClick(s.line_del->GetDlgItem(1004), Qt::Key_Escape);
    EXPECT_EQ(s.line_del->m_Status, -1);
    EXPECT_FALSE(s.line_del->IsOpen());

    // The close box takes the same way.
    OpenWithFocus(*s.arc_set2, 1005);
    s.arc_set2->close();
    EXPECT_EQ(s.arc_set2->m_Status, 0);
    EXPECT_FALSE(s.arc_set2->IsOpen());
}

// Tab passes the boxes in template order and skips the disabled ones.
TEST_F(LineDialogKeys, TabFollowsTheTemplate)
{
    LineCopy& d = *frame->Dialogs().line_copy;
    OpenWithFocus(d, 1005);
    std::vector<int> visited;
    for (int k = 0; k < 6; ++k) {
        // The key goes to whichever widget has the focus now, since each Tab moves it on.
        QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
        visited.push_back(d.FocusId());
    }
    // From 1005 the template runs 1006, 1027, 1029, 1030, 1031, 1032, 1033, 1007, 1008, 1003. In
    // move mode 1027, 1031 and 1032 are disabled and passed over; 1008 is left out because Tab
    // enters a radio group only at its checked button.
    EXPECT_EQ(visited, (std::vector<int>{1006, 1029, 1030, 1033, 1007, 1003}));

    d.OnCancel();

    ArcSet1& a = *frame->Dialogs().arc_set1;
    OpenWithFocus(a, 1005);
    visited.clear();
    for (int k = 0; k < 5; ++k) {
        QTest::keyClick(a.focusWidget(), Qt::Key_Tab);
        visited.push_back(a.FocusId());
    }
    // Here 1027 and 1031 are passed over but 1032 is a stop, unlike in the copy dialog: which
    // boxes are enabled on opening differs between dialogs.
    EXPECT_EQ(visited, (std::vector<int>{1006, 1029, 1030, 1032, 1033}));
}
