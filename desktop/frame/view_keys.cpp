// The view's keys: Enter as the OK of the open editing dialog, Ctrl+A as
// a reset of position, zoom and area scale.
#include <QKeyEvent>

#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "view_gesture.hpp"

void CQuarloGUIView::keyPressEvent(QKeyEvent* event)
{
    OnKeyDown(event->key(), event->modifiers());
    GuiViewHost::keyPressEvent(event);
}

void CQuarloGUIView::keyReleaseEvent(QKeyEvent* event)
{
    OnKeyUp(event->key());
    GuiViewHost::keyReleaseEvent(event);
}

void CQuarloGUIView::focusOutEvent(QFocusEvent* event)
{
    // A Ctrl released in another window never comes here.
    m_CtrlDown = 0;
    GuiViewHost::focusOutEvent(event);
}

void CQuarloGUIView::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_MainFrame && m_MainFrame->m_EnterFeeder) {
            for (EnterTarget target : kEnterOrder)
                if (m_MainFrame->m_EnterFeeder(target))
                    break;
        }
    } else if (key == Qt::Key_Control) {
        m_CtrlDown = 1;
    } else if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
        OnViewReset(false);
    }
    update();
}

void CQuarloGUIView::OnKeyUp(int key)
{
    if (key == Qt::Key_Control)
        m_CtrlDown = 0;
}

void CQuarloGUIView::OnViewReset(bool stale_lists)
{
    ViewResetState(*this);
    if (stale_lists)
        ListsStale(*this, 0, 2);
    update();
    if (m_MainFrame) {
        m_MainFrame->SliderZoomSet();
        m_MainFrame->SpinScaleReset();
    }
}
