// Placeholder until the pick feeders land.
#include "main_frame.hpp"

void CMainFrame::PointCopyListAdd(int, int) {}
void CMainFrame::LineCopyListAdd(int, int) {}
void CMainFrame::SurfaceCopyListAdd(int, int) {}
void CMainFrame::PointRepairListAdd(int, int) {}
void CMainFrame::LineRepairListAdd(int, int) {}
void CMainFrame::SurfaceRepairListAdd(int, int) {}
void CMainFrame::PointDelListAdd(int, int) {}
void CMainFrame::LineDelListAdd(int, int) {}
void CMainFrame::SurfaceDelListAdd(int, int) {}
void CMainFrame::ArcDivideListAdd(int, int) {}
void CMainFrame::SurfaceDivideListAdd(int, int) {}
void CMainFrame::SurfaceLinkRepairListAdd(int, int) {}
void CMainFrame::SurfaceSetListAdd(int, int) {}
void CMainFrame::LineBreakListAdd(int, int) {}
void CMainFrame::LineSetPointAdd(int, int) {}
int CMainFrame::ArcSetPointAdd(double, double, int) { return 4; }
void CMainFrame::PointCopyEnter() {}
void CMainFrame::LineCopyEnter() {}
void CMainFrame::SurfaceCopyEnter() {}
void CMainFrame::PointRepairEnter() {}
void CMainFrame::LineRepairEnter() {}
void CMainFrame::SurfaceRepairEnter() {}
void CMainFrame::PointDelEnter() {}
void CMainFrame::LineDelEnter() {}
void CMainFrame::SurfaceDelEnter() {}
void CMainFrame::ArcDivideEnter() {}
void CMainFrame::SurfaceDivideEnter() {}
void CMainFrame::SurfaceLinkRepairEnter() {}
void CMainFrame::SurfaceSetEnter() {}
void CMainFrame::LineBreakEnter() {}
void CMainFrame::LineSetEnter() {}
void CMainFrame::ArcSetEnter(int) {}
