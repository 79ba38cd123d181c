// The OK handlers of the line dialogs on a small model, each dialog opened
// by its command: the statuses they store, what they ask of the view and
// what they leave in the dialog.
#include "line_dialog_fixture.hpp"

namespace {

// Fails the next allocation check only: the dialog's own list copy.
AllocFault FailOnce()
{
    // The count lives in the hook itself, so its first call answers true and the later ones false,
    // and each FailOnce() starts again at 0.
    return [calls = 0]() mutable { return calls++ == 0; };
}

}  // namespace

// Lookups from the numbers that Line, Arc and Point return to the stored records. They go through
// view at each call, so they follow a test that has replaced frame and view.
class LineOk : public LineDialogTest {
protected:
    const LineRecord& LineOf(int number)
    {
        // The search fills in block and index. A miss is only recorded, because gtest's fatal
        // checks cannot be used in a function that returns a value, so the number given must
        // exist.
        int b = -1, i = -1;
        EXPECT_TRUE(view->LineNumberSearch(number, b, i)) << number;
        return view->m_Lines.at(b, i);
    }
    const PointRecord& PointOf(int number)
    {
        int b = -1, i = -1;
        EXPECT_TRUE(view->PointNumberSearch(number, b, i)) << number;
        return view->m_Points.at(b, i);
    }
    // The last line of the store.
    const LineRecord& LastLine() { return view->m_Lines.at_pos(view->m_Lines.size() - 1); }
};

// The copies may not pass 9999 lines: 3 lines 10 times fit beside 9969
// lines but not beside 9975; a refusal keeps the list.
TEST_F(LineOk, LineCopyRefusesToPass9999Lines)
{
    // counted is the line count the frame is made to believe. The 3 x 10 = 30 copies reach exactly
    // 9999 from 9969 and are allowed; from 9970 they would make 10000 and are refused.
    struct Case {
        int counted;
        int status;
        bool refused;
    };
    for (const Case& c : {Case{9975, -1, true}, Case{9970, -1, true}, Case{9969, 1, false}}) {
        SCOPED_TRACE(c.counted);
        // Each case needs an empty model, and view has to be fetched again because the old one
        // went with its frame.
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
        std::vector<int> lines{Line(0, 0, 0, 1), Line(0, 1, 0, 2), Line(0, 2, 0, 3)};
        // Set after the Line calls, since each of them adds to this count. The store still holds
        // just 3 lines, so a refusal shows that the limit is checked against the frame's count and
        // not the store's size.
        frame->ModelCounts[kKindLines] = c.counted;
        LineCopy& d = *frame->Dialogs().line_copy;
        OpenByCommand(d);
        PickLines(d, lines);
        // A shift of 1 in x puts the copies at x = 1 to 10, beside the originals at x = 0, so none
        // is dropped as a duplicate.
        Type(d, 1029, "1");
        Type(d, 1033, "10");
        Messages();
        d.OnBnClickedOk();
        EXPECT_EQ(d.m_Status, c.status);
        // The mark must be back at 0 after a refusal too, not only after copying.
        EXPECT_EQ(view->m_EditBusy, 0);
        std::vector<GuiMessageRecord> shown = Messages();
        if (c.refused) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "最大ライン数は9999です");
            EXPECT_EQ(shown[0].caption, "エラー");
            EXPECT_EQ(shown[0].icon, GuiIcon::stop);
            EXPECT_EQ(d.ListTexts(), Texts(lines));
            EXPECT_EQ(view->m_Lines.size(), 3);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(d.ListCount(), 0);
            // 3 originals and 30 copies are in the store, while the frame's count has gone from
            // 9969 to 9999.
            EXPECT_EQ(view->m_Lines.size(), 33);
            EXPECT_EQ(d.m_Expected, 30);
            EXPECT_EQ(d.m_Result, 30);
            EXPECT_EQ(frame->ModelCounts[kKindLines], 9999);
        }
    }
}

// Move copies shift by direction minus base per copy; the boxes then show
// the evaluated values.
TEST_F(LineOk, LineCopyMovesByDirectionMinusBase)
{
    int l = Line(0, 0, 0, 1);
    LineCopy& d = *frame->Dialogs().line_copy;
    OpenByCommand(d);
    PickLines(d, {l});
    // A formula with a leading blank; it evaluates to 0.25.
    Type(d, 1005, " 1/4");
    Type(d, 1006, "1");
    // The shift per copy is 5.5 - 0.25 = 5.25 in x and 1 - 1 = 0 in y.
    Type(d, 1029, "5.5");
    Type(d, 1030, "1");
    Type(d, 1033, "2");
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, 1);
    ASSERT_EQ(view->m_Lines.size(), 3);
    // The second copy is stored last, so it stands at 2 x 5.25 = 10.5 with its y values unchanged.
    const LineRecord& last = LastLine();
    EXPECT_NEAR(PointOf(last.start).x, 10.5, 1e-12);
    EXPECT_NEAR(PointOf(last.end).x, 10.5, 1e-12);
    EXPECT_NEAR(PointOf(last.end).y, 1, 1e-12);
    EXPECT_EQ(d.ControlText(1005), "0.25");
    EXPECT_EQ(d.ControlText(1029), "5.5");
    EXPECT_EQ(d.ControlText(1033), "2");
    EXPECT_EQ(d.ListCount(), 0);
}

// Rotate copies turn about the base by the angle, counter-clockwise when
// direction z is above base z.
TEST_F(LineOk, LineCopyRotatesAboutTheBase)
{
    int l = Line(1, 0, 2, 0);
    LineCopy& d = *frame->Dialogs().line_copy;
    OpenByCommand(d);
    PickLines(d, {l});
    // Switches the dialog from moving to rotating before the angle is typed.
    qobject_cast<QAbstractButton*>(d.GetDlgItem(1008))->click();
    Type(d, 1031, "1");
    Type(d, 1032, "90");
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, 1);
    ASSERT_EQ(view->m_Lines.size(), 2);
    const LineRecord& copy = LastLine();
    // A quarter turn takes (1, 0) to (0, 1) and (2, 0) to (0, 2). The tolerance is wider than in
    // the move test because the sine and cosine of 90 degrees in radians are not exact.
    EXPECT_NEAR(PointOf(copy.start).x, 0, 1e-9);
    EXPECT_NEAR(PointOf(copy.start).y, 1, 1e-9);
    EXPECT_NEAR(PointOf(copy.end).y, 2, 1e-9);
}

// One dialog goes through three outcomes in a row, so each step starts from what the one before
// left. The final list count of 1 holds only if the duplicate outcome emptied the list and the
// range refusal kept it.
TEST_F(LineOk, LineCopyStatuses)
{
    int l = Line(0, 0, 0, 1);
    LineCopy& d = *frame->Dialogs().line_copy;
    OpenByCommand(d);
    // Empty list.
    d.OnBnClickedOk();
    // Status numbers belong to each dialog: an empty list is -2 here and in LineDel, but -1 in
    // ArcDivide and LineRepair.
    EXPECT_EQ(d.m_Status, -2);
    // Copies onto themselves exist already: none of the 3 is made.
    PickLines(d, {l});
    // The base and direction boxes stay as the dialog opened them, which gives no shift, so all 3
    // copies fall on the line itself.
    Type(d, 1033, "3");
    Messages();
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, -3);
    EXPECT_EQ(d.m_Expected, 3);
    EXPECT_EQ(d.m_Result, 0);
    std::vector<GuiMessageRecord> reported = Messages();
    ASSERT_EQ(reported.size(), 1u);
    // The first number is the copies expected, the second those not made: 3 - 0 = 3.
    EXPECT_EQ(reported[0].text, "3件中3件が重複ラインだったためコピーされませんでした");
    // Copy count outside 1 to 999: the range message, the list kept.
    PickLines(d, {l});
    Messages();
    Type(d, 1033, "1000");
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, -1);
    std::vector<GuiMessageRecord> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "1 から 999 までの整数を入力してください。");
    EXPECT_EQ(d.ListCount(), 1);
    EXPECT_EQ(view->m_Lines.size(), 1);
}

// The first bad formula box is reported, takes the focus and stops the
// exchange; its text stays and nothing is done.
TEST_F(LineOk, BadFormulaStopsAtItsBox)
{
    int l = Line(0, 0, 0, 1);
    LineCopy& d = *frame->Dialogs().line_copy;
    OpenByCommand(d);
    PickLines(d, {l});
    // Two boxes are bad on purpose. A single message and the focus on 1006 show that 1006 is read
    // before 1029 and that reading ends there.
    Type(d, 1006, "y");
    Type(d, 1029, "z");
    Messages();
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, -1);
    std::vector<GuiMessageRecord> shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "入力エラー");
    EXPECT_EQ(shown[0].icon, GuiIcon::stop);
    EXPECT_EQ(d.FocusId(), 1006);
    EXPECT_EQ(d.ControlText(1006), "y");
    EXPECT_EQ(d.ListCount(), 1);
    EXPECT_EQ(view->m_Lines.size(), 1);
}

// A division count of 1 or 241 is refused by the range message and keeps
// the list; 240 divides.
TEST_F(LineOk, ArcDivideChecksTheCount)
{
    int arc = Arc(0, 0, 1, 0, 90);
    ArcDivide& d = *frame->Dialogs().arc_divide;
    OpenByCommand(d);
    for (const char* refused : {"1", "241"}) {
        SCOPED_TRACE(refused);
        // A refusal keeps the list, so the second round would hold the arc twice. Both lists are
        // cleared together because PickLines inserts at the pick list's count and the two must
        // agree by index.
        d.ListReset();
        view->m_LinePickList.count = 0;
        PickLines(d, {arc});
        Type(d, 1005, refused);
        Messages();
        d.OnBnClickedOk();
        EXPECT_EQ(d.m_Status, -2);
        std::vector<GuiMessageRecord> shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "2 から 240 までの整数を入力してください。");
        EXPECT_EQ(d.ListCount(), 1);
        EXPECT_EQ(LineOf(arc).division, 10);
    }
    // No new pick is needed: the arc is still listed from the refused 241.
    Type(d, 1005, "240");
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, 1);
    EXPECT_TRUE(Messages().empty());
    // The arc keeps its number and its record is changed in place, from the 10 the fixture gave
    // it.
    EXPECT_EQ(LineOf(arc).division, 240);
    EXPECT_EQ(d.ListCount(), 0);
    EXPECT_EQ(view->m_EditBusy, 0);
    // An empty list.
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, -1);
}

// The delete dialog closes after a deletion, its status the lines left,
// and stays open with an empty list.
TEST_F(LineOk, LineDelClosesAfterADeletion)
{
    int a = Line(0, 0, 1, 0), b = Line(1, 0, 1, 1);
    // This line is not picked, so the status after the deletion is 3 - 2 = 1 and cannot be
    // mistaken for an empty model.
    Line(1, 1, 0, 1);
    LineDel& d = *frame->Dialogs().line_del;
    OpenByCommand(d);
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, -2);
    EXPECT_TRUE(d.IsOpen());
    PickLines(d, {a, b});
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, 1);
    // The number of lines that were picked is still readable after the dialog has closed.
    EXPECT_EQ(d.m_ListCount, 2);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(view->m_Lines.size(), 1);
}

// The two diagonals cross at (1, 1). Splitting both gives 4 lines; with box 1017 ticked only the
// first is split, which gives 3. A single picked line is refused with -1, and that refusal empties
// the list.
TEST_F(LineOk, LineBreakSplitsTwoLines)
{
    struct Case {
        bool first_only;
        int lines_after;
    };
    for (const Case& c : {Case{false, 4}, Case{true, 3}}) {
        SCOPED_TRACE(c.first_only);
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
        int a = Line(0, 0, 2, 2), b = Line(0, 2, 2, 0);
        LineBreak& d = *frame->Dialogs().line_break;
        OpenByCommand(d);
        PickLines(d, {a});
        d.OnBnClickedOk();
        EXPECT_EQ(d.m_Status, -1);
        EXPECT_EQ(d.ListCount(), 0);
        // The dialog's list is already empty; setting the pick count to 0 makes PickLines start at
        // index 0 in both.
        view->m_LinePickList.count = 0;
        PickLines(d, {a, b});
        d.CheckControl(1017, c.first_only);
        d.OnBnClickedOk();
        EXPECT_EQ(d.m_Status, 1);
        EXPECT_EQ(view->m_Lines.size(), c.lines_after);
        EXPECT_EQ(d.ListCount(), 0);
    }
}

// The list is still empty when the bad formula gives -4 instead of -1, so the boxes are read
// before the list is checked. The line keeps its number through the move, which is why it can be
// looked up again by l.
TEST_F(LineOk, LineRepairMovesTheLines)
{
    int l = Line(0, 0, 1, 0);
    LineRepair& d = *frame->Dialogs().line_repair;
    OpenByCommand(d);
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, -1);
    Type(d, 1030, "y");
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, -4);
    Type(d, 1030, "5");
    PickLines(d, {l});
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, 1);
    EXPECT_NEAR(PointOf(LineOf(l).start).y, 5, 1e-12);
    EXPECT_NEAR(PointOf(LineOf(l).end).y, 5, 1e-12);
    EXPECT_EQ(d.ListCount(), 0);
    EXPECT_EQ(d.ControlText(1030), "5");
}

// The line runs from the first box's point to the second's.
TEST_F(LineOk, LineSetReadsThePointNumbers)
{
    int a = Point(0, 0), b = Point(3, 4);
    LineSet& d = *frame->Dialogs().line_set;
    OpenByCommand(d);
    // The later point goes in the first box, so a line that ordered its ends by point number would
    // fail here.
    Type(d, 1005, std::to_string(b));
    Type(d, 1006, std::to_string(a));
    // Cleared so that the 1 below can only come from this OK.
    d.m_Status = 0;
    d.OnBnClickedOk();
    EXPECT_EQ(d.m_Status, 1);
    ASSERT_EQ(view->m_Lines.size(), 1);
    EXPECT_EQ(LastLine().start, b);
    EXPECT_EQ(LastLine().end, a);
}

TEST_F(LineOk, ArcDialogsStopAtBadInput)
{
    EditDialogSet& s = frame->Dialogs();
    OpenByCommand(*s.arc_set1);
    Type(*s.arc_set1, 1030, "y");
    s.arc_set1->OnBnClickedOk();
    EXPECT_EQ(s.arc_set1->m_Status, -1);
    EXPECT_EQ(s.arc_set1->ControlText(1030), "y");
    EXPECT_EQ(s.arc_set1->FocusId(), 1030);

    s.arc_set1->OnCancel();
    OpenByCommand(*s.arc_set2);
    // With the centre left as opened this gives a usable radius, so the angle is the only bad
    // input. 0 and 360 lie just outside the two ends of the accepted range.
    Type(*s.arc_set2, 1029, "10");
    Messages();
    for (const char* angle : {"0", "360"}) {
        SCOPED_TRACE(angle);
        Type(*s.arc_set2, 1032, angle);
        s.arc_set2->OnBnClickedOk();
        EXPECT_EQ(s.arc_set2->m_Status, -1);
        std::vector<GuiMessageRecord> shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "0.001 から 359.999 までの数値を入力してください。");
    }
    EXPECT_EQ(view->m_Lines.size(), 0);
}

// The boxes reach the arc computation in their slots, and after OK show
// what was typed, not the computed points.
TEST_F(LineOk, ArcDialogsCreateTheTypedArc)
{
    // The boxes to type as id and text, then the centre, radius and angles in degrees that the
    // stored arc must have.
    struct Case {
        int method;
        std::vector<std::pair<int, const char*>> boxes;
        double cx, cy, radius, a1, a2;
    };
    // Method 1 takes a start at (10, 0) and an end towards (0, 5), so the radius is 10 and the
    // sweep 90 degrees. Method 2 has its centre at (1, 0) and its start at (11, 0), radius 10, and
    // sweeps 350 degrees. Method 3 joins (1, 0) to (0, 1) with radius 2/2 = 1; of the two circles
    // that fit, centred at (0, 0) and (1, 1), the first is expected.
    const std::vector<Case> cases{
        {1, {{1029, "10"}, {1032, "0"}, {1033, "5"}}, 0, 0, 10, 0, 90},
        {2, {{1005, "1"}, {1029, "11"}, {1032, "350"}}, 1, 0, 10, 0, 350},
        {3, {{1005, "1"}, {1029, "0"}, {1030, "1"}, {1032, "2/2"}}, 0, 0, 1, 0, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
        EditDialogSet& s = frame->Dialogs();
        // The casts give the three dialog classes one common type, which the conditional operator
        // needs.
        EditDialog& d = c.method == 1   ? static_cast<EditDialog&>(*s.arc_set1)
                        : c.method == 2 ? static_cast<EditDialog&>(*s.arc_set2)
                                        : static_cast<EditDialog&>(*s.arc_set3);
        OpenByCommand(d);
        for (auto [id, text] : c.boxes)
            Type(d, id, text);
        d.OnBnClickedOk();
        EXPECT_EQ(d.m_Status, 1);
        ASSERT_EQ(view->m_Lines.size(), 1);
        const LineRecord& arc = LastLine();
        EXPECT_EQ(arc.kind, kLineArc);
        EXPECT_NEAR(arc.centre_x, c.cx, 1e-9);
        EXPECT_NEAR(arc.centre_y, c.cy, 1e-9);
        EXPECT_NEAR(arc.radius, c.radius, 1e-9);
        EXPECT_NEAR(arc.start_angle, c.a1, 1e-9);
        EXPECT_NEAR(arc.end_angle, c.a2, 1e-9);
        // The typed end (0, 5) gives only the direction: the arc ends on its circle at (0, 10),
        // yet the box still reads 5.
        if (c.method == 1) {
            EXPECT_NEAR(PointOf(arc.end).y, 10, 1e-9);
            EXPECT_EQ(d.ControlText(1033), "5");
        }
        // A formula is replaced by its value, so 2/2 reads 1.
        if (c.method == 3) {
            EXPECT_EQ(d.ControlText(1032), "1");
        }
    }
}

// An allocation failure of the dialog's own list shows the dialog's
// message and stores its out-of-memory status; the model is untouched.
TEST_F(LineOk, AllocationFailuresShowTheDialogsMessage)
{
    struct Case {
        const char* text;
        int status;
        bool open_after;
    };
    // Two lines and one arc make the 3 lines that every run must leave in place.
    int a = Line(0, 0, 2, 2), b = Line(0, 2, 2, 0);
    int arc = Arc(5, 5, 1, 0, 90);
    EditDialogSet& s = frame->Dialogs();
    // Runs one dialog through a failed OK. A fatal check inside returns from this lambda only, so
    // the remaining dialogs are still tried.
    auto run = [&](EditDialog& d, std::vector<int> picks, const Case& c) {
        SCOPED_TRACE(c.text);
        OpenByCommand(d);
        view->m_LinePickList.count = 0;
        PickLines(d, picks);
        Messages();
        // Set only after PickLines, so that growing the pick list cannot use up the single
        // failure, and removed before the checks.
        view->m_AllocFault = FailOnce();
        d.OnBnClickedOk();
        view->m_AllocFault = nullptr;
        EXPECT_EQ(d.m_Status, c.status);
        std::vector<GuiMessageRecord> shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].caption, "エラー");
        EXPECT_EQ(shown[0].icon, GuiIcon::stop);
        EXPECT_EQ(d.IsOpen(), c.open_after);
        EXPECT_EQ(view->m_Lines.size(), 3);
        EXPECT_EQ(LineOf(arc).division, 10);
        EXPECT_EQ(view->m_EditBusy, 0);
        // Only one dialog is open at a time; LineDel has already closed itself at this point.
        if (d.IsOpen())
            d.OnCancel();
    };
    run(*s.arc_divide, {arc}, {"MallocErr-ArcDivide<OnBnClickedOk()>-", -4, true});
    run(*s.line_copy, {a}, {"MallocErr-LineCopy<OnBnClickedOk()>-", -4, true});
    run(*s.line_repair, {a}, {"MallocErr-LineRepair<OnBnClickedOk()>-", -5, true});
    run(*s.line_del, {a}, {"MallocErr-LineDel<OnBnClickedOk()>-", -3, false});
    // Two lines are picked because LineBreak answers a single one with -1.
    run(*s.line_break, {a, b}, {"MallocErr-LineBreak<OnBnClickedOk()>-", -4, true});
}
