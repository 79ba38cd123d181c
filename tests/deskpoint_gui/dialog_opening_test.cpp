// What each dialog shows when it opens (titles, captions, initial texts,
// the first radio button and the boxes it enables), the radio buttons'
// enabling, rejected input and the list buttons.
#include "point_dialog_fixture.hpp"

#include <QAbstractButton>
#include <QListWidget>

#include <set>

namespace {

// Opens ten edit dialogs through the PointDialogs fixture and compares their controls with tables,
// then works their radio buttons, OK and list buttons. A dialog object is used again from one
// opening to the next, so the opening test first leaves changed values behind and then expects the
// initial ones. Tests that edit or count records call fresh() for each row and build squares of
// known size. List checks look at both the dialog's list and the view's pick list, which have to
// change together.
struct Opening {
    const char* title;
    const char* ok;
    std::set<int> buttons;                  // list buttons present
    std::vector<std::pair<int, const char*>> texts;
    std::set<int> disabled;                 // boxes off at the opening
    int radios;                             // 1007 onwards, the first checked
};

// The ten in a fixed order.
enum Which { kPointCopy, kSurfaceCopy, kPointDel, kSurfaceDel, kPointRepair, kSurfaceRepair,
             kPointSet, kSurfaceDivide, kSurfaceLinkRepair, kSurfaceSet };

// The index ties three things together: this array, the Which values and the rows of the openings
// table must keep one order. There is no range check, so k has to be 0 to 9.
EditDialog* DialogOf(EditDialogSet& s, int k)
{
    EditDialog* all[] = {s.point_copy,  s.surface_copy,   s.point_del,
                         s.surface_del, s.point_repair,   s.surface_repair,
                         s.point_set,   s.surface_divide, s.surface_link_repair,
                         s.surface_set};
    return all[k];
}

std::vector<std::pair<int, const char*>> MoveTexts(bool copies)
{
    std::vector<std::pair<int, const char*>> t;
    for (int id : kFormulaBoxes)
        t.push_back({id, "0.0"});
    // Only the copy dialogs have this box, the number of copies. It takes a whole number, so it is
    // not among the formula boxes and starts at "1", not "0.0".
    if (copies)
        t.push_back({1033, "1"});
    return t;
}

TEST_F(PointDialogs, EveryOpeningStartsFromTheInitialValues)
{
    const std::set<int> all{1000, 1001, 1002, 1003};
    const Opening openings[] = {
        {"ポイントのコピー", "コピー", all, MoveTexts(true), {1027, 1031, 1032}, 2},
        {"サーフェイスのコピー", "コピー", all, MoveTexts(true), {1027, 1031, 1032}, 2},
        {"ポイントの削除", "削除", all, {}, {}, 0},
        {"サーフェイスの削除", "削除", all, {}, {}, 0},
        {"ポイント位置の修正", "修正", all, MoveTexts(false), {1027, 1029, 1030, 1031, 1032}, 3},
        {"サーフェイス位置の修正", "修正", all, MoveTexts(false), {1027, 1031, 1032}, 2},
        {"ポイントの作成", "OK", {}, {{1005, "0.0"}, {1006, "0.0"}, {1027, "0.0"}}, {}, 0},
        {"メッシュ疎密比の設定", "設定", all, {{1005, "1"}}, {}, 0},
        {"サーフェイス設定順の修正", "設定", {1000, 1001}, {}, {}, 0},
        {"サーフェイスの作成", "作成", {1000, 1001}, {}, {}, 0},
    };
    for (int k = 0; k < 10; ++k) {
        const Opening& o = openings[k];
        SCOPED_TRACE(o.title);
        EditDialog* d = DialogOf(*dialogs, k);
        // A use before: other texts, the last radio button, list entries.
        open(d);
        // "7" differs from each initial text, \"0.0\" or \"1\", so a text that survived the
        // reopening would show.
        for (auto [id, text] : o.texts)
            type(d, id, "7");
        // The last button is 1006 plus the count: 1008 for two, 1009 for three. Clicking it also
        // changes which boxes are enabled, so the reopening has to restore both.
        if (o.radios > 0)
            click(d, 1006 + o.radios);
        d->ListInsert(3, 0);
        d->OnCancel();

        open(d);
        EXPECT_EQ(d->windowTitle().toStdString(), o.title);
        EXPECT_EQ(d->ControlText(1), o.ok);
        EXPECT_EQ(d->ControlText(2), "キャンセル");
        // Goes through all four list buttons, so one that should be absent is caught too: surface
        // creation must have 1000 and 1001 but not 1002 or 1003.
        for (int id : all)
            EXPECT_EQ(d->GetDlgItem(id) != nullptr, o.buttons.count(id) == 1) << id;
        EXPECT_EQ(d->ListCount(), 0);
        EXPECT_EQ(d->m_Status, 1);
        for (auto [id, text] : o.texts) {
            EXPECT_EQ(d->ControlText(id), text) << id;
            EXPECT_EQ(d->IsControlEnabled(id), o.disabled.count(id) == 0) << id;
        }
        for (int r = 0; r < o.radios; ++r)
            EXPECT_EQ(d->IsControlChecked(1007 + r), r == 0) << 1007 + r;
        d->OnCancel();
    }
}

TEST_F(PointDialogs, RadioButtonsEnableTheBoxesTheyUse)
{
    struct Step {
        EditDialog* dialog;
        int radio;
        std::set<int> enabled;    // of 1027 and 1029 to 1032
    };
    // Button 1007 is already checked at the opening, so each dialog starts with another one. Going
    // back to 1007 then shows that boxes are switched off again as well as on.
    const Step steps[] = {
        {dialogs->point_copy, 1008, {1027, 1031, 1032}},
        {dialogs->point_copy, 1007, {1029, 1030}},
        {dialogs->surface_copy, 1008, {1027, 1031, 1032}},
        {dialogs->surface_repair, 1008, {1027, 1031, 1032}},
        {dialogs->surface_repair, 1007, {1029, 1030}},
        {dialogs->point_repair, 1008, {1029, 1030}},
        {dialogs->point_repair, 1009, {1027, 1031, 1032}},
        {dialogs->point_repair, 1007, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dialog->windowTitle().toStdString() + " " + std::to_string(s.radio));
        // A dialog stays open across its steps, because opening it again would reset it to 1007
        // and hide what the previous click left enabled.
        if (!s.dialog->IsOpen())
            open(s.dialog);
        click(s.dialog, s.radio);
        EXPECT_TRUE(s.dialog->IsControlChecked(s.radio));
        for (int id : {1027, 1029, 1030, 1031, 1032})
            EXPECT_EQ(s.dialog->IsControlEnabled(id), s.enabled.count(id) == 1) << id;
        EXPECT_TRUE(s.dialog->IsControlEnabled(1005));
        EXPECT_TRUE(s.dialog->IsControlEnabled(1006));
    }
}

// A rejected box keeps the focus and nothing runs; the later boxes are
// not read.
TEST_F(PointDialogs, RejectedInputRunsNoOperation)
{
    struct Case {
        Which dialog;
        int box;
        const char* text;
        int status;
        const char* message;    // of the range check; the evaluator's own otherwise
    };
    // The status depends on the dialog: -1 for copying and point creation, -4 for the two repairs,
    // -2 for the density. The range rows use the first value outside, 1000 above 999 and 0 below
    // 1. Each box is enabled at the opening, so no radio click is needed.
    const Case cases[] = {
        {kPointCopy, 1030, "xyz", -1, nullptr},
        {kPointCopy, 1033, "1000", -1, "1 から 999 までの整数を入力してください。"},
        {kSurfaceCopy, 1005, "1+*", -1, nullptr},
        {kPointRepair, 1006, "xyz", -4, nullptr},
        {kSurfaceRepair, 1029, "xyz", -4, nullptr},
        {kPointSet, 1027, "xyz", -1, nullptr},
        {kSurfaceDivide, 1005, "0", -2, "1 から 10000 までの整数を入力してください。"},
    };
    for (const Case& c : cases) {
        fresh();
        surface(square(0, 0));
        EditDialog* d = DialogOf(*dialogs, c.dialog);
        SCOPED_TRACE(d->windowTitle().toStdString() + " " + c.text);
        open(d);
        // Every formula box after the rejected one is rejected too.
        for (int id : kFormulaBoxes) {
            // Were reading to go on after the rejected box, these texts would bring up further
            // messages and break the count of one below. With 1005 rejected in surface copying,
            // 1006, 1027 and 1029 to 1032 are filled; ids the dialog lacks are skipped.
            if (d->GetDlgItem(id) && id > c.box)
                type(d, id, "xyz");
        }
        type(d, c.box, c.text);
        // With a record listed, an empty list cannot be what stops the operation; surface copying
        // would end with -2 for that.
        pick(d, {1});
        d->OnBnClickedOk();
        EXPECT_EQ(d->m_Status, c.status);
        EXPECT_EQ(d->focusWidget(), d->GetDlgItem(c.box));
        ASSERT_EQ(gui_recorded_messages().size(), 1u);
        if (c.message) {
            EXPECT_EQ(gui_recorded_messages()[0].text, c.message);
        }
        // The square has four points, so a copy or a created point would raise the count. A repair
        // would move point 1 from x = 0, and a division setting would change the density from 1.
        EXPECT_EQ(view->m_Points.size(), 4);
        EXPECT_EQ(point_at(1).x, 0);
        EXPECT_EQ(view->m_Surfaces.at_pos(0).density, 1);
        EXPECT_EQ(view->m_EditBusy, 0);
        EXPECT_TRUE(d->IsOpen());
    }
}

TEST_F(PointDialogs, ListDeleteNeedsASelection)
{
    // One square gives points and lines numbered 1 to 4, so the picks 1 to 3 exist for the point
    // dialogs and for the surface boundary alike.
    square(0, 0);
    for (int k : {kPointCopy, kPointDel, kPointRepair, kSurfaceSet}) {
        EditDialog* d = DialogOf(*dialogs, k);
        SCOPED_TRACE(d->windowTitle().toStdString());
        // The same error comes up once per dialog and the check wants exactly one, so each round
        // needs its own message record.
        gui_script_messages();
        open(d);
        pick(d, {1, 2, 3});
        click(d, 1000);
        std::string caption;
        EXPECT_EQ(shown("リストが選択されていません", &caption), 1);
        EXPECT_EQ(caption, "エラー");
        EXPECT_EQ(d->ListCount(), 3);
        d->OnCancel();
    }
}

// The list buttons through each dialog's pick list: one entry out, all
// out, every record in.
TEST_F(PointDialogs, ListButtonsFollowThePickList)
{
    struct Case {
        Which dialog;
        PickList CQuarloGUIView::*list;
        int records;
    };
    // The two squares share no point, which makes 8 points and 2 surfaces.
    const Case cases[] = {
        {kPointCopy, &CQuarloGUIView::m_PointPickList, 8},
        {kPointRepair, &CQuarloGUIView::m_PointPickList, 8},
        {kPointDel, &CQuarloGUIView::m_PointPickList, 8},
        {kSurfaceCopy, &CQuarloGUIView::m_SurfacePickList, 2},
        {kSurfaceDel, &CQuarloGUIView::m_SurfacePickList, 2},
        {kSurfaceRepair, &CQuarloGUIView::m_SurfacePickList, 2},
        {kSurfaceDivide, &CQuarloGUIView::m_SurfacePickList, 2},
    };
    for (const Case& c : cases) {
        fresh();
        surface(square(0, 0));
        surface(square(5, 0));
        EditDialog* d = DialogOf(*dialogs, c.dialog);
        SCOPED_TRACE(d->windowTitle().toStdString());
        open(d);
        PickList& list = view->*c.list;
        EXPECT_EQ(list.active, 1);
        click(d, 1002);
        ASSERT_EQ(d->ListCount(), c.records);
        EXPECT_EQ(list.count, c.records);
        EXPECT_EQ(d->ListTexts()[1], "2");

        // Without a selection, button 1000 would only report an error. Removing the first entry
        // moves \"2\" up to the top, and the counts go from 8 to 7 or from 2 to 1.
        d->ListSelect(0);
        click(d, 1000);
        EXPECT_EQ(d->ListCount(), c.records - 1);
        EXPECT_EQ(list.count, c.records - 1);
        EXPECT_EQ(d->ListTexts()[0], "2");

        click(d, 1001);
        EXPECT_EQ(d->ListCount(), 0);
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(gui_recorded_messages().size(), 0u);
    }
}

TEST_F(PointDialogs, SurfaceSetListButtonsThinTheBoundary)
{
    SurfaceSet* d = dialogs->surface_set;
    std::vector<int> a = square(0, 0);
    open(d);
    pick_boundary(a);
    // Row 1 is the second boundary line, so number 2 drops out of 1, 2, 3, 4.
    d->ListSelect(1);
    click(d, 1000);
    EXPECT_EQ(d->ListTexts(), (std::vector<std::string>{"1", "3", "4"}));
    ASSERT_EQ(view->m_SurfaceCreateList.count, 3);
    int b = -1, i = -1;
    // Turns line number 3 into its block and index, the form the boundary list stores. A match at
    // entry 1 shows that the view lost the same line as the dialog, not just one of the four.
    ASSERT_TRUE(view->LineNumberSearch(3, b, i));
    EXPECT_EQ(view->m_SurfaceCreateList.entries[1].index, i);
    click(d, 1001);
    EXPECT_EQ(d->ListCount(), 0);
    EXPECT_EQ(view->m_SurfaceCreateList.count, 0);
}

}  // namespace
