// What the view's picks put into the open editing dialog: record numbers
// into its list box, a point's number or coordinates into its boxes, and
// Enter in the view as the dialog's OK.
#include <QWidget>

#include "main_frame.hpp"
#include "printed_text.hpp"
#include "quarlo_view.hpp"
#include "view_messages.hpp"

namespace {

// Passed as the next box after the last coordinate pair, so that focus lands on OK.
constexpr int kOkButton = 1;
constexpr const char* kNoCoordinateBox = "座標値入力ボックスを選択して下さい";

// The coordinate text of a picked point, as long as the value needs: the
// box's usual 19 characters fit every |x| below 1e11.
std::string CoordinateText(double value)
{
    // The space flag leaves a blank where a minus sign would stand, so 1.5 gives a blank and
    // 1.5000000, as long as -1.5000000.
    return PrintedText("% .7lf", value);
}

// The focus may sit on a child widget inside the registered box, so descendants count as the box
// itself. A missing focus or box gives false.
bool HasFocus(const EditDialog& d, QWidget* focus, int id)
{
    QWidget* box = d.GetDlgItem(id);
    return focus && box && (focus == box || box->isAncestorOf(focus));
}

// A list or order dialog that runs its OK for Enter in the view.
void RunOk(EditDialog* d, bool take_focus)
{
    // Enter for a closed dialog does nothing, so its OK never runs on boxes the user cannot see.
    if (!d->IsOpen())
        return;
    // Activation and focus come before the OK handler, so whatever the handler shows starts from
    // the dialog rather than the view.
    if (take_focus) {
        d->activateWindow();
        d->setFocus();
    }
    d->OnBnClickedOk();
}

}  // namespace

// These forwarders hand the record number and the list position on unchanged. The dialogs must
// exist before the first pick, because no pointer is tested here.
void CMainFrame::PointCopyListAdd(int n, int at) { m_Dialogs.point_copy->ListInsert(n, at); }
void CMainFrame::LineCopyListAdd(int n, int at) { m_Dialogs.line_copy->ListInsert(n, at); }
void CMainFrame::SurfaceCopyListAdd(int n, int at) { m_Dialogs.surface_copy->ListInsert(n, at); }
void CMainFrame::PointRepairListAdd(int n, int at) { m_Dialogs.point_repair->ListInsert(n, at); }
void CMainFrame::LineRepairListAdd(int n, int at) { m_Dialogs.line_repair->ListInsert(n, at); }
void CMainFrame::SurfaceRepairListAdd(int n, int at)
{
    m_Dialogs.surface_repair->ListInsert(n, at);
}
void CMainFrame::PointDelListAdd(int n, int at) { m_Dialogs.point_del->ListInsert(n, at); }
void CMainFrame::LineDelListAdd(int n, int at) { m_Dialogs.line_del->ListInsert(n, at); }
void CMainFrame::SurfaceDelListAdd(int n, int at) { m_Dialogs.surface_del->ListInsert(n, at); }
void CMainFrame::ArcDivideListAdd(int n, int at) { m_Dialogs.arc_divide->ListInsert(n, at); }
void CMainFrame::SurfaceDivideListAdd(int n, int at)
{
    m_Dialogs.surface_divide->ListInsert(n, at);
}
void CMainFrame::SurfaceLinkRepairListAdd(int n, int at)
{
    m_Dialogs.surface_link_repair->ListInsert(n, at);
}
void CMainFrame::SurfaceSetListAdd(int n, int at) { m_Dialogs.surface_set->ListInsert(n, at); }

// Two lines at most: a third pick pushes the oldest out.
void CMainFrame::LineBreakListAdd(int n, int at)
{
    LineBreak* d = m_Dialogs.line_break;
    d->ListInsert(n, at);
    // Runs after the insertion, so two entries become three for a moment and entry 0 is dropped.
    // Index 0 is the oldest only while new picks are placed behind the others.
    if (d->ListCount() >= 3)
        d->ListDelete(0);
}

void CMainFrame::LineSetPointAdd(int number, int which)
{
    LineSet* d = m_Dialogs.line_set;
    // A which of 1 means the start point and any other value the end point. The member and the box
    // text are written together so that they agree without a data exchange.
    int box = which == 1 ? 1005 : 1006;
    (which == 1 ? d->m_StartPoint : d->m_EndPoint) = number;
    d->SetControlText(box, PrintedText("%d", number));
}

// Returns 1 to 3 for the coordinate pair that was filled, or 4 when nothing was written.
int CMainFrame::ArcSetPointAdd(double x, double y, int method)
{
    // The casts are needed because the three dialog types have no common pointer type of their own
    // in a conditional expression. A method outside 1 to 3 gives null and ends in the return of 4
    // below.
    ArcSetBase* d = method == 1   ? static_cast<ArcSetBase*>(m_Dialogs.arc_set1)
                    : method == 2 ? static_cast<ArcSetBase*>(m_Dialogs.arc_set2)
                    : method == 3 ? static_cast<ArcSetBase*>(m_Dialogs.arc_set3)
                                  : nullptr;
    if (!d || !d->IsOpen())
        return 4;
    std::string xs = CoordinateText(x), ys = CoordinateText(y);
    d->raise();
    d->activateWindow();
    // A Qt window remembers its focus child while another window is active, so the box chosen
    // before the click in the view is still found here.
    QWidget* focus = d->focusWidget();
    // Fills both boxes of a pair whichever of the two had the focus, then moves on to the next
    // pair. With method 1, three picks in a row starting from box 1005 fill 1005/1006, 1029/1030
    // and 1032/1033 and leave the focus on OK.
    auto write = [&](int x_box, int y_box, int next) {
        d->SetControlText(x_box, xs);
        d->SetControlText(y_box, ys);
        d->FocusBox(next);
    };
    if (HasFocus(*d, focus, 1005) || HasFocus(*d, focus, 1006)) {
        write(1005, 1006, 1029);
        return 1;
    }
    if (HasFocus(*d, focus, 1029) || HasFocus(*d, focus, 1030)) {
        write(1029, 1030, 1032);
        return 2;
    }
    // Only method 1 takes a third point. With methods 2 and 3 a pick while 1032 has the focus
    // falls through to the message.
    if (method == 1 && (HasFocus(*d, focus, 1032) || HasFocus(*d, focus, 1033))) {
        write(1032, 1033, kOkButton);
        return 3;
    }
    // Reached when the focus is on none of the coordinate boxes, such as on a button; the boxes
    // keep their texts.
    m_View->ShowMessage(kNoCoordinateBox, kCaptionWarning, MessageIcon::exclamation);
    return 4;
}

// The Enter functions differ only in the dialog and in whether it is brought forward first. RunOk
// ignores the call when the dialog is closed.
void CMainFrame::PointCopyEnter() { RunOk(m_Dialogs.point_copy, false); }
void CMainFrame::LineCopyEnter() { RunOk(m_Dialogs.line_copy, false); }
void CMainFrame::SurfaceCopyEnter() { RunOk(m_Dialogs.surface_copy, false); }
void CMainFrame::PointRepairEnter() { RunOk(m_Dialogs.point_repair, false); }
void CMainFrame::LineRepairEnter() { RunOk(m_Dialogs.line_repair, false); }
void CMainFrame::SurfaceRepairEnter() { RunOk(m_Dialogs.surface_repair, false); }
// The three delete dialogs and the order dialog below pass true and are activated before their OK;
// the remaining calls leave the focus where it is.
void CMainFrame::PointDelEnter() { RunOk(m_Dialogs.point_del, true); }
void CMainFrame::LineDelEnter() { RunOk(m_Dialogs.line_del, true); }
void CMainFrame::SurfaceDelEnter() { RunOk(m_Dialogs.surface_del, true); }
void CMainFrame::ArcDivideEnter() { RunOk(m_Dialogs.arc_divide, false); }
void CMainFrame::SurfaceDivideEnter() { RunOk(m_Dialogs.surface_divide, false); }
void CMainFrame::SurfaceLinkRepairEnter() { RunOk(m_Dialogs.surface_link_repair, true); }
void CMainFrame::SurfaceSetEnter() { RunOk(m_Dialogs.surface_set, false); }
void CMainFrame::LineBreakEnter() { RunOk(m_Dialogs.line_break, false); }
void CMainFrame::LineSetEnter() { RunOk(m_Dialogs.line_set, false); }

// A method outside 1 to 3 runs nothing.
void CMainFrame::ArcSetEnter(int method)
{
    if (method == 1)
        RunOk(m_Dialogs.arc_set1, false);
    else if (method == 2)
        RunOk(m_Dialogs.arc_set2, false);
    else if (method == 3)
        RunOk(m_Dialogs.arc_set3, false);
}

// The view asks the targets in their precedence order; the first whose
// picking is on takes Enter. The delete dialogs have no flag of their own
// and come last, behind every dialog that shares their pick list.
void CMainFrame::SetEnterFeeder()
{
    // The view is looked up when Enter arrives, not when the feeder is installed, so the flags are
    // the current ones and m_View must be set by then.
    m_EnterFeeder = [this](EnterTarget target) {
        const CQuarloGUIView& v = *m_View;
        // Runs the action only when the mode is on and returns the mode itself. Enter therefore
        // counts as taken even if RunOk then finds the dialog closed.
        auto take = [](bool on, auto run) {
            if (on)
                run();
            return on;
        };
        switch (target) {
        case EnterTarget::arc_create:
            // The method stored with the view's pick state chooses among the three arc dialogs.
            return take(v.m_ArcCreate.active != 0, [&] { ArcSetEnter(v.m_ArcCreate.method); });
        case EnterTarget::line_create:
            return take(v.m_LineCreate != 0, [&] { LineSetEnter(); });
        case EnterTarget::surface_create:
            // Either the creation mode or an active boundary list is enough to claim Enter.
            return take(v.m_SurfaceCreate != 0 || v.m_SurfaceCreateList.active != 0,
                        [&] { SurfaceSetEnter(); });
        case EnterTarget::point_copy:
            return take(v.m_PointCopyMode != 0, [&] { PointCopyEnter(); });
        case EnterTarget::line_copy:
            return take(v.m_LineCopyMode != 0, [&] { LineCopyEnter(); });
        case EnterTarget::surface_copy:
            return take(v.m_SurfaceCopyMode != 0, [&] { SurfaceCopyEnter(); });
        case EnterTarget::point_repair:
            return take(v.m_PointRepairMode != 0, [&] { PointRepairEnter(); });
        case EnterTarget::line_repair:
            return take(v.m_LineRepairMode != 0, [&] { LineRepairEnter(); });
        case EnterTarget::surface_repair:
            return take(v.m_SurfaceRepairMode != 0, [&] { SurfaceRepairEnter(); });
        case EnterTarget::line_break:
            return take(v.m_LineBreakMode != 0, [&] { LineBreakEnter(); });
        case EnterTarget::surface_order:
            return take(v.m_SurfaceOrderMode != 0, [&] { SurfaceLinkRepairEnter(); });
        case EnterTarget::arc_divide:
            return take(v.m_ArcDivideMode != 0, [&] { ArcDivideEnter(); });
        case EnterTarget::surface_divide:
            return take(v.m_SurfaceDivideMode != 0, [&] { SurfaceDivideEnter(); });
        case EnterTarget::point_delete:
            return take(v.m_PointPickList.active != 0, [&] { PointDelEnter(); });
        case EnterTarget::line_delete:
            return take(v.m_LinePickList.active != 0, [&] { LineDelEnter(); });
        case EnterTarget::surface_delete:
            return take(v.m_SurfacePickList.active != 0, [&] { SurfaceDelEnter(); });
        }
        // Only a target outside the cases above gets here, and Enter is then left untaken.
        return false;
    };
}
