// The view's picks handed to the frame's feeders of the open dialog.
#include "main_frame.hpp"
#include "quarlo_view.hpp"

// Each use defines one view method that passes its arguments to the frame's method of the same
// name; without a frame the pick is dropped. LineSetPointAdd fits too, since only the parameter
// types count, not their names.
#define QUARLO_FORWARD_LIST(name)                        \
    void CQuarloGUIView::name(int number, int position)  \
    {                                                    \
        if (m_MainFrame)                                 \
            m_MainFrame->name(number, position);         \
    }

QUARLO_FORWARD_LIST(PointRepairListAdd)
QUARLO_FORWARD_LIST(LineRepairListAdd)
QUARLO_FORWARD_LIST(SurfaceRepairListAdd)
QUARLO_FORWARD_LIST(PointCopyListAdd)
QUARLO_FORWARD_LIST(LineCopyListAdd)
QUARLO_FORWARD_LIST(SurfaceCopyListAdd)
QUARLO_FORWARD_LIST(PointDelListAdd)
QUARLO_FORWARD_LIST(LineDelListAdd)
QUARLO_FORWARD_LIST(SurfaceDelListAdd)
QUARLO_FORWARD_LIST(ArcDivideListAdd)
QUARLO_FORWARD_LIST(SurfaceDivideListAdd)
QUARLO_FORWARD_LIST(SurfaceLinkRepairListAdd)
QUARLO_FORWARD_LIST(SurfaceSetListAdd)
QUARLO_FORWARD_LIST(LineBreakListAdd)
QUARLO_FORWARD_LIST(LineSetPointAdd)

#undef QUARLO_FORWARD_LIST

int CQuarloGUIView::ArcSetPointAdd(double x, double y, int method)
{
    // Unlike the feeders above, this one returns a value, so without a frame it answers 4 itself.
    return m_MainFrame ? m_MainFrame->ArcSetPointAdd(x, y, method) : 4;
}
