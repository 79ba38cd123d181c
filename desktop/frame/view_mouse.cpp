// The view's mouse: picks by click and by band, the band of zoom-box
// mode, the middle-button pan, the wheel zoom and the right-button menu.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "view_gesture.hpp"
#include "view_navigation.hpp"

void CQuarloGUIView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    OnMouseMove(event->buttons(), p.x(), p.y());
}

void CQuarloGUIView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        QPoint p = event->position().toPoint();
        OnLButtonDown(p.x(), p.y());
    }
    // A middle press does nothing here: the pan begins with the first move that reaches
    // OnMouseMove.
    event->accept();
}

void CQuarloGUIView::mouseReleaseEvent(QMouseEvent* event)
{
    QPoint p = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        OnLButtonUp(p.x(), p.y());
        break;
    case Qt::RightButton:
        OnRButtonUp();
        break;
    case Qt::MiddleButton:
        OnMButtonUp();
        break;
    default:
        break;
    }
    event->accept();
}

void CQuarloGUIView::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CQuarloGUIView::OnMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    m_MouseX = x;
    m_MouseY = y;
    if (buttons == Qt::MiddleButton) {
        if (!m_MiddlePan) {
            // An open band has already saved the mesh modes. GestureEnd restores them before the
            // pan saves its own.
            if (m_BoxDrag)
                GestureEnd();
            // The first move only sets the anchor, and each later one pans by the step since the
            // last: moves at (100, 80) and (104, 77) pan by (4, -3).
            m_DragX = x;
            m_DragY = y;
            m_MiddlePan = 1;
            MeshModesSave(*this);
            QuickMeshMode(*this);
        } else {
            PanByPixels(*this, x - m_DragX, y - m_DragY);
            m_DragX = x;
            m_DragY = y;
        }
    } else if (buttons & Qt::LeftButton) {
        if (m_ZoomBoxMode || PickingActive(*this)) {
            // The band is anchored at the first move with the button held, not at the press. Later
            // moves shift only its x1, y1 corner.
            if (!m_BoxDrag && (m_ZoomBoxMode || m_PickMode)) {
                m_Band = {x, y, x, y};
                m_BoxDrag = 1;
                m_BandShown = 1;
                MeshModesSave(*this);
            } else {
                m_Band.x1 = x;
                m_Band.y1 = y;
            }
        }
        // OnLButtonUp does not zoom while this flag is set, so a drag made after the menu was
        // shown has to clear it.
        m_ContextMenu = 0;
    }
    update();
    if (m_MainFrame)
        m_MainFrame->StatusPaneUpdate();
}

void CQuarloGUIView::OnLButtonDown(int x, int y)
{
    LButtonPick(x, y);
    if (m_MainFrame)
        m_MainFrame->StatusPaneUpdate();
}

void CQuarloGUIView::OnLButtonUp(int x, int y)
{
    // PickingActive decides between the pick and the zoom. Both need m_BoxDrag, so GestureEnd,
    // which clears it, comes after them; a click without a drag does neither.
    if (m_PickMode && m_BoxDrag && PickingActive(*this))
        BoxPick(m_Band.x0, m_Band.y0, x, y);
    if (m_ZoomBoxMode && m_BoxDrag && !PickingActive(*this) && !m_ContextMenu) {
        m_Band.x1 = x;
        m_Band.y1 = y;
        ZoomToBox(*this, m_Band.x0, m_Band.y0, m_Band.x1, m_Band.y1);
        // Slot 2 holds the scale labels, put in rows by their widths in window pixels, so a new
        // zoom needs it compiled again.
        m_ListValid[2] = m_ListValid[3] = m_ListValid[13] = 0;
        FrameSliderZoomSet();
    }
    GestureEnd();
    update();
}

void CQuarloGUIView::OnRButtonDown(QPoint global)
{
    bool shown = m_Frame && (m_Frame->m_MeshLoaded[0] || m_Frame->m_MeshLoaded[1]);
    if (PickingActive(*this) || shown || !m_MainFrame || m_MainFrame->Commands().menus.size() < 3)
        return;
    // The model-creation menu of the menu bar, centred 50 pixels right of
    // the cursor.
    QMenu* menu = m_MainFrame->Commands().menus[2];
    menu->popup(QPoint(global.x() + 50 - menu->sizeHint().width() / 2, global.y()));
    m_ContextMenu = 1;
}

void CQuarloGUIView::OnRButtonUp()
{
    GestureEnd();
    update();
}

void CQuarloGUIView::OnMButtonUp()
{
    if (m_MiddlePan) {
        m_MiddlePan = 0;
        MeshModesRestore(*this);
        // Mode -1 draws the model. A nonzero m_MeshModeSaved makes RenderMesh draw its reduced
        // gesture picture, so it is cleared here.
        if (m_MeshMode == -1)
            m_MeshModeSaved = 0;
    }
    update();
}

void CQuarloGUIView::OnMouseWheel(int delta)
{
    // Only the main window zooms: a wheel over an open dialog does not.
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->windowTitle().startsWith(QStringLiteral("quarlo-gui")))
        return;
    // A band or pan still running gives back its saved modes first, before the save below.
    GestureEnd();
    MeshModesSave(*this);
    m_Zoom = WheelZoom(m_Zoom, delta);
    MeshModesRestore(*this);
    m_ListValid[2] = m_ListValid[3] = m_ListValid[13] = 0;
    FrameSliderZoomSet();
    update();
}

void CQuarloGUIView::GestureEnd()
{
    // Without a band or a pan there is nothing to restore, so callers may use this at every button
    // release, and a second call does nothing.
    if (!m_BoxDrag && !m_MiddlePan)
        return;
    m_BoxDrag = 0;
    m_BandShown = 0;
    m_MiddlePan = 0;
    MeshModesRestore(*this);
}

void CQuarloGUIView::FrameSliderZoomSet()
{
    if (m_MainFrame)
        m_MainFrame->SliderZoomSet();
}
