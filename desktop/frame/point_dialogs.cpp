// The ten point and surface dialogs: their openings, commands and data
// exchange. The OK handlers are in move_dialog_ok.cpp and list_dialog_ok.cpp.
#include "point_dialogs.hpp"

#include "main_frame.hpp"
#include "point_dialog_steps.hpp"

namespace {

constexpr char kZeroText[] = "0.0";

}  // namespace

MoveDialog::MoveDialog(CMainFrame* frame, int template_id, int radios)
    : EditDialog(frame, template_id), m_Radios(radios)
{
}

void MoveDialog::MoveInit()
{
    m_Status = 1;
    m_Texts.fill(kZeroText);
    m_Values.fill(0);
    ListReset();
    for (int k = 0; k < m_Radios; ++k)
        CheckControl(1007 + k, k == 0);
}

void MoveDialog::MoveExchange(GuiDataExchange& dx)
{
    for (int k = 0; k < 7 && !dx.failed; ++k)
        FormulaExchange(dx, kMoveBoxes[k], m_Texts[k], m_Values[k], m_Work);
}

CopyDialog::CopyDialog(CMainFrame* frame, int template_id) : MoveDialog(frame, template_id, 2) {}

void CopyDialog::OnInitDialog()
{
    MoveInit();
    m_Copies = 1;
    MoveModeEnable();
    UpdateData(false);
}

void CopyDialog::DoDataExchange(GuiDataExchange& dx)
{
    MoveExchange(dx);
    gui_ddx_int(dx, kCopyCountBox, m_Copies);
    gui_ddv_int_range(dx, kCopyCountBox, m_Copies, 1, 999);
}

PointCopy::PointCopy(CMainFrame* frame) : CopyDialog(frame, 175) {}
void PointCopy::RunCommand() { m_MainFrame->OnPointCopy(); }

SurfaceCopy::SurfaceCopy(CMainFrame* frame) : CopyDialog(frame, 177) {}
void SurfaceCopy::RunCommand() { m_MainFrame->OnSurfaceCopy(); }

PointDel::PointDel(CMainFrame* frame) : EditDialog(frame, 146) {}
void PointDel::RunCommand() { m_MainFrame->OnPointDelete(); }
void PointDel::OnInitDialog()
{
    m_Status = 1;
    ListReset();
}

SurfaceDel::SurfaceDel(CMainFrame* frame) : EditDialog(frame, 147) {}
void SurfaceDel::RunCommand() { m_MainFrame->OnSurfaceDelete(); }
void SurfaceDel::OnInitDialog()
{
    m_Status = 1;
    ListReset();
}

PointRepair::PointRepair(CMainFrame* frame) : MoveDialog(frame, 150, 3) {}
void PointRepair::RunCommand() { m_MainFrame->OnPointRepair(); }

void PointRepair::OnInitDialog()
{
    MoveInit();
    SetModeEnable();
    UpdateData(false);
}

void PointRepair::SetModeEnable()
{
    for (int id : {1027, 1029, 1030, 1031, 1032})
        EnableControl(id, false);
}

void PointRepair::DoDataExchange(GuiDataExchange& dx) { MoveExchange(dx); }

SurfaceRepair::SurfaceRepair(CMainFrame* frame) : MoveDialog(frame, 173, 2) {}
void SurfaceRepair::RunCommand() { m_MainFrame->OnSurfaceRepair(); }

void SurfaceRepair::OnInitDialog()
{
    MoveInit();
    MoveModeEnable();
    UpdateData(false);
}

void SurfaceRepair::DoDataExchange(GuiDataExchange& dx) { MoveExchange(dx); }

PointSet::PointSet(CMainFrame* frame) : EditDialog(frame, 151) {}
void PointSet::RunCommand() { m_MainFrame->OnPointCreate(); }

void PointSet::OnInitDialog()
{
    m_Status = 1;
    m_Texts.fill(kZeroText);
    m_X = m_Y = m_Z = 0;
    UpdateData(false);
}

void PointSet::DoDataExchange(GuiDataExchange& dx)
{
    double* values[3] = {&m_X, &m_Y, &m_Z};
    for (int k = 0; k < 3 && !dx.failed; ++k)
        FormulaExchange(dx, kMoveBoxes[k], m_Texts[k], *values[k], m_Work);
}

SurfaceDivide::SurfaceDivide(CMainFrame* frame) : EditDialog(frame, 152) {}
void SurfaceDivide::RunCommand() { m_MainFrame->OnSurfaceDivide(); }

void SurfaceDivide::OnInitDialog()
{
    m_Status = 1;
    m_Ratio = 1;
    ListReset();
    UpdateData(false);
}

void SurfaceDivide::DoDataExchange(GuiDataExchange& dx)
{
    gui_ddx_int(dx, 1005, m_Ratio);
    gui_ddv_int_range(dx, 1005, m_Ratio, 1, 10000);
}

SurfaceLinkRepair::SurfaceLinkRepair(CMainFrame* frame) : EditDialog(frame, 165) {}
void SurfaceLinkRepair::RunCommand() { m_MainFrame->OnSurfaceLinkRepair(); }
void SurfaceLinkRepair::OnInitDialog()
{
    m_Status = 1;
    ListReset();
}

SurfaceSet::SurfaceSet(CMainFrame* frame) : EditDialog(frame, 153) {}
void SurfaceSet::RunCommand() { m_MainFrame->OnSurfaceCreate(); }
void SurfaceSet::OnInitDialog()
{
    m_Status = 1;
    ListReset();
}
