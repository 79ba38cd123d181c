// The nineteen editing commands. Each runs twice per use: from the menu it
// locks the other commands, switches the view's picking on and opens its
// dialog; from the dialog's OK or Cancel it reports the status the dialog
// stored, then re-arms the dialog for the next operation or ends.
#include <array>
#include <functional>
#include <utility>

#include "edit_history.hpp"
#include "main_frame.hpp"
#include "printed_text.hpp"
#include "quarlo_view.hpp"
#include "view_messages.hpp"

namespace {

// Point and line creation refuse at this count, so record 9999 is still accepted and the next one
// is not.
constexpr int kRecordLimit = 9999;
constexpr int kFirstBox = 1005;

constexpr const char* kPointLimit = "ポイント数が限界です。[最大数9999]";
constexpr const char* kLineLimit = "ライン数が限界です。[最大数9999]";
constexpr const char* kPointExists = "この座標値のポイントは既に作成されているためスキップします。";
constexpr const char* kLineExists = "この組合せのラインは既に存在しているためスキップします。";
constexpr const char* kArcExists = "この組合せのアークは既に存在しているためスキップします。";
constexpr const char* kNoPointPicked = "ポイントを選択して下さい";
constexpr const char* kSamePoint = "同一点ではライン作成できません。";
constexpr const char* kArcRadius = "半径が設定できません。[半径は(1e-7)以上の値を想定して下さい]";
constexpr const char* kArcNearDigits = "始点・終点座標が近すぎます。[有効桁数は(1e-7)までです]";
constexpr const char* kArcNearAngle = "始点・終点座標が近すぎます。[夾角が(1e-3)以上必要です]";
constexpr const char* kArcRadiusSmall = "始点・終点間距離に対して半径が小さ過ぎます。";
constexpr const char* kSurfaceExists = "この組合せのサーフェイスは既に存在しているためスキップします。";
constexpr const char* kSurfaceBroken = "修正後のサーフェイス接続に問題が存在するため修正できません";
constexpr const char* kNoLineSelected = "ラインが選択されていません";
constexpr const char* kNoSurfaceSelected = "サーフェイスが選択されていません";

using PickSwitch = std::function<void(int on)>;

// A list dialog's pick-state operation in mode 0 (value 0 also empties).
PickSwitch ListPick(CQuarloGUIView* v, int (ViewModel::*op)(int, int))
{
    // The view pointer and the operation are captured by value. Switching on calls op(1, 0),
    // switching off op(0, 0), which is also how the selection gets emptied.
    return [v, op](int on) { (v->*op)(on, 0); };
}

// One command's side of the dialog protocol.
class Protocol {
public:
    // Built afresh on each run; what must survive between the menu run and the dialog run is kept
    // in the frame's EditState and the dialog's m_Status. Both the dialog and the view are
    // dereferenced here, so neither may be null.
    Protocol(CMainFrame& frame, int kind, EditDialog* dialog, PickSwitch pick)
        : f(frame), v(*frame.View()), d(*dialog), kind_(kind), pick_(std::move(pick))
    {
    }

    // The kind's state makes this call the opening one: below 2 for the
    // creation, copy, repair and break commands, not 2 for the others.
    bool Opening(bool below_two) const
    {
        // End leaves the state at 0 or 1. Creation adds 2, giving 2 or 3, so it needs the
        // below-two test; the other commands set exactly 2. With the not-2 test a state of 3 would
        // count as an opening again.
        int s = f.EditState[kind_];
        return below_two ? s < 2 : s != 2;
    }

    void Open(bool creation)
    {
        f.MenuLockSet();
        f.EditState[kind_] = creation ? f.EditState[kind_] + 2 : 2;
        pick_(1);
        // Has to agree with the pick-mode button, whose caption the dialog's Open puts back to
        // off; the button toggles by this flag, not by its caption.
        v.m_PickMode = 0;
        d.Open();
        v.ReDraw(1);
    }

    // redraw < 0: none. The dialog's own handler closes it as well.
    void End(int state, bool clear_pick_mode, int redraw)
    {
        f.MenuLockReset();
        pick_(0);
        // The resting state goes in before UpdateCommandUI at the end, so that call no longer
        // finds the running value 2 or 3.
        f.EditState[kind_] = state;
        if (clear_pick_mode)
            v.m_PickMode = 0;
        if (redraw >= 0)
            v.ReDraw(redraw);
        d.Close();
        f.UpdateCommandUI();
    }

    void Rearm(int redraw, bool focus = true)
    {
        // For the list commands, off empties the selection of the finished operation and on starts
        // picking for the next. EditState is left as it is, so the next OK is again taken as a
        // status and not as an opening.
        pick_(0);
        pick_(1);
        if (redraw >= 0)
            v.ReDraw(redraw);
        if (focus)
            d.FocusBox(kFirstBox);
    }

    void Error(const std::string& text, const char* caption = kCaptionError)
    {
        v.ShowMessage(text, caption, MessageIcon::stop);
    }
    void Warn(const std::string& text, const char* caption)
    {
        v.ShowMessage(text, caption, MessageIcon::exclamation);
    }

    void DialogFocus()
    {
        d.activateWindow();
        d.setFocus();
    }

    int Status() const { return d.m_Status; }
    int Count(int k) const { return f.ModelCounts[k]; }
    // The resting EditState of a creation command: 1 with records of the kind, 0 with none.
    int StateFromCount(int k) const { return f.ModelCounts[k] != 0 ? 1 : 0; }
    void ModifiedWhenSurfaces()
    {
        // Leaves the flag alone while there are no surfaces; it is raised but never lowered here.
        if (f.ModelCounts[kKindSurfaces] > 0)
            f.m_Modified = 1;
    }

    CMainFrame& f;
    CQuarloGUIView& v;
    EditDialog& d;

private:
    int kind_;
    PickSwitch pick_;
};

// The arc dialogs' refusals by status -2 to -7; nullptr re-arms silently.
const char* ArcStatusText(int method, int status)
{
    static const std::array<std::array<const char*, 6>, 3> table{{
        {kArcRadius, kArcNearAngle, kArcExists, kPointLimit, kLineLimit, kArcNearDigits},
        {kArcRadius, kArcNearDigits, kArcExists, kPointLimit, kLineLimit, nullptr},
        {kArcNearDigits, kArcRadiusSmall, kArcNearAngle, kArcExists, kPointLimit, kLineLimit},
    }};
    if (method < 1 || method > 3 || status > -2 || status < -7)
        return nullptr;
    // Status -2 maps to column 0 and -7 to column 5; method 2 with -3 reads table[1][1],
    // kArcNearDigits. Success (1) falls outside the range and gives nullptr, so the caller re-arms
    // without a message.
    return table[method - 1][-status - 2];
}

std::string WithDigitsNote(const char* text, const char* note)
{
    // The note is the format string and the text fills its %s, so the note must hold exactly that
    // one placeholder.
    return PrintedText(note, text);
}

void ArcCreate(CMainFrame& f, EditDialog* dialog, int method)
{
    CQuarloGUIView* v = f.View();
    Protocol p(f, kKindLines, dialog, [v, method](int on) {
        if (on)
            v->ArcCreateSet(1, method);
        else
            v->ArcCreateSet(0, 0);
    });
    if (p.Opening(true)) {
        p.Open(true);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        // Creating an arc can add points as well as lines, so the points' state is refreshed too,
        // before End updates the command UI.
        f.EditState[kKindPoints] = p.StateFromCount(kKindPoints);
        p.End(p.StateFromCount(kKindLines), false, 1);
        return;
    }
    // The dialog stays up with its picks and state untouched, ready for another OK.
    if (status == -1)
        return;
    if (const char* text = ArcStatusText(method, status)) {
        // Compares pointers, not characters: it works because the table stores this same constant.
        // A copy of the text would miss the branch.
        if (text == kArcExists)
            p.Warn(WithDigitsNote(text, "%s\n\n[有効桁数は(1e-7)までです(角度は1e-3)]"),
                   kCaptionConfirm);
        else
            p.Error(text, kCaptionConfirm);
    }
    // Success comes here as well; the counts and the history are not touched in this function.
    p.Rearm(1);
}

// Copy commands: the copy operation has counted and recorded the copies.
struct CopyTexts {
    const char* none;
    // A format with two %d: the copies expected, then those left out.
    const char* skipped;
};

template <class Dialog>
void CopyCommand(CMainFrame& f, Dialog* dialog, int kind, int (ViewModel::*op)(int, int),
                 CopyTexts texts)
{
    Protocol p(f, kind, dialog, ListPick(f.View(), op));
    if (p.Opening(true)) {
        // Unlike creation, the state becomes 2 whatever it was, and a cancel puts back 1 without
        // looking at the count.
        p.Open(false);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        p.End(1, true, 1);
        return;
    }
    if (status == -1)
        return;
    if (status == -2) {
        p.Warn(texts.none, kCaptionError);
    } else if (status == -3) {
        // With 10 copies expected and 7 made, the message says 3 of 10 were duplicates.
        p.Warn(PrintedText(texts.skipped, dialog->m_Expected,
                           dialog->m_Expected - dialog->m_Result),
               kCaptionConfirm);
        // Some copies may still have been made, so the model is marked as changed here as on full
        // success.
        if (kind == kKindSurfaces)
            p.ModifiedWhenSurfaces();
    } else if (status == 1 && kind == kKindSurfaces) {
        p.ModifiedWhenSurfaces();
    }
    p.Rearm(1);
}

// Repair commands: -1 to -3 by the table of each dialog.
struct RepairText {
    const char* text;
    const char* caption;
    bool error_icon;
};

void RepairCommand(CMainFrame& f, EditDialog* dialog, int kind, int (ViewModel::*op)(int, int),
                   const std::array<RepairText, 3>& texts)
{
    Protocol p(f, kind, dialog, ListPick(f.View(), op));
    if (p.Opening(true)) {
        p.Open(false);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        p.End(1, true, 1);
        return;
    }
    if (status == -4)
        return;
    if (status == 1) {
        p.ModifiedWhenSurfaces();
    } else if (status <= -1 && status >= -3) {
        // Status -1 picks texts[0] and -3 picks texts[2]; the range test before it keeps the index
        // inside the array.
        const RepairText& t = texts[static_cast<std::size_t>(-status - 1)];
        if (t.error_icon)
            p.Error(t.text, t.caption);
        else
            p.Warn(t.text, t.caption);
    }
    p.Rearm(1);
}

// Delete commands: a status of 0 or more is the records of the kind left.
template <class Dialog>
void DeleteCommand(CMainFrame& f, Dialog* dialog, int kind, int (ViewModel::*op)(int, int),
                   const char* none, const char* kept)
{
    Protocol p(f, kind, dialog, ListPick(f.View(), op));
    if (p.Opening(false)) {
        p.Open(false);
        return;
    }
    int status = p.Status();
    // -3: the deletion could not run and the dialog closes itself; ending
    // as for a cancel keeps the menus from staying locked.
    if (status < -1 && status != -3) {
        // Status -2, for instance, keeps the command running: no End and no re-arm, so the menus
        // stay locked and the picks remain.
        p.Warn(none, kCaptionConfirm);
        p.DialogFocus();
        return;
    }
    // Here 0 is a result, not a cancel: the last record is gone. -1 and -3 end the command with
    // the counts unchanged.
    bool deleted = status >= 0;
    if (kind == kKindSurfaces) {
        // End runs without a redraw because the count is still the old one; the redraw and a
        // second UpdateCommandUI follow once count and state are set.
        p.End(1, true, -1);
        if (deleted) {
            f.ModelCounts[kind] = status;
            if (status == 0)
                f.EditState[kind] = 0;
            // Deleting the last surface clears the flag rather than raising it.
            f.m_Modified = status > 0 ? 1 : 0;
        }
        p.v.ReDraw(7);
        f.UpdateCommandUI();
        return;
    }
    p.End(1, true, kind == kKindPoints ? 1 : 6);
    if (!deleted)
        return;
    // End has set the state to 1; with no records left it has to go back to 0.
    if (status == 0)
        f.EditState[kind] = 0;
    int listed = dialog->m_ListCount;
    int old = f.ModelCounts[kind];
    // The gap between asked and done: 20 before, 5 listed and 17 left means 5 + 17 - 20 = 2 were
    // kept. The old count must be read before it is overwritten below.
    if (old - listed != status)
        p.Warn(PrintedText(kept, listed, listed + status - old), kCaptionConfirm);
    f.ModelCounts[kind] = status;
    f.UpdateCommandUI();
}

// Arc and surface division: -2 (count refused) has told the user already.
struct DivideRules {
    int end_redraw;
    const char* none;
    int rearm_redraw;    // -1: none
};

void DivideCommand(CMainFrame& f, EditDialog* dialog, int kind, int (ViewModel::*op)(int, int),
                   DivideRules rules)
{
    Protocol p(f, kind, dialog, ListPick(f.View(), op));
    if (p.Opening(false)) {
        p.Open(false);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        p.End(1, true, rules.end_redraw);
        return;
    }
    if (status == -2)
        return;
    if (status == 1)
        p.ModifiedWhenSurfaces();
    else if (status == -1)
        p.Warn(rules.none, kCaptionConfirm);
    else if (status == -3 && kind == kKindLines)
        p.Warn(kSurfaceBroken, kCaptionError);
    p.Rearm(rules.rearm_redraw);
}

}  // namespace

void CMainFrame::SetEditHandlers()
{
    // One handler per command id serves both runs; which run it is gets decided inside from
    // EditState. The handlers capture this, so the frame has to outlive the table.
    m_Handlers[132] = [this] { OnPointCreate(); };
    m_Handlers[133] = [this] { OnLineCreate(); };
    m_Handlers[161] = [this] { OnArcCreate1(); };
    m_Handlers[162] = [this] { OnArcCreate2(); };
    m_Handlers[163] = [this] { OnArcCreate3(); };
    m_Handlers[134] = [this] { OnSurfaceCreate(); };
    m_Handlers[169] = [this] { OnPointCopy(); };
    m_Handlers[170] = [this] { OnLineCopy(); };
    m_Handlers[171] = [this] { OnSurfaceCopy(); };
    m_Handlers[136] = [this] { OnPointRepair(); };
    m_Handlers[137] = [this] { OnLineRepair(); };
    m_Handlers[167] = [this] { OnLineBreak(); };
    m_Handlers[168] = [this] { OnSurfaceRepair(); };
    m_Handlers[164] = [this] { OnSurfaceLinkRepair(); };
    m_Handlers[138] = [this] { OnPointDelete(); };
    m_Handlers[139] = [this] { OnLineDelete(); };
    m_Handlers[140] = [this] { OnSurfaceDelete(); };
    m_Handlers[156] = [this] { OnArcDivide(); };
    m_Handlers[135] = [this] { OnSurfaceDivide(); };
    // Ctrl+S: the view writes the model back to the linked file.
    m_Handlers[131] = [this] { m_View->ExcelFileWriteExit(); };
    SetEnterFeeder();
}

void CMainFrame::OnPointCreate()
{
    PointSet* dialog = m_Dialogs.point_set;
    CQuarloGUIView* v = m_View;
    // Picking here is a plain mode flag, with no selection to empty, so this command redraws and
    // refocuses after an operation instead of re-arming.
    Protocol p(*this, kKindPoints, dialog, [v](int on) { v->m_PointCreateMode = on; });
    if (p.Opening(true)) {
        p.Open(true);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        p.End(p.StateFromCount(kKindPoints), false, 1);
        return;
    }
    if (status == -1)
        return;
    if (status == 1) {
        // The limit comes first, so a full model reports that even for a duplicate. The count and
        // history move only when PointDataSet returns nonzero, which keeps them in step with the
        // stored points.
        if (ModelCounts[kKindPoints] >= kRecordLimit) {
            p.Error(kPointLimit);
        } else if (v->DuplicationPointCheck(dialog->m_X, dialog->m_Y, dialog->m_Z) != 0) {
            p.Warn(WithDigitsNote(kPointExists, "%s\n\n[有効桁数は(1e-7)までです]"),
                   kCaptionConfirm);
        } else if (v->PointDataSet(dialog->m_X, dialog->m_Y, dialog->m_Z, -1) != 0) {
            ++ModelCounts[kKindPoints];
            HistoryPush(kOpPoint);
        }
    }
    v->ReDraw(1);
    dialog->FocusBox(kFirstBox);
}

void CMainFrame::OnLineCreate()
{
    LineSet* dialog = m_Dialogs.line_set;
    CQuarloGUIView* v = m_View;
    Protocol p(*this, kKindLines, dialog, [v](int on) { v->LineCreateSet(on); });
    if (p.Opening(true)) {
        p.Open(true);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        p.End(p.StateFromCount(kKindLines), false, 2);
        return;
    }
    if (status != 1)
        return;
    int start = dialog->m_StartPoint, end = dialog->m_EndPoint;
    // 0 means no point chosen. It is tested before equality, because two empty boxes hold 0 and 0
    // and would otherwise be reported as the same point.
    if (start == 0 || end == 0) {
        p.Error(kNoPointPicked);
    } else if (start == end) {
        p.Error(kSamePoint);
    } else if (ModelCounts[kKindLines] >= kRecordLimit) {
        p.Error(kLineLimit);
    } else if (v->DuplicationLineCheck(start, end) != 0) {
        p.Warn(kLineExists, kCaptionConfirm);
    } else if (v->LineDataSet(start, end) != 0) {
        ++ModelCounts[kKindLines];
        HistoryPush(kOpLine);
    }
    // Runs after refusals too: the view's picking is restarted and the dialog's numbers and both
    // boxes are cleared together, so no half of an old pair enters the next line.
    v->LineCreateSet(0);
    v->LineCreateSet(1);
    dialog->m_StartPoint = dialog->m_EndPoint = 0;
    dialog->SetControlText(1005, "0");
    dialog->SetControlText(1006, "0");
    v->ReDraw(2);
}

void CMainFrame::OnArcCreate1() { ArcCreate(*this, m_Dialogs.arc_set1, 1); }
void CMainFrame::OnArcCreate2() { ArcCreate(*this, m_Dialogs.arc_set2, 2); }
void CMainFrame::OnArcCreate3() { ArcCreate(*this, m_Dialogs.arc_set3, 3); }

void CMainFrame::OnSurfaceCreate()
{
    CQuarloGUIView* v = m_View;
    Protocol p(*this, kKindSurfaces, m_Dialogs.surface_set,
               [v](int on) { v->SurfaceCreateSet(on); });
    if (p.Opening(true)) {
        p.Open(true);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        p.End(p.StateFromCount(kKindSurfaces), false, 3);
        return;
    }
    // Indexed by -status - 1. The nullptr at index 3 belongs to -4, which has its own branch with
    // a warning before the array is read.
    static const std::array<const char*, 7> refusals{
        "サーフェイスラインが選択されていません",
        "サーフェイスラインは２つ以上選択する必要があります",
        "サーフェイス内構成ライン数は250までです",
        nullptr,
        "サーフェイスの接続が閉じていない・連続でない・通過点が重複しているのいずれかのエラーです",
        "サーフェイスの接続が交差もしくは重なっている箇所が存在します",
        "サーフェイスの接続順エラーです、２つめ以降は少なくとも一辺を共有する必要があります",
    };
    if (status == 1) {
        // Only bookkeeping is left on success: the count, the history and the modified flag.
        ++ModelCounts[kKindSurfaces];
        HistoryPush(kOpSurface);
        m_Modified = 1;
    } else if (status == -4) {
        p.Warn(kSurfaceExists, kCaptionConfirm);
    } else if (status <= -1 && status >= -7) {
        p.Error(refusals[static_cast<std::size_t>(-status - 1)]);
    }
    v->SurfaceCreateSet(0);
    v->SurfaceCreateSet(1);
    v->ReDraw(3);
    p.DialogFocus();
}

void CMainFrame::OnPointCopy()
{
    CopyCommand(*this, m_Dialogs.point_copy, kKindPoints, &ViewModel::CopyPointSet,
                {"ポイントが選択されていないためコピーできません",
                 "%d件中%d件が重複ポイントだったためコピーされませんでした"});
}

void CMainFrame::OnLineCopy()
{
    CopyCommand(*this, m_Dialogs.line_copy, kKindLines, &ViewModel::CopyLineSet,
                {"ラインが選択されていないためコピーできません",
                 "%d件中%d件が重複ラインだったためコピーされませんでした"});
}

void CMainFrame::OnSurfaceCopy()
{
    CopyCommand(*this, m_Dialogs.surface_copy, kKindSurfaces, &ViewModel::CopySurfaceSet,
                {"サーフェイスが選択されていないためコピーできません",
                 "%d件中%d件が重複サーフェイスだったためコピーされませんでした"});
}

void CMainFrame::OnPointRepair()
{
    RepairCommand(*this, m_Dialogs.point_repair, kKindPoints, &ViewModel::RepairPointSet,
                  {{{"ポイントが選択されていないため修正できません", kCaptionWarning, false},
                    {"座標値設定の場合の選択数は１つです", kCaptionError, true},
                    {kSurfaceBroken, kCaptionError, true}}});
}

void CMainFrame::OnLineRepair()
{
    RepairCommand(*this, m_Dialogs.line_repair, kKindLines, &ViewModel::RepairLineSet,
                  {{{"ラインが選択されていないため修正できません", kCaptionError, false},
                    {kSurfaceBroken, kCaptionError, false},
                    {"重複するラインは修正されませんでした", kCaptionError, false}}});
}

void CMainFrame::OnSurfaceRepair()
{
    RepairCommand(*this, m_Dialogs.surface_repair, kKindSurfaces, &ViewModel::RepairSurfaceSet,
                  {{{"サーフェイスが選択されていないため修正できません", kCaptionError, false},
                    {kSurfaceBroken, kCaptionError, false},
                    {"重複するサーフェイスは修正されませんでした", kCaptionError, false}}});
}

void CMainFrame::OnLineBreak()
{
    Protocol p(*this, kKindLines, m_Dialogs.line_break, ListPick(m_View, &ViewModel::BreakLineSet));
    if (p.Opening(true)) {
        p.Open(false);
        return;
    }
    int status = p.Status();
    if (status == 0) {
        p.End(1, false, 4);
        return;
    }
    static const std::array<const char*, 3> refusals{
        "２ラインが選択されていないため分割できません",
        "交点が存在しないか,既に存在するため修正できません",
        "ポイント数かライン数が限界です",
    };
    if (status == 1)
        p.ModifiedWhenSurfaces();
    else if (status <= -1 && status >= -3)
        p.Warn(refusals[static_cast<std::size_t>(-status - 1)], kCaptionError);
    // No box takes the focus here, unlike in RepairCommand.
    p.Rearm(4, false);
}

void CMainFrame::OnSurfaceLinkRepair()
{
    Protocol p(*this, kKindSurfaces, m_Dialogs.surface_link_repair,
               ListPick(m_View, &ViewModel::RepairSurfaceLinkSet));
    if (p.Opening(false)) {
        p.Open(false);
        return;
    }
    int status = p.Status();
    // -2 returns silently and the other negative values warn; both keep the dialog open.
    if (status == -2)
        return;
    if (status < 0) {
        p.Warn("全てのサーフェイスを設定して下さい", kCaptionConfirm);
        return;
    }
    if (status == 1)
        p.ModifiedWhenSurfaces();
    // A one-shot command: 0 and success alike end it, without re-arming for another round.
    p.End(1, false, 5);
}

void CMainFrame::OnPointDelete()
{
    DeleteCommand(*this, m_Dialogs.point_del, kKindPoints, &ViewModel::DeletePointSet,
                  "ポイントが選択されていません",
                  "%d件中%d件がライン上のポイントだったため削除されませんでした");
}

void CMainFrame::OnLineDelete()
{
    DeleteCommand(*this, m_Dialogs.line_del, kKindLines, &ViewModel::DeleteLineSet,
                  kNoLineSelected,
                  "%d件中%d件がサーフェイス上のラインだったため削除されませんでした");
}

void CMainFrame::OnSurfaceDelete()
{
    // nullptr can stand for the kept text since the surface branch of DeleteCommand returns before
    // using it.
    DeleteCommand(*this, m_Dialogs.surface_del, kKindSurfaces, &ViewModel::DeleteSurfaceSet,
                  kNoSurfaceSelected, nullptr);
}

void CMainFrame::OnArcDivide()
{
    DivideCommand(*this, m_Dialogs.arc_divide, kKindLines, &ViewModel::DividedArcSet,
                  {8, kNoLineSelected, 8});
}

void CMainFrame::OnSurfaceDivide()
{
    // The -1 makes Rearm skip the redraw; of the paths in DivideCommand only the cancel redraws,
    // with 5.
    DivideCommand(*this, m_Dialogs.surface_divide, kKindSurfaces, &ViewModel::DividedSurfaceSet,
                  {5, kNoSurfaceSelected, -1});
}
