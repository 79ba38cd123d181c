// Pane 129 of the status bar: what lies under the cursor, refreshed by the
// view's mouse moves and by the frame's idle timer.
#include <QLabel>

#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "status_point.hpp"

void CMainFrame::StatusPaneUpdate()
{
    if (!m_Pane129 || !m_View)
        return;
    m_Pane129->setEnabled(true);
    m_Pane129->setText(QString::fromStdString(StatusPaneText(*m_View, *this)));
}
