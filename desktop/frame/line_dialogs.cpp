/*
 * Builds the dialogs that create, copy, move, split and delete lines and arcs, and turns their
 * input into operations on the view. List dialogs pass picks to the view through ListPickState,
 * and their OK hands the collected record numbers to one view operation. Arc dialogs evaluate
 * coordinate boxes into m_Points and create the arc from them. In both, the outcome must be in
 * m_Status before the frame's command is called again, because that command reads it.
 */
#include "line_dialogs.hpp"

#include <cstdint>

#include "gui_ddx_real.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"

namespace {

constexpr int kLineLimit = 9999;
constexpr const char* kZeroText = "0.0";

}  // namespace

// ---- ArcDivide

ArcDivide::ArcDivide(CMainFrame* frame) : EditDialog(frame, 157)
{
    setWindowTitle(QStringLiteral("アークライン分割数の設定"));
    AddListBlock({1002, 1000, 1001, 1003});
    // The limits in this title are repeated by the range check in DoDataExchange; change both
    // together.
    GroupBegin("分割数(2～240)");
    AddEditBox(1005, "", BoxKind::number);
    BoxEnd();
    AddOkCancel("設定");
}

void ArcDivide::RunCommand() { m_MainFrame->OnArcDivide(); }

void ArcDivide::OnInitDialog()
{
    m_Status = 1;
    m_Division = 10;
    EditDialog::OnInitDialog();
}

void ArcDivide::DoDataExchange(GuiDataExchange& dx)
{
    gui_ddx_int(dx, 1005, m_Division);
    // Checks the value the line above has just read, so it must come second.
    gui_ddv_int_range(dx, 1005, m_Division, 2, 240);
}

int ArcDivide::ListPickState(int value, int mode) { return View()->DividedArcSet(value, mode); }
void ArcDivide::ListSelectAll() { View()->DividedArcAll(); }

void ArcDivide::OnBnClickedOk()
{
    // A failed exchange has already stored -2 and run the command, so returning is all that is
    // left to do.
    if (!OkExchange(-2))
        return;
    // Marks the view busy during the edit; OkFinish ends that state, so no return may come between
    // the two.
    View()->m_EditBusy = 1;
    m_Status = OkOperate(
        -1, [this] { m_MainFrame->FrameErrorShow(2); }, -4,
        [this](const std::vector<std::string>& list, int n) {
            int result = View()->DividedArcEdit(list, n, m_Division);
            // The view's 1 stays 1, its 0 becomes -3, and any other value becomes -4, the same
            // status as a list that could not be copied. An empty list gives -1 without calling
            // the view.
            return result == 1 ? 1 : result == 0 ? -3 : -4;
        });
    OkFinish(false);
}

// ---- the three arc dialogs

ArcSetBase::ArcSetBase(CMainFrame* frame, int template_id, int method)
    : EditDialog(frame, template_id), m_Method(method)
{
}

void ArcSetBase::OnInitDialog()
{
    // The members are set before the base call, which shows them. The zero points and the "0.0"
    // texts agree, so the boxes and the values start out equal.
    m_Status = 1;
    m_Points = {};
    m_Texts.fill(kZeroText);
    EditDialog::OnInitDialog();
}

void ArcSetBase::PointsExchange(GuiDataExchange& dx, int boxes)
{
    // Box k is coordinate k % 3 of point k / 3; the doubles are all x,
    // then all y, then all z.
    static constexpr std::array<int, 9> kBoxes{1005, 1006, 1027, 1029, 1030,
                                               1031, 1032, 1033, 1034};
    // For k = 5 the box is 1031, the z (5 % 3 = 2) of the second point (5 / 3 = 1), stored at 2 *
    // 3 + 1 = 7. With boxes = 6 the loop stops before 1032, which leaves that id free for an angle
    // or a radius, and the third point stays zero. Nine is the largest count kBoxes allows.
    for (int k = 0; k < boxes; ++k)
        FormulaExchange(dx, kBoxes[k], m_Texts[k], m_Points[(k % 3) * 3 + k / 3], m_Work);
}

template <class Create>
void ArcSetBase::ArcOk(Create create)
{
    // Input that cannot be read and a creation that returns -1 end in the same status.
    if (!OkExchange(-1))
        return;
    m_Status = create();
    // After -1 the boxes keep what the user typed; otherwise they are written again from the
    // members.
    if (m_Status != -1)
        UpdateData(false);
    RunCommand();
}

ArcSet1::ArcSet1(CMainFrame* frame) : ArcSetBase(frame, 158, 1)
{
    setWindowTitle(QStringLiteral("アークラインの作成(中心-始点-終点)"));
    AddPointBoxes("中心点座標", 1005, 1006, 1027);
    AddPointBoxes("始点座標", 1029, 1030, 1031);
    AddPointBoxes("終点座標", 1032, 1033, 1034);
    AddOkCancel("OK");
}

void ArcSet1::RunCommand() { m_MainFrame->OnArcCreate1(); }
void ArcSet1::DoDataExchange(GuiDataExchange& dx) { PointsExchange(dx, 9); }

void ArcSet1::OnBnClickedOk()
{
    ArcOk([this] { return ArcCreateCentreStartEnd(*View(), m_Points); });
}

ArcSet2::ArcSet2(CMainFrame* frame) : ArcSetBase(frame, 159, 2)
{
    setWindowTitle(QStringLiteral("アークラインの作成(中心-始点-角度)"));
    AddPointBoxes("中心点座標", 1005, 1006, 1027);
    AddPointBoxes("始点座標", 1029, 1030, 1031);
    GroupBegin("角度");
    AddEditBox(1032, "θ", BoxKind::number);
    BoxEnd();
    AddOkCancel("OK");
}

void ArcSet2::RunCommand() { m_MainFrame->OnArcCreate2(); }

void ArcSet2::DoDataExchange(GuiDataExchange& dx)
{
    PointsExchange(dx, 6);
    gui_ddx_double(dx, 1032, m_Angle);
    // The limits shut out 0 and 360, where the end of the arc would fall on its start.
    gui_ddv_double_range(dx, 1032, m_Angle, 0.001, 359.999);
}

void ArcSet2::OnBnClickedOk()
{
    ArcOk([this] { return ArcCreateCentreStartAngle(*View(), m_Points, m_Angle); });
}

ArcSet3::ArcSet3(CMainFrame* frame) : ArcSetBase(frame, 160, 3)
{
    setWindowTitle(QStringLiteral("アークラインの作成(始点-終点-半径)"));
    // Without a centre, the first three boxes hold the start and the next three the end, so
    // m_Points has the start in its first column here, not the centre as in the other two arc
    // dialogs.
    AddPointBoxes("始点座標", 1005, 1006, 1027);
    AddPointBoxes("終点座標", 1029, 1030, 1031);
    GroupBegin("半径");
    AddEditBox(1032, "ｒ", BoxKind::formula);
    BoxEnd();
    AddOkCancel("OK");
}

void ArcSet3::RunCommand() { m_MainFrame->OnArcCreate3(); }

void ArcSet3::DoDataExchange(GuiDataExchange& dx)
{
    PointsExchange(dx, 6);
    // Text slot 6 is the first one that six point boxes leave unused.
    FormulaExchange(dx, 1032, m_Texts[6], m_Radius, m_Work);
}

void ArcSet3::OnBnClickedOk()
{
    ArcOk([this] { return ArcCreateStartEndRadius(*View(), m_Points, m_Radius); });
}

// ---- LineBreak

LineBreak::LineBreak(CMainFrame* frame) : EditDialog(frame, 174)
{
    setWindowTitle(QStringLiteral("ラインの分割"));
    AddCheckBox(1017, "１ライン目のみ分割する");
    AddListBlock({1000, 1001}, false);
    AddOkCancel("分割");
}

void LineBreak::RunCommand() { m_MainFrame->OnLineBreak(); }

void LineBreak::OnInitDialog()
{
    m_Status = 1;
    EditDialog::OnInitDialog();
}

// There is no select-all button in this dialog, so ListSelectAll keeps the base version, which
// does nothing.
int LineBreak::ListPickState(int value, int mode) { return View()->BreakLineSet(value, mode); }

void LineBreak::OnBnClickedOk()
{
    // With no boxes to read, OkExchange is not used and the status is set directly.
    m_Status = 1;
    View()->m_EditBusy = 1;
    // A split needs exactly two lines. Any other count gives -1, so the empty case of OkOperate
    // cannot occur below.
    if (ListCount() != 2) {
        m_Status = -1;
    } else {
        m_Status = OkOperate(
            -1,
            // The frame's table has no text for this dialog.
            [this] { ShowError("MallocErr-LineBreak<OnBnClickedOk()>-"); }, -4,
            [this](const std::vector<std::string>& list, int) {
                int result = View()->BreakLineEdit(list, IsControlChecked(1017) ? 1 : 0);
                // Only 0 is translated, to -4; other results of the view become the status
                // unchanged.
                return result == 0 ? -4 : result;
            });
    }
    OkFinish(false);
}

// ---- LineCopy

LineCopy::LineCopy(CMainFrame* frame) : CopyDialog(frame, 176, "ラインのコピー") {}

void LineCopy::RunCommand() { m_MainFrame->OnLineCopy(); }
int LineCopy::ListPickState(int value, int mode) { return View()->CopyLineSet(value, mode); }
void LineCopy::ListSelectAll() { View()->CopyLineAll(); }

void LineCopy::OnBnClickedOk()
{
    CopyOk(&ViewModel::CopyLineEdit, kKindLines, "最大ライン数は9999です", 12);
}

// ---- LineDel

LineDel::LineDel(CMainFrame* frame) : DeleteDialog(frame, 145, "ラインの削除") {}

void LineDel::RunCommand() { m_MainFrame->OnLineDelete(); }
int LineDel::ListPickState(int value, int mode) { return View()->DeleteLineSet(value, mode); }
void LineDel::ListSelectAll() { View()->DeleteLineAll(); }
void LineDel::OnBnClickedOk() { DeleteOk(&ViewModel::DeleteLineEdit, 5); }

// ---- LineRepair

LineRepair::LineRepair(CMainFrame* frame) : MoveDialog(frame, 148)
{
    setWindowTitle(QStringLiteral("ライン位置の修正"));
    AddListBlock({1002, 1000, 1001});
    AddPointBoxes("基点座標", 1005, 1006, 1027);
    AddPointBoxes("方向座標", 1029, 1030, 1031);
    GroupBegin("回転角度");
    // Disabled in the template, and each opening brings the controls back to that state before
    // OnInitDialog.
    AddEditBox(1032, "", BoxKind::disabled);
    BoxEnd();
    AddMoveRotate("指定方法", "移動方向", "回転方向");
    // Added after the radio buttons, not with the list block, so Tab reaches it later.
    AddListButton(1003);
    AddOkCancel("修正");
}

void LineRepair::RunCommand() { m_MainFrame->OnLineRepair(); }
int LineRepair::ListPickState(int value, int mode) { return View()->RepairLineSet(value, mode); }
void LineRepair::ListSelectAll() { View()->RepairLineAll(); }

void LineRepair::OnBnClickedOk()
{
    // Button 1007 alone decides; when it is off the repair is a rotation. A move passes 2 and 1 to
    // RepairOk, a rotation 3 and 2.
    bool move = IsControlChecked(1007);
    RepairOk(&ViewModel::RepairLineEdit, move ? 2 : 3, move ? 1 : 2, -2, 15);
}

// ---- LineSet

LineSet::LineSet(CMainFrame* frame) : EditDialog(frame, 149)
{
    setWindowTitle(QStringLiteral("ラインの作成"));
    RowBegin();
    // Read-only boxes: the point numbers come from the program, not from typing, and start at 0 on
    // each opening.
    AddEditBox(1005, "輪郭点１", BoxKind::read_only);
    AddEditBox(1006, "輪郭点２", BoxKind::read_only);
    BoxEnd();
    AddOkCancel("OK");
}

void LineSet::RunCommand() { m_MainFrame->OnLineCreate(); }

void LineSet::OnInitDialog()
{
    m_Status = 1;
    m_StartPoint = 0;
    m_EndPoint = 0;
    EditDialog::OnInitDialog();
}

void LineSet::DoDataExchange(GuiDataExchange& dx)
{
    gui_ddx_int(dx, 1005, m_StartPoint);
    gui_ddx_int(dx, 1006, m_EndPoint);
}

void LineSet::OnBnClickedOk()
{
    m_Status = 1;
    // Brings the shown numbers into the members before the command runs. No view operation is
    // called from this dialog.
    UpdateData(true);
    RunCommand();
}
