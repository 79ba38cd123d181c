// The nineteen editing dialogs of one frame, children of its window.
#include "point_dialogs.hpp"

// Each constructor builds its dialog's whole template at once, so the frame pointer must already
// be usable here as the parent. The set only points at the dialogs and nothing here deletes them.
// A new dialog class needs its own line, or its pointer is not filled in.
EditDialogSet MakeEditDialogs(CMainFrame* frame)
{
    EditDialogSet set;
    set.point_set = new PointSet(frame);
    set.line_set = new LineSet(frame);
    set.arc_set1 = new ArcSet1(frame);
    set.arc_set2 = new ArcSet2(frame);
    set.arc_set3 = new ArcSet3(frame);
    set.surface_set = new SurfaceSet(frame);
    set.point_copy = new PointCopy(frame);
    set.line_copy = new LineCopy(frame);
    set.surface_copy = new SurfaceCopy(frame);
    set.point_repair = new PointRepair(frame);
    set.line_repair = new LineRepair(frame);
    set.line_break = new LineBreak(frame);
    set.surface_repair = new SurfaceRepair(frame);
    set.surface_link_repair = new SurfaceLinkRepair(frame);
    set.point_del = new PointDel(frame);
    set.line_del = new LineDel(frame);
    set.surface_del = new SurfaceDel(frame);
    set.arc_divide = new ArcDivide(frame);
    set.surface_divide = new SurfaceDivide(frame);
    return set;
}
