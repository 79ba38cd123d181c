// What the view's picks and Enter put into the open editing dialog.
#include <algorithm>
#include <map>

#include "edit_fixture.hpp"

namespace {

using Feeders = EditFrame;

// The first target in Enter order that takes Enter while command id's
// dialog is open.
TEST_F(Feeders, EnterGoesToTheOpenDialogBeforeTheDeleteDialogs)
{
    // Keyed by command id; the three arc commands share one target. The map iterates by ascending
    // id, not in the order written here.
    const std::map<int, EnterTarget> expected{
        {133, EnterTarget::line_create},    {161, EnterTarget::arc_create},
        {162, EnterTarget::arc_create},     {163, EnterTarget::arc_create},
        {134, EnterTarget::surface_create}, {169, EnterTarget::point_copy},
        {170, EnterTarget::line_copy},      {171, EnterTarget::surface_copy},
        {136, EnterTarget::point_repair},   {137, EnterTarget::line_repair},
        {168, EnterTarget::surface_repair}, {167, EnterTarget::line_break},
        {164, EnterTarget::surface_order},  {156, EnterTarget::arc_divide},
        {135, EnterTarget::surface_divide}, {138, EnterTarget::point_delete},
        {139, EnterTarget::line_delete},    {140, EnterTarget::surface_delete},
    };
    square(true);
    for (auto [id, target] : expected) {
        frame->OnCommand(id);
        ASSERT_TRUE(frame->MenuLocked()) << id;
        // Each target ahead of the expected one must refuse Enter; those behind it are not tried.
        for (EnterTarget t : kEnterOrder) {
            if (t == target)
                break;
            EXPECT_FALSE(frame->m_EnterFeeder(t)) << id;
        }
        // True says the target took the Enter, not that its dialog closed: nothing was picked, so
        // the OK may leave it open.
        EXPECT_TRUE(frame->m_EnterFeeder(target)) << id;
        // Cancel whatever the OK left open.
        if (frame->MenuLocked()) {
            EditDialog* open = nullptr;
            for (QObject* child : frame->children())
                if (auto* d = dynamic_cast<EditDialog*>(child); d && d->IsOpen())
                    open = d;
            ASSERT_NE(open, nullptr) << id;
            // The three delete dialogs are ended with -1 and the others with 0, so 139 gets -1 and
            // 134 gets 0. RunCommand then has to release the menu lock, or the next command could
            // not be tested.
            open->m_Status = id >= 138 && id <= 140 ? -1 : 0;
            open->RunCommand();
        }
        ASSERT_FALSE(frame->MenuLocked()) << id;
        // Puts the frame's counts and flags back to four points, four lines and one surface for
        // the next command, whatever the OK did.
        frame->ModelCounts = {4, 4, 1, 0};
        frame->EditState = {1, 1, 1};
    }
    // Point creation takes no Enter.
    frame->OnCommand(132);
    for (EnterTarget t : kEnterOrder)
        EXPECT_FALSE(frame->m_EnterFeeder(t));
}

TEST_F(Feeders, ViewHandsPointNumbersToLineCreation)
{
    point(0, 0);
    point(1, 0);
    frame->OnCommand(133);
    // The second argument is the place, 1 for the start and 2 for the end. Point 2 goes first so
    // that swapped ends would show.
    view->LineSetPointAdd(2, 1);
    view->LineSetPointAdd(1, 2);
    LineSet* d = frame->Dialogs().line_set;
    EXPECT_EQ(d->m_StartPoint, 2);
    EXPECT_EQ(d->m_EndPoint, 1);
}

TEST_F(Feeders, LineBreakListsTheLastTwoLines)
{
    square(false);
    frame->OnCommand(167);
    for (int k = 0; k < 3; ++k)
        view->LineBreakListAdd(k + 1, std::min(k, 2));
    EXPECT_EQ(frame->Dialogs().line_break->ListTexts(), (std::vector<std::string>{"2", "3"}));
}

TEST_F(Feeders, ListFeedersInsertDecimalNumbersAtThePosition)
{
    square(true);
    frame->OnCommand(139);
    // The list grows as 4, then 4 12, then 4 7 12: the 7 goes in at position 1 and moves the 12
    // down.
    view->LineDelListAdd(4, 0);
    view->LineDelListAdd(12, 1);
    view->LineDelListAdd(7, 1);
    EXPECT_EQ(frame->Dialogs().line_del->ListTexts(),
              (std::vector<std::string>{"4", "7", "12"}));
}

TEST_F(Feeders, ArcPointsFillThePairsInTurnAndEndOnOk)
{
    frame->OnCommand(161);
    ArcSet1* d = frame->Dialogs().arc_set1;
    // The focused box decides which pair is filled. Focus is set only once, so each call must move
    // it on to the next pair; the result is the number of the pair filled.
    d->FocusBox(1005);
    EXPECT_EQ(view->ArcSetPointAdd(1, -2, 1), 1);
    EXPECT_EQ(view->ArcSetPointAdd(3.5, 0, 1), 2);
    EXPECT_EQ(view->ArcSetPointAdd(-0.25, 1e-8, 1), 3);
    // Seven decimals, with a blank where a minus sign would stand; 1e-8 is too small to show and
    // rounds to zero.
    const std::vector<std::pair<int, std::string>> boxes{
        {1005, " 1.0000000"},  {1006, "-2.0000000"}, {1029, " 3.5000000"},
        {1030, " 0.0000000"},  {1032, "-0.2500000"}, {1033, " 0.0000000"}};
    for (const auto& [id, text] : boxes)
        EXPECT_EQ(d->ControlText(id), text) << id;
    EXPECT_EQ(d->focusWidget(), d->GetDlgItem(1));
    EXPECT_TRUE(shown().empty());
}

TEST_F(Feeders, ArcPointWithTheFocusOutsideThePairsIsRefused)
{
    frame->OnCommand(162);
    ArcSet2* d = frame->Dialogs().arc_set2;
    // In this dialog 1032 belongs to no coordinate pair, though in ArcSet1 it holds the third
    // pair's first value.
    d->FocusBox(1032);    // the angle box
    std::string angle = d->ControlText(1032);
    // 4 reports the refusal; the checks below make sure that neither the focused box nor the first
    // pair was written.
    EXPECT_EQ(view->ArcSetPointAdd(5, 5, 2), 4);
    ASSERT_EQ(shown(), std::vector<std::string>{"座標値入力ボックスを選択して下さい"});
    EXPECT_EQ(gui_recorded_messages()[0].caption, "警告");
    EXPECT_EQ(gui_recorded_messages()[0].icon, GuiIcon::exclamation);
    EXPECT_EQ(d->ControlText(1032), angle);
    EXPECT_EQ(d->ControlText(1005), "0.0");
}

TEST_F(Feeders, HugeArcCoordinatesAreWrittenWhole)
{
    frame->OnCommand(163);
    ArcSet3* d = frame->Dialogs().arc_set3;
    // Focus on the second box of a pair selects the whole pair, so the first value still goes to
    // 1005.
    d->FocusBox(1006);
    EXPECT_EQ(view->ArcSetPointAdd(1e12, -123456789012.5, 3), 1);
    EXPECT_EQ(d->ControlText(1005), " 1000000000000.0000000");
    EXPECT_EQ(d->ControlText(1006), "-123456789012.5000000");
    // No new FocusBox call: the fill before it moved the focus to the second pair, so this value
    // lands in 1029.
    EXPECT_EQ(view->ArcSetPointAdd(99999999999.0, 0, 3), 2);
    EXPECT_EQ(d->ControlText(1029), " 99999999999.0000000");
}

TEST_F(Feeders, EnterInTheViewRunsTheLineDeleteOk)
{
    square(false);
    frame->OnCommand(139);
    LineDel* d = frame->Dialogs().line_del;
    view->LineDelListAdd(2, 0);
    view->LineDelListAdd(3, 1);
    // Goes through the view's own key handler instead of calling the feeder. Two of the four lines
    // are listed, so two remain.
    view->OnKeyDown(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(frame->ModelCounts[kKindLines], 2);
    EXPECT_EQ(view->m_Lines.size(), 2);
    EXPECT_FALSE(d->IsOpen());
    EXPECT_FALSE(frame->MenuLocked());
    EXPECT_EQ(view->m_LinePickList.active, 0);
    EXPECT_TRUE(shown().empty());
}

}  // namespace
