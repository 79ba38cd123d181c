// Placeholder until the editing commands land.
#include "main_frame.hpp"

void CMainFrame::SetEditHandlers()
{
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
}

void CMainFrame::OnPointCreate() {}
void CMainFrame::OnLineCreate() {}
void CMainFrame::OnArcCreate1() {}
void CMainFrame::OnArcCreate2() {}
void CMainFrame::OnArcCreate3() {}
void CMainFrame::OnSurfaceCreate() {}
void CMainFrame::OnPointCopy() {}
void CMainFrame::OnLineCopy() {}
void CMainFrame::OnSurfaceCopy() {}
void CMainFrame::OnPointRepair() {}
void CMainFrame::OnLineRepair() {}
void CMainFrame::OnLineBreak() {}
void CMainFrame::OnSurfaceRepair() {}
void CMainFrame::OnSurfaceLinkRepair() {}
void CMainFrame::OnPointDelete() {}
void CMainFrame::OnLineDelete() {}
void CMainFrame::OnSurfaceDelete() {}
void CMainFrame::OnArcDivide() {}
void CMainFrame::OnSurfaceDivide() {}
