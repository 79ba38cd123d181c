// The ten point and surface dialogs: templates, openings, commands, data
// exchange and the pick-state pair behind each list. The OK handlers are
// in move_dialog_ok.cpp and list_dialog_ok.cpp.
#include "point_dialogs.hpp"

#include <QRadioButton>

#include "main_frame.hpp"
#include "quarlo_view.hpp"

namespace {

// Text form of the zero that the numeric members are reset to, so box and value agree at opening.
constexpr const char* kZeroText = "0.0";

}  // namespace

// ---- the copy and repair dialogs' boxes

void MoveDialog::OnInitDialog()
{
    m_Status = 1;
    // Values and texts are reset as a pair, because the exchange works on both; nothing typed at
    // an earlier opening is carried over.
    m_Values = {};
    m_Texts.fill(kZeroText);
    // Checks the first radio button: move in the copy and surface repair dialogs, set coordinates
    // in PointRepair.
    CheckControl(1007, true);
    EditDialog::OnInitDialog();
}

void MoveDialog::DoDataExchange(GuiDataExchange& dx)
{
    MoveBoxesExchange(dx, m_Texts, m_Values, m_Work);
}

// The title arrives as UTF-8 bytes and is converted here, so derived classes can pass plain string
// literals.
CopyDialog::CopyDialog(CMainFrame* frame, int template_id, const char* title)
    : MoveDialog(frame, template_id)
{
    setWindowTitle(QString::fromUtf8(title));
    AddListBlock({1002, 1000, 1001});
    AddPointBoxes("基点座標", 1005, 1006, 1027);
    AddPointBoxes("方向座標", 1029, 1030, 1031);
    RowBegin();
    GroupBegin("回転角度");
    // Moving is the initial choice and needs no angle, so this box is created disabled.
    AddEditBox(1032, "", BoxKind::disabled);
    BoxEnd();
    GroupBegin("コピー回数");
    AddEditBox(1033, "", BoxKind::number);
    BoxEnd();
    // Closes the row that holds the angle and count groups; each group has already been closed by
    // its own BoxEnd.
    BoxEnd();
    AddMoveRotate("指定方法", "移動コピー", "回転コピー");
    // Button 1003 is left out of the list block above and added after the radio buttons. The
    // delete and divide dialogs put it in the block instead.
    AddListButton(1003);
    AddOkCancel("コピー");
}

void CopyDialog::OnInitDialog()
{
    // Set before the base initialisation, so the count box starts from 1 rather than the last
    // count used.
    m_Copies = 1;
    MoveDialog::OnInitDialog();
}

void CopyDialog::DoDataExchange(GuiDataExchange& dx)
{
    // The base handles the seven formula boxes; only the copy count is added here.
    MoveDialog::DoDataExchange(dx);
    gui_ddx_int(dx, 1033, m_Copies);
    // Limits the count alone, not the number of records that results. 11 records with 999 copies
    // pass here, but their 10989 new records are refused in CopyOk.
    gui_ddv_int_range(dx, 1033, m_Copies, 1, 999);
}

// ---- PointCopy, SurfaceCopy

PointCopy::PointCopy(CMainFrame* frame) : CopyDialog(frame, 175, "ポイントのコピー") {}
// CopyOk calls this after setting the status when the record limit is passed, so the frame's
// command can report it.
void PointCopy::RunCommand() { m_MainFrame->OnPointCopy(); }
// This and ListSelectAll connect the shared list handling to the view's own pick state for the
// command. The other list dialogs follow the same pattern with their own view calls.
int PointCopy::ListPickState(int value, int mode) { return View()->CopyPointSet(value, mode); }
void PointCopy::ListSelectAll() { View()->CopyPointAll(); }

SurfaceCopy::SurfaceCopy(CMainFrame* frame) : CopyDialog(frame, 177, "サーフェイスのコピー") {}
void SurfaceCopy::RunCommand() { m_MainFrame->OnSurfaceCopy(); }
int SurfaceCopy::ListPickState(int value, int mode)
{
    return View()->CopySurfaceSet(value, mode);
}
void SurfaceCopy::ListSelectAll() { View()->CopySurfaceAll(); }

// ---- PointRepair, SurfaceRepair

PointRepair::PointRepair(CMainFrame* frame) : MoveDialog(frame, 150)
{
    setWindowTitle(QStringLiteral("ポイント位置の修正"));
    AddListBlock({1002, 1000, 1001});
    AddPointBoxes("位置座標", 1005, 1006, 1027);
    // Setting coordinates, the first choice, uses no direction.
    GroupBegin("方向座標");
    AddEditBox(1029, "X", BoxKind::disabled);
    AddEditBox(1030, "Y", BoxKind::disabled);
    AddEditBox(1031, "Z", BoxKind::disabled);
    BoxEnd();
    GroupBegin("回転角度");
    AddEditBox(1032, "", BoxKind::disabled);
    BoxEnd();
    GroupBegin("指定方法", true);
    // Each radio button switches the boxes to suit its way. SetModeEnable belongs to this class,
    // while the move and rotate handlers are inherited.
    connect(AddRadio(1007, "座標位置"), &QRadioButton::clicked, this, [this] { SetModeEnable(); });
    connect(AddRadio(1008, "移動方向"), &QRadioButton::clicked, this, [this] { MoveModeEnable(); });
    connect(AddRadio(1009, "回転方向"), &QRadioButton::clicked, this,
            [this] { RotateModeEnable(); });
    BoxEnd();
    AddListButton(1003);
    AddOkCancel("修正");
}

void PointRepair::RunCommand() { m_MainFrame->OnPointRepair(); }

void PointRepair::SetModeEnable()
{
    // Boxes 1005 and 1006 are left out because RepairOk passes exactly those two values for this
    // way.
    for (int id : {1027, 1029, 1030, 1031, 1032})
        EnableControl(id, false);
}

int PointRepair::ListPickState(int value, int mode) { return View()->RepairPointSet(value, mode); }
void PointRepair::ListSelectAll() { View()->RepairPointAll(); }

SurfaceRepair::SurfaceRepair(CMainFrame* frame) : MoveDialog(frame, 173)
{
    setWindowTitle(QStringLiteral("サーフェイス位置の修正"));
    AddListBlock({1002, 1000, 1001});
    AddPointBoxes("基点座標", 1005, 1006, 1027);
    AddPointBoxes("方向座標", 1029, 1030, 1031);
    GroupBegin("回転角度");
    AddEditBox(1032, "", BoxKind::disabled);
    BoxEnd();
    // Radio 1007 means move here but set coordinates in PointRepair, so the two OK handlers
    // translate the buttons differently.
    AddMoveRotate("指定方法", "移動方向", "回転方向");
    AddListButton(1003);
    AddOkCancel("修正");
}

void SurfaceRepair::RunCommand() { m_MainFrame->OnSurfaceRepair(); }
int SurfaceRepair::ListPickState(int value, int mode)
{
    return View()->RepairSurfaceSet(value, mode);
}
void SurfaceRepair::ListSelectAll() { View()->RepairSurfaceAll(); }

// ---- PointDel, SurfaceDel

DeleteDialog::DeleteDialog(CMainFrame* frame, int template_id, const char* title)
    : EditDialog(frame, template_id)
{
    setWindowTitle(QString::fromUtf8(title));
    AddListBlock({1002, 1000, 1001, 1003});
    AddOkCancel("削除");
}

void DeleteDialog::OnInitDialog()
{
    // Resets the status left by an earlier use; OnCancel replaces it with -1, so a cancel can be
    // told from a fresh opening.
    m_Status = 1;
    EditDialog::OnInitDialog();
}

void DeleteDialog::OnCancel() { CancelWith(-1); }

PointDel::PointDel(CMainFrame* frame) : DeleteDialog(frame, 146, "ポイントの削除") {}
void PointDel::RunCommand() { m_MainFrame->OnPointDelete(); }
int PointDel::ListPickState(int value, int mode) { return View()->DeletePointSet(value, mode); }
void PointDel::ListSelectAll() { View()->DeletePointAll(); }

SurfaceDel::SurfaceDel(CMainFrame* frame) : DeleteDialog(frame, 147, "サーフェイスの削除") {}
void SurfaceDel::RunCommand() { m_MainFrame->OnSurfaceDelete(); }
int SurfaceDel::ListPickState(int value, int mode)
{
    return View()->DeleteSurfaceSet(value, mode);
}
void SurfaceDel::ListSelectAll() { View()->DeleteSurfaceAll(); }

// ---- PointSet

PointSet::PointSet(CMainFrame* frame) : EditDialog(frame, 151)
{
    setWindowTitle(QStringLiteral("ポイントの作成"));
    RowBegin();
    AddEditBox(1005, "X座標", BoxKind::formula);
    AddEditBox(1006, "Y座標", BoxKind::formula);
    AddEditBox(1027, "Z座標", BoxKind::formula);
    BoxEnd();
    AddOkCancel("OK");
}

void PointSet::RunCommand() { m_MainFrame->OnPointCreate(); }

void PointSet::OnInitDialog()
{
    m_Status = 1;
    m_X = m_Y = m_Z = 0;
    // Resets the three texts along with the three values, so the boxes do not show an earlier
    // point.
    m_Texts.fill(kZeroText);
    EditDialog::OnInitDialog();
}

void PointSet::DoDataExchange(GuiDataExchange& dx)
{
    // Index 0, 1 and 2 of m_Texts hold the x, y and z formulas, and m_X, m_Y and m_Z their values.
    // The three exchanges share one m_Work in turn.
    FormulaExchange(dx, 1005, m_Texts[0], m_X, m_Work);
    FormulaExchange(dx, 1006, m_Texts[1], m_Y, m_Work);
    FormulaExchange(dx, 1027, m_Texts[2], m_Z, m_Work);
}

// ---- SurfaceDivide

SurfaceDivide::SurfaceDivide(CMainFrame* frame) : EditDialog(frame, 152)
{
    setWindowTitle(QStringLiteral("メッシュ疎密比の設定"));
    AddListBlock({1002, 1000, 1001, 1003});
    GroupBegin("粗さ(整数比)");
    AddEditBox(1005, "", BoxKind::number);
    BoxEnd();
    AddOkCancel("設定");
}

void SurfaceDivide::RunCommand() { m_MainFrame->OnSurfaceDivide(); }

void SurfaceDivide::OnInitDialog()
{
    m_Status = 1;
    // Starts at the lowest ratio the range check accepts.
    m_Ratio = 1;
    EditDialog::OnInitDialog();
}

void SurfaceDivide::DoDataExchange(GuiDataExchange& dx)
{
    gui_ddx_int(dx, 1005, m_Ratio);
    // The ratio must be a whole number of at least 1, so zero and negative input fail the
    // exchange.
    gui_ddv_int_range(dx, 1005, m_Ratio, 1, 10000);
}

int SurfaceDivide::ListPickState(int value, int mode)
{
    return View()->DividedSurfaceSet(value, mode);
}
void SurfaceDivide::ListSelectAll() { View()->DividedSurfaceAll(); }

// ---- SurfaceLinkRepair, SurfaceSet

SurfaceLinkRepair::SurfaceLinkRepair(CMainFrame* frame) : EditDialog(frame, 165)
{
    setWindowTitle(QStringLiteral("サーフェイス設定順の修正"));
    // Only 1000 and 1001 are requested. This class and SurfaceSet also leave ListSelectAll alone,
    // unlike the dialogs that have 1002 and 1003.
    AddListBlock({1000, 1001});
    AddOkCancel("設定");
}

void SurfaceLinkRepair::RunCommand() { m_MainFrame->OnSurfaceLinkRepair(); }
void SurfaceLinkRepair::OnInitDialog()
{
    m_Status = 1;
    EditDialog::OnInitDialog();
}
int SurfaceLinkRepair::ListPickState(int value, int mode)
{
    return View()->RepairSurfaceLinkSet(value, mode);
}

SurfaceSet::SurfaceSet(CMainFrame* frame) : EditDialog(frame, 153)
{
    setWindowTitle(QStringLiteral("サーフェイスの作成"));
    AddListBlock({1000, 1001});
    AddOkCancel("作成");
}

void SurfaceSet::RunCommand() { m_MainFrame->OnSurfaceCreate(); }
void SurfaceSet::OnInitDialog()
{
    m_Status = 1;
    EditDialog::OnInitDialog();
}

// Delete one entry (mode 1) or all (mode 2) of the boundary list.
int SurfaceSet::ListPickState(int value, int mode)
{
    // The view takes a 0 or 1 flag here instead of the mode: 2 becomes 1 and any other mode 0. The
    // other dialogs pass the mode through unchanged.
    return View()->DeleteSurfaceList(value, mode == 2 ? 1 : 0);
}
