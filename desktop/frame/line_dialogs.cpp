// Placeholder until the line and arc dialogs land.
#include "line_dialogs.hpp"

#include "main_frame.hpp"

ArcSetBase::ArcSetBase(CMainFrame* frame, int template_id, int method)
    : EditDialog(frame, template_id), m_Method(method)
{
}

void ArcSetBase::OnInitDialog() { m_Status = 1; }

ArcDivide::ArcDivide(CMainFrame* frame) : EditDialog(frame, 157) {}
void ArcDivide::RunCommand() { m_MainFrame->OnArcDivide(); }
void ArcDivide::OnInitDialog() { m_Status = 1; }
void ArcDivide::OnBnClickedOk() { RunCommand(); }
void ArcDivide::DoDataExchange(GuiDataExchange&) {}

ArcSet1::ArcSet1(CMainFrame* frame) : ArcSetBase(frame, 158, 1) {}
void ArcSet1::RunCommand() { m_MainFrame->OnArcCreate1(); }
void ArcSet1::OnBnClickedOk() { RunCommand(); }
void ArcSet1::DoDataExchange(GuiDataExchange&) {}

ArcSet2::ArcSet2(CMainFrame* frame) : ArcSetBase(frame, 159, 2) {}
void ArcSet2::RunCommand() { m_MainFrame->OnArcCreate2(); }
void ArcSet2::OnBnClickedOk() { RunCommand(); }
void ArcSet2::DoDataExchange(GuiDataExchange&) {}

ArcSet3::ArcSet3(CMainFrame* frame) : ArcSetBase(frame, 160, 3) {}
void ArcSet3::RunCommand() { m_MainFrame->OnArcCreate3(); }
void ArcSet3::OnBnClickedOk() { RunCommand(); }
void ArcSet3::DoDataExchange(GuiDataExchange&) {}

LineBreak::LineBreak(CMainFrame* frame) : EditDialog(frame, 174) {}
void LineBreak::RunCommand() { m_MainFrame->OnLineBreak(); }
void LineBreak::OnInitDialog() { m_Status = 1; }
void LineBreak::OnBnClickedOk() { RunCommand(); }

LineCopy::LineCopy(CMainFrame* frame) : EditDialog(frame, 176) {}
void LineCopy::RunCommand() { m_MainFrame->OnLineCopy(); }
void LineCopy::OnInitDialog() { m_Status = 1; }
void LineCopy::OnBnClickedOk() { RunCommand(); }
void LineCopy::DoDataExchange(GuiDataExchange&) {}

LineDel::LineDel(CMainFrame* frame) : EditDialog(frame, 145) {}
void LineDel::RunCommand() { m_MainFrame->OnLineDelete(); }
void LineDel::OnInitDialog() { m_Status = 1; }
void LineDel::OnBnClickedOk() { RunCommand(); }

LineRepair::LineRepair(CMainFrame* frame) : EditDialog(frame, 148) {}
void LineRepair::RunCommand() { m_MainFrame->OnLineRepair(); }
void LineRepair::OnInitDialog() { m_Status = 1; }
void LineRepair::OnBnClickedOk() { RunCommand(); }
void LineRepair::DoDataExchange(GuiDataExchange&) {}

LineSet::LineSet(CMainFrame* frame) : EditDialog(frame, 149) {}
void LineSet::RunCommand() { m_MainFrame->OnLineCreate(); }
void LineSet::OnInitDialog() { m_Status = 1; }
void LineSet::OnBnClickedOk() { RunCommand(); }
void LineSet::DoDataExchange(GuiDataExchange&) {}
