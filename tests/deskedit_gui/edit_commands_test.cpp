// The editing commands' side of the dialog protocol: what the opening call
// switches on, and what each status a dialog reports shows and leaves.
#include <array>
#include <functional>
#include <stdexcept>

#include <QAction>

#include "edit_fixture.hpp"

namespace {

// The captions read "Error", "Confirmation" and "Warning".
constexpr const char* kError = "エラー";
constexpr const char* kConfirm = "確認";
constexpr const char* kWarning = "警告";

using DialogOf = std::function<EditDialog*(EditDialogSet&)>;

// One row for each editing command, tying the menu id to the kind of record it works on, its
// dialog and the view state that shows picking is on. Both parameterised suites take their
// expectations from here, so a new command needs a row.
struct Command {
    int id;
    // Index into both EditState and ModelCounts of the frame.
    int kind;
    // Decides which busy state the opening call sets: 3 for creation, 2 for the others.
    bool creation;
    // A getter and not a pointer, because the rows are built before a test has its frame and
    // dialogs.
    DialogOf dialog;
    // The view picks for this dialog.
    std::function<bool(const CQuarloGUIView&)> picking;
};

// The list is a local static, built on the first call, so it is ready when the suites are
// instantiated, and references to its rows stay valid for the whole run.
const std::vector<Command>& Commands()
{
    using V = const CQuarloGUIView&;
    // Creation rows look at their own mode alone. Copy, repair, break and divide rows need the
    // mode and the pick list of the kind together, since the list is shared between commands.
    // Delete rows have no mode and look at the list only.
    static const std::vector<Command> all{
        {132, kKindPoints, true, [](EditDialogSet& s) { return s.point_set; },
         [](V v) { return v.m_PointCreateMode == 1; }},
        {133, kKindLines, true, [](EditDialogSet& s) { return s.line_set; },
         [](V v) { return v.m_LineCreate == 1; }},
        {161, kKindLines, true, [](EditDialogSet& s) { return s.arc_set1; },
         [](V v) { return v.m_ArcCreate.active == 1 && v.m_ArcCreate.method == 1; }},
        {162, kKindLines, true, [](EditDialogSet& s) { return s.arc_set2; },
         [](V v) { return v.m_ArcCreate.active == 1 && v.m_ArcCreate.method == 2; }},
        {163, kKindLines, true, [](EditDialogSet& s) { return s.arc_set3; },
         [](V v) { return v.m_ArcCreate.active == 1 && v.m_ArcCreate.method == 3; }},
        {134, kKindSurfaces, true, [](EditDialogSet& s) { return s.surface_set; },
         [](V v) { return v.m_SurfaceCreate == 1; }},
        {169, kKindPoints, false, [](EditDialogSet& s) { return s.point_copy; },
         [](V v) { return v.m_PointCopyMode == 1 && v.m_PointPickList.active == 1; }},
        {170, kKindLines, false, [](EditDialogSet& s) { return s.line_copy; },
         [](V v) { return v.m_LineCopyMode == 1 && v.m_LinePickList.active == 1; }},
        {171, kKindSurfaces, false, [](EditDialogSet& s) { return s.surface_copy; },
         [](V v) { return v.m_SurfaceCopyMode == 1 && v.m_SurfacePickList.active == 1; }},
        {136, kKindPoints, false, [](EditDialogSet& s) { return s.point_repair; },
         [](V v) { return v.m_PointRepairMode == 1 && v.m_PointPickList.active == 1; }},
        {137, kKindLines, false, [](EditDialogSet& s) { return s.line_repair; },
         [](V v) { return v.m_LineRepairMode == 1 && v.m_LinePickList.active == 1; }},
        {167, kKindLines, false, [](EditDialogSet& s) { return s.line_break; },
         [](V v) { return v.m_LineBreakMode == 1 && v.m_LinePickList.active == 1; }},
        {168, kKindSurfaces, false, [](EditDialogSet& s) { return s.surface_repair; },
         [](V v) { return v.m_SurfaceRepairMode == 1 && v.m_SurfacePickList.active == 1; }},
        {164, kKindSurfaces, false, [](EditDialogSet& s) { return s.surface_link_repair; },
         [](V v) { return v.m_SurfaceOrderMode == 1 && v.m_SurfacePickList.active == 1; }},
        {138, kKindPoints, false, [](EditDialogSet& s) { return s.point_del; },
         [](V v) { return v.m_PointPickList.active == 1; }},
        {139, kKindLines, false, [](EditDialogSet& s) { return s.line_del; },
         [](V v) { return v.m_LinePickList.active == 1; }},
        {140, kKindSurfaces, false, [](EditDialogSet& s) { return s.surface_del; },
         [](V v) { return v.m_SurfacePickList.active == 1; }},
        {156, kKindLines, false, [](EditDialogSet& s) { return s.arc_divide; },
         [](V v) { return v.m_ArcDivideMode == 1 && v.m_LinePickList.active == 1; }},
        {135, kKindSurfaces, false, [](EditDialogSet& s) { return s.surface_divide; },
         [](V v) { return v.m_SurfaceDivideMode == 1 && v.m_SurfacePickList.active == 1; }},
    };
    return all;
}

// Finds the row for an id. An id without a row throws, so a mistyped report fails with a clear
// cause.
const Command& CommandOf(int id)
{
    for (const Command& c : Commands())
        if (c.id == id)
            return c;
    throw std::invalid_argument("no such command");
}

class Opening : public EditFrame, public ::testing::WithParamInterface<Command> {};

TEST_P(Opening, LocksPicksOpensAndCancelEnds)
{
    const Command& c = GetParam();
    // Gives four points, four lines and one surface, so each kind has records and each command can
    // be opened.
    square(true);
    // Set on purpose, so that the check for 0 below proves the opening call switched the ordinary
    // picking off.
    view->m_PickMode = 1;
    EditDialog* d = c.dialog(frame->Dialogs());
    frame->OnCommand(c.id);
    EXPECT_TRUE(frame->MenuLocked());
    // The state was 1, records present and no dialog open. Creation raises it by 2 and the other
    // commands by 1.
    EXPECT_EQ(frame->EditState[c.kind], c.creation ? 3 : 2);
    EXPECT_TRUE(c.picking(*view));
    EXPECT_EQ(view->m_PickMode, 0);
    EXPECT_TRUE(d->IsOpen());
    // Every other editing command is greyed while the dialog is open.
    for (const Command& other : Commands())
        EXPECT_FALSE(frame->Command(other.id)->isEnabled()) << other.id;

    // Cancel: status 0, for the delete dialogs -1 (0 would be a count).
    bool deletes = c.id >= 138 && c.id <= 140;
    d->m_Status = deletes ? -1 : 0;
    // Hands the stored status to the command and returns when it has been dealt with, so the
    // results can be checked at once.
    d->RunCommand();
    EXPECT_FALSE(frame->MenuLocked());
    EXPECT_FALSE(d->IsOpen());
    // Cancelling leaves the model as it was.
    EXPECT_EQ(frame->ModelCounts, (std::array<int, 4>{4, 4, 1, 0}));
    EXPECT_FALSE(c.picking(*view));
    // Back to 1 and not 0, because the kind still has records.
    EXPECT_EQ(frame->EditState[c.kind], 1);
    EXPECT_TRUE(shown().empty());
}

// Names each test by its command id, which is unique in the list and holds only characters allowed
// in test names.
INSTANTIATE_TEST_SUITE_P(Nineteen, Opening, ::testing::ValuesIn(Commands()),
                         [](const auto& info) { return std::to_string(info.param.id); });

// One report: the status a dialog stored and what the user then sees.
struct Report {
    int id;
    int status;
    std::string text;    // empty: no box
    // Null in rows without a box, where neither the caption nor the icon is compared.
    const char* caption;
    GuiIcon icon;
    // Whether the command goes on: an open dialog, a locked menu and active picking are expected
    // together, or none of them.
    bool stays_open;
    // Fills in dialog fields that the message is built from; null where the status alone decides
    // the text.
    std::function<void(EditFrame&, EditDialogSet&)> prepare;
};

// Builds the expected reaction to each status. The same number means different things to different
// dialogs, so rows are always a pair of id and status. An empty text with stays_open set means
// that the dialog carries on without telling the user anything.
std::vector<Report> Reports()
{
    const GuiIcon stop = GuiIcon::stop, warn = GuiIcon::exclamation;
    // Status 0 ends a creation, copy, repair or divide command. The delete dialogs end on -1
    // instead, and the surface link repair ends on 1 as well as on 0. A report with a box keeps
    // its dialog open here, so the user can correct the input or the selection.
    std::vector<Report> r{
        {132, 0, "", nullptr, warn, false, nullptr},
        {132, -1, "", nullptr, warn, true, nullptr},
        {133, 0, "", nullptr, warn, false, nullptr},
        {133, 1, "ポイントを選択して下さい", kError, stop, true, nullptr},
        {133, 2, "", nullptr, warn, true, nullptr},
        {134, 0, "", nullptr, warn, false, nullptr},
        {134, -1, "サーフェイスラインが選択されていません", kError, stop, true, nullptr},
        {134, -2, "サーフェイスラインは２つ以上選択する必要があります", kError, stop, true,
         nullptr},
        {134, -3, "サーフェイス内構成ライン数は250までです", kError, stop, true, nullptr},
        {134, -4, "この組合せのサーフェイスは既に存在しているためスキップします。", kConfirm,
         warn, true, nullptr},
        {134, -5,
         "サーフェイスの接続が閉じていない・連続でない・通過点が重複しているのいずれかの"
         "エラーです",
         kError, stop, true, nullptr},
        {134, -6, "サーフェイスの接続が交差もしくは重なっている箇所が存在します", kError, stop,
         true, nullptr},
        {134, -7,
         "サーフェイスの接続順エラーです、２つめ以降は少なくとも一辺を共有する必要があります",
         kError, stop, true, nullptr},
        {134, -8, "", nullptr, warn, true, nullptr},
        {169, 0, "", nullptr, warn, false, nullptr},
        {169, -1, "", nullptr, warn, true, nullptr},
        {169, -2, "ポイントが選択されていないためコピーできません", kError, warn, true, nullptr},
        {169, -3, "4件中1件が重複ポイントだったためコピーされませんでした", kConfirm, warn, true,
         [](EditFrame&, EditDialogSet& s) {
             // Four copies asked and three made give the "1 of 4" in the message.
             s.point_copy->m_Expected = 4;
             s.point_copy->m_Result = 3;
         }},
        {170, -2, "ラインが選択されていないためコピーできません", kError, warn, true, nullptr},
        {171, -2, "サーフェイスが選択されていないためコピーできません", kError, warn, true,
         nullptr},
        {171, -3, "2件中2件が重複サーフェイスだったためコピーされませんでした", kConfirm, warn,
         true,
         [](EditFrame&, EditDialogSet& s) {
             // Nothing was copied at all, yet this is still reported as duplicates, 2 of 2, and
             // the dialog stays.
             s.surface_copy->m_Expected = 2;
             s.surface_copy->m_Result = 0;
         }},
        {171, 7, "", nullptr, warn, true, nullptr},
        {136, 0, "", nullptr, warn, false, nullptr},
        {136, -4, "", nullptr, warn, true, nullptr},
        {136, -1, "ポイントが選択されていないため修正できません", kWarning, warn, true, nullptr},
        {136, -2, "座標値設定の場合の選択数は１つです", kError, stop, true, nullptr},
        {136, -3, "修正後のサーフェイス接続に問題が存在するため修正できません", kError, stop, true,
         nullptr},
        {137, -1, "ラインが選択されていないため修正できません", kError, warn, true, nullptr},
        {137, -2, "修正後のサーフェイス接続に問題が存在するため修正できません", kError, warn, true,
         nullptr},
        {137, -3, "重複するラインは修正されませんでした", kError, warn, true, nullptr},
        {168, -1, "サーフェイスが選択されていないため修正できません", kError, warn, true, nullptr},
        {168, -2, "修正後のサーフェイス接続に問題が存在するため修正できません", kError, warn, true,
         nullptr},
        {168, -3, "重複するサーフェイスは修正されませんでした", kError, warn, true, nullptr},
        {167, 0, "", nullptr, warn, false, nullptr},
        {167, -1, "２ラインが選択されていないため分割できません", kError, warn, true, nullptr},
        {167, -2, "交点が存在しないか,既に存在するため修正できません", kError, warn, true,
         nullptr},
        {167, -3, "ポイント数かライン数が限界です", kError, warn, true, nullptr},
        {167, -4, "", nullptr, warn, true, nullptr},
        {164, -2, "", nullptr, warn, true, nullptr},
        {164, -1, "全てのサーフェイスを設定して下さい", kConfirm, warn, true, nullptr},
        {164, -5, "全てのサーフェイスを設定して下さい", kConfirm, warn, true, nullptr},
        {164, 0, "", nullptr, warn, false, nullptr},
        {164, 1, "", nullptr, warn, false, nullptr},
        {138, -2, "ポイントが選択されていません", kConfirm, warn, true, nullptr},
        {138, -4, "ポイントが選択されていません", kConfirm, warn, true, nullptr},
        {138, -1, "", nullptr, warn, false, nullptr},
        // Out of memory: the dialog closes itself, so the command ends too.
        {138, -3, "", nullptr, warn, false, nullptr},
        {139, -2, "ラインが選択されていません", kConfirm, warn, true, nullptr},
        {139, -3, "", nullptr, warn, false, nullptr},
        {140, -2, "サーフェイスが選択されていません", kConfirm, warn, true, nullptr},
        {140, -3, "", nullptr, warn, false, nullptr},
        {156, 0, "", nullptr, warn, false, nullptr},
        {156, -1, "ラインが選択されていません", kConfirm, warn, true, nullptr},
        {156, -2, "", nullptr, warn, true, nullptr},
        {156, -3, "修正後のサーフェイス接続に問題が存在するため修正できません", kError, warn, true,
         nullptr},
        {135, 0, "", nullptr, warn, false, nullptr},
        {135, -1, "サーフェイスが選択されていません", kConfirm, warn, true, nullptr},
        {135, -2, "", nullptr, warn, true, nullptr},
    };
    // The arc dialogs by status -2 to -7; "" re-arms without a box.
    const std::string exists =
        "この組合せのアークは既に存在しているためスキップします。\n\n"
        "[有効桁数は(1e-7)までです(角度は1e-3)]";
    // Says that the radius cannot be set and should be at least 1e-7.
    const std::string radius = "半径が設定できません。[半径は(1e-7)以上の値を想定して下さい]";
    // Says that start and end are too close, with 1e-7 as the resolution of coordinates.
    const std::string digits = "始点・終点座標が近すぎます。[有効桁数は(1e-7)までです]";
    // Opens like the text before it but gives another cause: the angle between start and end must
    // be at least 1e-3.
    const std::string angle = "始点・終点座標が近すぎます。[夾角が(1e-3)以上必要です]";
    // Says that the radius is too small for the distance between start and end.
    const std::string small = "始点・終点間距離に対して半径が小さ過ぎます。";
    // This text and the next say that the points or the lines have reached their maximum of 9999.
    const std::string points = "ポイント数が限界です。[最大数9999]";
    const std::string lines = "ライン数が限界です。[最大数9999]";
    // A row for each arc method and a column for each status from -2 down to -7. Status -3
    // therefore means too small an angle for method 1, ends too close for method 2 and too small a
    // radius for method 3.
    const std::vector<std::vector<std::string>> arc{
        {radius, angle, exists, points, lines, digits},
        {radius, digits, exists, points, lines, ""},
        {digits, small, angle, exists, points, lines},
    };
    for (int method = 1; method <= 3; ++method) {
        // Methods 1 to 3 are the commands 161 to 163.
        int id = 160 + method;
        r.push_back({id, 0, "", nullptr, warn, false, nullptr});
        r.push_back({id, -1, "", nullptr, warn, true, nullptr});
        r.push_back({id, 1, "", nullptr, warn, true, nullptr});
        // Lies past the last column of the table: no box, and the dialog stays open.
        r.push_back({id, -8, "", nullptr, warn, true, nullptr});
        for (int k = 0; k < 6; ++k) {
            const std::string& text = arc[method - 1][k];
            // Column k holds status -2 - k, so k = 5 is -7. All these boxes carry the confirmation
            // caption; just the icon tells them apart, an exclamation mark for an arc that already
            // exists and a stop sign for the rest.
            r.push_back({id, -2 - k, text, kConfirm, text == exists ? warn : stop, true,
                         nullptr});
        }
    }
    return r;
}

class Reported : public EditFrame, public ::testing::WithParamInterface<Report> {};

// Plays the part of the dialog: opens the command, stores a status as the dialog would, delivers
// it and compares the recorded boxes and the state left behind with the row.
TEST_P(Reported, BoxAndWhatStays)
{
    const Report& r = GetParam();
    const Command& c = CommandOf(r.id);
    square(true);
    frame->OnCommand(r.id);
    EditDialog* d = c.dialog(frame->Dialogs());
    // Checked first, because an opening that failed would make the rows that expect a closed
    // dialog pass for the wrong reason.
    ASSERT_TRUE(d->IsOpen());
    if (r.prepare)
        r.prepare(*this, frame->Dialogs());
    d->m_Status = r.status;
    d->RunCommand();

    const auto& boxes = gui_recorded_messages();
    if (r.text.empty()) {
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    } else {
        // Stops the test on a wrong number, since the lines below read the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, r.text);
        EXPECT_EQ(boxes[0].caption, r.caption);
        EXPECT_EQ(boxes[0].icon, r.icon);
        EXPECT_EQ(boxes[0].buttons, GuiButtons::ok);
    }
    EXPECT_EQ(d->IsOpen(), r.stays_open);
    EXPECT_EQ(frame->MenuLocked(), r.stays_open);
    EXPECT_EQ(c.picking(*view), r.stays_open);
    // States 2 and 3 both mean an open dialog, so one comparison serves creation and the other
    // commands alike.
    EXPECT_EQ(frame->EditState[c.kind] >= 2, r.stays_open);
}

INSTANTIATE_TEST_SUITE_P(Statuses, Reported, ::testing::ValuesIn(Reports()),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so id 169 with status -3
                             // becomes 169_minus3. The pair of id and status has to stay unique in
                             // the table, or two tests would share a name.
                             int s = info.param.status;
                             return std::to_string(info.param.id) + (s < 0 ? "_minus" : "_") +
                                    std::to_string(s < 0 ? -s : s);
                         });

using Creation = EditFrame;

TEST_F(Creation, PointLimitIsTheNineThousandNineHundredNinetyNinth)
{
    // Fills the model to one below the limit, with all points on the row y = 0.
    for (int k = 0; k < 9998; ++k)
        ASSERT_NE(point(k, 0), 0);
    PointSet* d = frame->Dialogs().point_set;
    frame->OnCommand(132);
    // A place off that row, so the point cannot be taken for a duplicate.
    d->m_X = -1;
    d->m_Y = 5;
    d->m_Status = 1;
    d->RunCommand();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(frame->ModelCounts[kKindPoints], 9999);
    // top is the place of the next entry, so the latest one is just below it.
    EXPECT_EQ(frame->m_History.codes[frame->m_History.top - 1], kOpPoint);

    // A new place again, so it is the limit and not the duplicate check that refuses. The status
    // is not set a second time: the test relies on the first report leaving it at 1.
    d->m_X = -2;
    d->RunCommand();
    EXPECT_EQ(shown(), std::vector<std::string>{"ポイント数が限界です。[最大数9999]"});
    EXPECT_EQ(gui_recorded_messages()[0].icon, GuiIcon::stop);
    EXPECT_EQ(frame->ModelCounts[kKindPoints], 9999);
    EXPECT_EQ(view->m_Points.size(), 9999);
    // Reaching the limit refuses the point but does not end the command.
    EXPECT_TRUE(d->IsOpen());
    EXPECT_TRUE(frame->MenuLocked());
}

TEST_F(Creation, PointAtAnExistingPlaceIsSkipped)
{
    point(2, 3);
    PointSet* d = frame->Dialogs().point_set;
    frame->OnCommand(132);
    // Off by 5e-8, inside the resolution of 1e-7 that the message names, so it counts as the same
    // place.
    d->m_X = 2 + 5e-8;
    d->m_Y = 3;
    d->m_Status = 1;
    d->RunCommand();
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "この座標値のポイントは既に作成されているためスキップします。\n\n"
                           "[有効桁数は(1e-7)までです]"});
    EXPECT_EQ(gui_recorded_messages()[0].caption, "確認");
    EXPECT_EQ(frame->ModelCounts[kKindPoints], 1);
    // The skipped point leaves no entry. The fixture's own point makes none either, so the history
    // is still empty.
    EXPECT_EQ(frame->m_History.top, 0);
}

TEST_F(Creation, LineToItselfAndReverseDuplicateAreRefused)
{
    point(0, 0);
    point(1, 0);
    point(1, 1);
    line(1, 2);
    LineSet* d = frame->Dialogs().line_set;
    frame->OnCommand(133);
    // Reports one attempt to create a line from a to b. Earlier messages are dropped first, so
    // shown() holds the outcome of this attempt alone.
    auto create = [&](int a, int b) {
        forget_messages();
        d->m_StartPoint = a;
        d->m_EndPoint = b;
        d->m_Status = 1;
        d->RunCommand();
    };
    // A line needs two different points; this is an error, while the duplicate below only asks for
    // confirmation.
    create(2, 2);
    EXPECT_EQ(shown(), std::vector<std::string>{"同一点ではライン作成できません。"});
    EXPECT_EQ(gui_recorded_messages()[0].caption, "エラー");
    create(2, 1);
    EXPECT_EQ(shown(),
              std::vector<std::string>{"この組合せのラインは既に存在しているためスキップします。"});
    EXPECT_EQ(gui_recorded_messages()[0].caption, "確認");
    EXPECT_EQ(frame->ModelCounts[kKindLines], 1);

    create(2, 3);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(frame->ModelCounts[kKindLines], 2);
    EXPECT_EQ(frame->m_History.codes[frame->m_History.top - 1], kOpLine);
    // Re-armed for the next line: both numbers cleared, picking on.
    EXPECT_EQ(d->m_StartPoint, 0);
    EXPECT_EQ(d->m_EndPoint, 0);
    EXPECT_EQ(view->m_LineCreate, 1);
    EXPECT_TRUE(d->IsOpen());
}

TEST_F(Creation, LineLimitComesBeforeTheDuplicateSearch)
{
    point(0, 0);
    point(1, 0);
    // Only the count is raised, while the line store stays empty.
    frame->ModelCounts[kKindLines] = 9999;
    // Put in step with the count: 1 is the state of a kind that has records.
    frame->EditState[kKindLines] = 1;
    LineSet* d = frame->Dialogs().line_set;
    frame->OnCommand(133);
    d->m_StartPoint = 1;
    d->m_EndPoint = 2;
    d->m_Status = 1;
    d->RunCommand();
    EXPECT_EQ(shown(), std::vector<std::string>{"ライン数が限界です。[最大数9999]"});
    EXPECT_EQ(view->m_Lines.size(), 0);
}

TEST_F(Creation, ClosingPointCreationWithoutPointsKeepsLineCreationGreyed)
{
    PointSet* d = frame->Dialogs().point_set;
    frame->OnCommand(132);
    // Creation adds 2 to the state, and without points it starts from 0, so it becomes 2 here and
    // not 3.
    EXPECT_EQ(frame->EditState[kKindPoints], 2);
    d->OnCancel();
    // Falls back to 0, because the command ended with no point made.
    EXPECT_EQ(frame->EditState[kKindPoints], 0);
    // Line creation needs points to join, while point creation must stay available or the user
    // could never begin.
    EXPECT_FALSE(frame->Command(133)->isEnabled());
    EXPECT_TRUE(frame->Command(132)->isEnabled());

    // Two points made: closing leaves 1 and line creation available.
    frame->OnCommand(132);
    // The two places differ in x, so neither is skipped as a duplicate.
    for (double x : {0.0, 1.0}) {
        d->m_X = x;
        d->m_Status = 1;
        d->RunCommand();
    }
    d->OnCancel();
    // Now 1, as there are records, and that is what makes line creation available.
    EXPECT_EQ(frame->EditState[kKindPoints], 1);
    EXPECT_EQ(frame->ModelCounts[kKindPoints], 2);
    EXPECT_TRUE(frame->Command(133)->isEnabled());
}

TEST_F(Creation, SurfaceCountsRecordsAndMarksChanged)
{
    // The four lines without a surface, so the one made below is the first.
    square(false);
    frame->OnCommand(134);
    SurfaceSet* d = frame->Dialogs().surface_set;
    // The dialog's OK appends the surface, then reports 1.
    ASSERT_NE(view->SurfaceDataSet({"1", "2", "3", "4"}, 4, 1), 0);
    // The surface is already in the store; the report makes the frame count it, record it for undo
    // and mark the model as changed.
    d->m_Status = 1;
    d->RunCommand();
    EXPECT_EQ(frame->ModelCounts[kKindSurfaces], 1);
    EXPECT_EQ(frame->m_Modified, 1);
    EXPECT_EQ(frame->m_History.codes[frame->m_History.top - 1], kOpSurface);
    d->OnCancel();
    EXPECT_EQ(frame->EditState[kKindSurfaces], 1);
}

using Reports2 = EditFrame;

TEST_F(Reports2, LineCopyNamesCopiesAskedAndSkipped)
{
    square(false);
    LineCopy* d = frame->Dialogs().line_copy;
    frame->OnCommand(170);
    // Three lines copied twice, two of the six copies already there.
    d->m_Expected = 6;
    // Holds the copies made, not the ones skipped: 6 - 4 gives the 2 in the message.
    d->m_Result = 4;
    d->m_Status = -3;
    d->RunCommand();
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "6件中2件が重複ラインだったためコピーされませんでした"});
    EXPECT_EQ(gui_recorded_messages()[0].caption, "確認");
    EXPECT_TRUE(d->IsOpen());
    EXPECT_EQ(view->m_LineCopyMode, 1);
}

TEST_F(Reports2, PointDeleteKeepsPointsOnLines)
{
    // Points 1 to 7 at x = 0 to 6.
    for (int k = 0; k < 7; ++k)
        point(k, 0);
    line(6, 7);
    line(1, 7);    // points 1 and 6 are used
    PointDel* d = frame->Dialogs().point_del;
    frame->OnCommand(138);
    // Five are asked for. Points 1 and 6 are on lines and stay, 2, 3 and 4 go, so 7 - 3 = 4
    // remain, and that number is returned.
    int left = view->DeletePointEdit({"1", "2", "3", "4", "6"}, 5);
    ASSERT_EQ(left, 4);
    d->m_ListCount = 5;
    // A delete dialog reports how many records are left, not how many were removed.
    d->m_Status = left;
    d->RunCommand();
    // Seven points before and four after make three removed, so 5 - 3 = 2 were kept.
    EXPECT_EQ(shown(), std::vector<std::string>{
                           "5件中2件がライン上のポイントだったため削除されませんでした"});
    EXPECT_EQ(gui_recorded_messages()[0].caption, "確認");
    EXPECT_EQ(frame->ModelCounts[kKindPoints], 4);
    EXPECT_EQ(frame->EditState[kKindPoints], 1);
    // Points being kept does not hold the command open; a finished delete ends it, message or not.
    EXPECT_FALSE(frame->MenuLocked());
}

TEST_F(Reports2, LineDeleteOfEveryLineEmptiesTheKind)
{
    point(0, 0);
    point(1, 0);
    line(1, 2);
    LineDel* d = frame->Dialogs().line_del;
    frame->OnCommand(139);
    d->m_ListCount = 1;
    d->m_Status = view->DeleteLineEdit({"1"}, 1);
    // 0 is a proper result here, no line left, which is why a cancelled delete has to report -1.
    ASSERT_EQ(d->m_Status, 0);
    d->RunCommand();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(frame->ModelCounts[kKindLines], 0);
    EXPECT_EQ(frame->EditState[kKindLines], 0);
    // Surfaces are built from lines, so their creation is greyed once the last line is gone.
    EXPECT_FALSE(frame->Command(134)->isEnabled());
}

TEST_F(Reports2, DeletingEverySurfaceClearsTheChangedMark)
{
    square(true);
    // A second surface next to the one from square(true), so the first delete leaves one behind.
    surface({1, 2, 3});
    frame->m_Modified = 1;
    SurfaceDel* d = frame->Dialogs().surface_del;
    frame->OnCommand(140);
    d->m_ListCount = 1;
    d->m_Status = view->DeleteSurfaceEdit({"1"}, 1);
    ASSERT_EQ(d->m_Status, 1);
    d->RunCommand();
    EXPECT_EQ(frame->ModelCounts[kKindSurfaces], 1);
    // The mark stays as long as one surface remains.
    EXPECT_EQ(frame->m_Modified, 1);

    // The first delete ended the command, so it has to be opened again.
    frame->OnCommand(140);
    d->m_ListCount = 1;
    // The remaining surface is still addressed as 2; deleting the first did not renumber it.
    d->m_Status = view->DeleteSurfaceEdit({"2"}, 1);
    ASSERT_EQ(d->m_Status, 0);
    d->RunCommand();
    EXPECT_EQ(frame->ModelCounts[kKindSurfaces], 0);
    EXPECT_EQ(frame->EditState[kKindSurfaces], 0);
    // With no surface left the frame drops the mark, although the model has just been edited.
    EXPECT_EQ(frame->m_Modified, 0);
    // Delete, copy, repair, link repair and divide all need an existing surface.
    for (int id : {140, 171, 168, 164, 135})
        EXPECT_FALSE(frame->Command(id)->isEnabled()) << id;
}

TEST_F(Reports2, SurfaceCopyAndRepairMarkChangedOnlyWithSurfaces)
{
    square(false);
    frame->OnCommand(137);
    LineRepair* d = frame->Dialogs().line_repair;
    // Reports a repair that was carried out, in a model that has lines but no surface yet.
    d->m_Status = 1;
    d->RunCommand();
    EXPECT_EQ(frame->m_Modified, 0);
    surface({1, 2, 3, 4});
    // The same report again, with the dialog still open; the added surface is all that differs, so
    // it alone accounts for the mark.
    d->RunCommand();
    EXPECT_EQ(frame->m_Modified, 1);
}

}  // namespace
