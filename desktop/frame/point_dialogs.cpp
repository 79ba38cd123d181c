// Placeholder until the point and surface dialogs land.
#include "point_dialogs.hpp"

#include "main_frame.hpp"

PointCopy::PointCopy(CMainFrame* frame) : EditDialog(frame, 175) {}
void PointCopy::RunCommand() { m_MainFrame->OnPointCopy(); }
void PointCopy::OnInitDialog() { m_Status = 1; }
void PointCopy::OnBnClickedOk() { RunCommand(); }
void PointCopy::DoDataExchange(GuiDataExchange&) {}

SurfaceCopy::SurfaceCopy(CMainFrame* frame) : EditDialog(frame, 177) {}
void SurfaceCopy::RunCommand() { m_MainFrame->OnSurfaceCopy(); }
void SurfaceCopy::OnInitDialog() { m_Status = 1; }
void SurfaceCopy::OnBnClickedOk() { RunCommand(); }
void SurfaceCopy::DoDataExchange(GuiDataExchange&) {}

PointDel::PointDel(CMainFrame* frame) : EditDialog(frame, 146) {}
void PointDel::RunCommand() { m_MainFrame->OnPointDelete(); }
void PointDel::OnInitDialog() { m_Status = 1; }
void PointDel::OnBnClickedOk() { RunCommand(); }
void PointDel::OnCancel() { EditDialog::OnCancel(); }

SurfaceDel::SurfaceDel(CMainFrame* frame) : EditDialog(frame, 147) {}
void SurfaceDel::RunCommand() { m_MainFrame->OnSurfaceDelete(); }
void SurfaceDel::OnInitDialog() { m_Status = 1; }
void SurfaceDel::OnBnClickedOk() { RunCommand(); }
void SurfaceDel::OnCancel() { EditDialog::OnCancel(); }

PointRepair::PointRepair(CMainFrame* frame) : EditDialog(frame, 150) {}
void PointRepair::RunCommand() { m_MainFrame->OnPointRepair(); }
void PointRepair::OnInitDialog() { m_Status = 1; }
void PointRepair::OnBnClickedOk() { RunCommand(); }
void PointRepair::DoDataExchange(GuiDataExchange&) {}

SurfaceRepair::SurfaceRepair(CMainFrame* frame) : EditDialog(frame, 173) {}
void SurfaceRepair::RunCommand() { m_MainFrame->OnSurfaceRepair(); }
void SurfaceRepair::OnInitDialog() { m_Status = 1; }
void SurfaceRepair::OnBnClickedOk() { RunCommand(); }
void SurfaceRepair::DoDataExchange(GuiDataExchange&) {}

PointSet::PointSet(CMainFrame* frame) : EditDialog(frame, 151) {}
void PointSet::RunCommand() { m_MainFrame->OnPointCreate(); }
void PointSet::OnInitDialog() { m_Status = 1; }
void PointSet::OnBnClickedOk() { RunCommand(); }
void PointSet::DoDataExchange(GuiDataExchange&) {}

SurfaceDivide::SurfaceDivide(CMainFrame* frame) : EditDialog(frame, 152) {}
void SurfaceDivide::RunCommand() { m_MainFrame->OnSurfaceDivide(); }
void SurfaceDivide::OnInitDialog() { m_Status = 1; }
void SurfaceDivide::OnBnClickedOk() { RunCommand(); }
void SurfaceDivide::DoDataExchange(GuiDataExchange&) {}

SurfaceLinkRepair::SurfaceLinkRepair(CMainFrame* frame) : EditDialog(frame, 165) {}
void SurfaceLinkRepair::RunCommand() { m_MainFrame->OnSurfaceLinkRepair(); }
void SurfaceLinkRepair::OnInitDialog() { m_Status = 1; }
void SurfaceLinkRepair::OnBnClickedOk() { RunCommand(); }

SurfaceSet::SurfaceSet(CMainFrame* frame) : EditDialog(frame, 153) {}
void SurfaceSet::RunCommand() { m_MainFrame->OnSurfaceCreate(); }
void SurfaceSet::OnInitDialog() { m_Status = 1; }
void SurfaceSet::OnBnClickedOk() { RunCommand(); }
