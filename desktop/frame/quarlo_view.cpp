/*
 * Joins the model's state to the window. Bar buttons, the slider and resizes change fields of the
 * view, clear the flags of cached drawings where needed and lead to a new paint. Each paint sets
 * the projection from those fields and renders the scene, then QPainter draws the band on top. The
 * cached lists belong to the GL context, so they are released with it, and their flags are reset
 * when a context is created or lost.
 */
#include "quarlo_view.hpp"

#include <algorithm>
#include <cstdlib>

#include <QComboBox>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

#include <GL/gl.h>

#include "gui_file_dialog.hpp"
#include "gui_message.hpp"
#include "property_combo.hpp"
#include "view_gesture.hpp"
#include "view_navigation.hpp"
#include "view_render.hpp"

CQuarloGUIView::CQuarloGUIView(QWidget* parent) : GuiViewHost(parent)
{
    if (!CreateModel())
        std::exit(1);
    // The hover layers and the status pane follow the cursor.
    setMouseTracking(true);
    PickSearchesSet();
    // A tessellator error leaves its surface unfilled; the box waits for
    // the frame to end.
    m_GL.tess.on_first_error = [this] {
        // Queued, the box opens from the event loop and not from inside the paint that is
        // tessellating. With the view as context object, the call is dropped if the view is
        // destroyed first.
        QMetaObject::invokeMethod(
            this, [] { gui_message_box(nullptr, "TessError", kCaptionError, GuiIcon::stop); },
            Qt::QueuedConnection);
    };
}

CQuarloGUIView::~CQuarloGUIView()
{
    // The context outlives this part of the view: its destruction must not
    // call back into it.
    if (QOpenGLContext* c = context()) {
        disconnect(c, nullptr, this, nullptr);
        // Deleting lists acts on the current context, so this one must be current before the
        // release.
        makeCurrent();
        ViewGLRelease(m_GL);
        doneCurrent();
    }
}

int CQuarloGUIView::ShowMessage(const std::string& text, const char* caption, MessageIcon icon,
                                MessageButtons buttons)
{
    GuiIcon gui_icon = GuiIcon::none;
    switch (icon) {
    case MessageIcon::stop:
        gui_icon = GuiIcon::stop;
        break;
    case MessageIcon::exclamation:
        gui_icon = GuiIcon::exclamation;
        break;
    case MessageIcon::information:
        gui_icon = GuiIcon::information;
        break;
    case MessageIcon::question:
        gui_icon = GuiIcon::question;
        break;
    case MessageIcon::none:
        break;
    }
    GuiButtons gui_buttons = buttons == MessageButtons::yes_no      ? GuiButtons::yes_no
                             : buttons == MessageButtons::ok_cancel ? GuiButtons::ok_cancel
                             : buttons == MessageButtons::yes_no_cancel ? GuiButtons::yes_no_cancel
                                                                    : GuiButtons::ok;
    return gui_message_box(m_MessageOwner ? m_MessageOwner : this, text, caption, gui_icon,
                           gui_buttons);
}

// ReDrawStale runs before either paint request. repaint() paints before it returns, while update()
// only queues a paint and merges repeated requests into one.
void CQuarloGUIView::ReDraw(int kind)
{
    ReDrawStale(*this, kind);
    // The mesh reader's stages are shown while it runs.
    if (m_Loading)
        repaint();
    else
        update();
}

// The selection is reset even without a bar or when control 1015 is no combo box; only the widget
// part is skipped then.
void CQuarloGUIView::PropertyComboClear()
{
    m_PropertySelect = 0;
    m_SingleProperty = 0;
    if (auto* combo = m_Bar ? qobject_cast<QComboBox*>(m_Bar->GetDlgItem(1015)) : nullptr)
        combo->clear();
}

void CQuarloGUIView::PropertyComboInit()
{
    // Computed before the bar is checked, so PropertyComboSet runs on the view's state in a bare
    // view too.
    std::vector<std::string> entries = PropertyComboSet(*this);
    if (!m_Bar)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(m_Bar->GetDlgItem(1015))) {
        // Clearing and refilling would emit index changes along the way. The blocker drops them
        // until this block ends, setCurrentIndex included.
        QSignalBlocker quiet(combo);
        combo->clear();
        for (const std::string& e : entries)
            combo->addItem(QString::fromStdString(e));
        combo->setCurrentIndex(0);
    }
    // Without a frame both flags are false and the last branch applies. Loaded results take
    // precedence over a mesh.
    bool mesh = m_Frame && m_Frame->m_MeshLoaded[0] != 0;
    bool results = m_Frame && m_Frame->m_MeshLoaded[1] != 0;
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            m_Bar->EnableControl(id, on);
    };
    if (results) {
        enable({1015, 1036}, true);
        enable({1007, 1008, 1009, 1010, 1017, 1018, 1021, 1037, 1038}, false);
    } else if (mesh) {
        enable({1015, 1007, 1009, 1010}, true);
        // The check mark and the frame's record of the display mode are set together so that both
        // name 1010.
        m_Bar->CheckControl(1010, true);
        if (m_Frame)
            m_Frame->m_BarState.display_mode_button = 1010;
        enable({1017, 1018, 1021, 1036}, false);
        enable({1037, 1038}, true);
    } else {
        enable({1007, 1008, 1009, 1010, 1015, 1036, 1037, 1038}, false);
        enable({1017, 1018, 1021}, true);
    }
    m_Bar->EnableControl(1008, false);    // free faces are never offered
}

void CQuarloGUIView::SliderPosSet(int position)
{
    m_Zoom = SliderZoom(position);
    m_ListValid[2] = m_ListValid[13] = 0;
    // PaintScene returns at once while this flag is set, so the new zoom would not be drawn.
    m_EditBusy = 0;
    update();
}

void CQuarloGUIView::OnBarButton(int id)
{
    // One press pans by a twenty-fifth of the half extent at the current zoom: a half extent of 50
    // gives a step of 2.
    double step = HalfExtent(m_ViewSize, m_Zoom) / 25;
    switch (id) {
    case 1000:
        m_PanX -= step;
        break;
    case 1001:
        m_PanY += step;
        break;
    case 1002:
        m_PanY -= step;
        break;
    case 1003:
        m_PanX += step;
        break;
    case 1007:
    case 1008:
    case 1009:
    case 1010:
        // A mode of -1 is left alone. Otherwise 1007 gives 0, 1008 gives 2, 1009 gives 1 and 1010
        // gives 3. The saved mode takes the same value, so putting it back later keeps this
        // choice.
        if (m_MeshMode != -1)
            m_MeshMode = m_MeshModeSaved = id == 1007 ? 0 : id == 1008 ? 2 : id == 1009 ? 1 : 3;
        break;
    case 1011:
    case 1012:
        m_Ortho = id == 1012 ? 1 : 0;
        break;
    case 1013:
    case 1014:
        m_WhiteBack = id == 1014 ? 1 : 0;
        ListsStale(*this, 4, kListSlots - 1);
        break;
    case 1022:
        m_Quat = ViewPlaneQuaternion(m_Plane);
        m_PlaneApplied = m_Plane;
        m_ListValid[2] = m_ListValid[3] = 0;
        break;
    case 1026:
        ViewResetState(*this);
        ListsStale(*this, 0, 2);
        break;
    default:
        // An id not listed above changes nothing and asks for no repaint.
        return;
    }
    update();
}

// When no file is chosen, path keeps its former value.
bool CQuarloGUIView::AskSavePath(std::string& path)
{
    auto chosen = gui_file_dialog(this, false, "CSV Data File(*.csv)| *.csv||", {}, "csv");
    if (!chosen)
        return false;
    path = *chosen;
    return true;
}

void CQuarloGUIView::ViewInitialize()
{
    // A new context holds none of the cached drawings.
    m_ListValid.fill(0);
    // This flag runs opposite to m_ListValid: 1 asks for a rebuild here, 0 does there.
    m_TextStale.fill(1);
    ViewGLCreate(m_GL);
    // The unique connection keeps a repeated initialisation on the same context from connecting
    // twice; a new context gets its own.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CQuarloGUIView::ContextLost,
            Qt::UniqueConnection);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
}

void CQuarloGUIView::ViewContextFailed(GuiGLFailure failure)
{
    // Any failure other than not_current is reported as a failed creation.
    ShowGLError(failure == GuiGLFailure::not_current ? kGLErrMakeCurrent : kGLErrCreateContext);
}

void CQuarloGUIView::ContextLost()
{
    makeCurrent();
    ViewGLRelease(m_GL);
    doneCurrent();
    m_ListValid.fill(0);
    m_TextStale.fill(1);
}

void CQuarloGUIView::ViewResize(int w, int h)
{
    if (!ViewSizeSet(*this, w, h))
        return;
    // The width and height are logical pixels, while glViewport takes device pixels: at a ratio of
    // 1.5 a width of 801 becomes 1201.5 and is cut to 1201.
    qreal ratio = devicePixelRatioF();
    glViewport(0, 0, static_cast<GLsizei>(w * ratio), static_cast<GLsizei>(h * ratio));
    // The legend keeps its texts inside the view's width.
    for (int slot : {2, 3, 13, 60})
        m_ListValid[slot] = 0;
}

void CQuarloGUIView::ViewPaint()
{
    // The band has to come second, since the clear at the start of the scene would wipe it out.
    PaintScene(m_GL, width(), height());
    PaintBand();
}

void CQuarloGUIView::PaintScene(ViewGL& gl, int w, int h)
{
    if (m_EditBusy)
        return;
    // The painter of the band leaves its own GL state behind.
    if (QOpenGLContext* c = QOpenGLContext::currentContext())
        c->functions()->glUseProgram(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask and the scissor box, so both must be reset before it. With the
    // mask off, the old frame's depths would stay and hide parts of the new one.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_TEXTURE_2D);
    if (m_WhiteBack || m_Printing)
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    else
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The projection and the pan come from the view's state at every frame,
    // so a rebuilt context draws as the old one did.
    SceneProjection(*this, w, h);
    // The push and pop keep matrix changes made while rendering from adding up over the frames.
    glPushMatrix();
    RenderScene(*this, gl, m_Printing ? 1 : 0);
    glPopMatrix();
    glFlush();
}

void CQuarloGUIView::PaintBand()
{
    if (!m_BandShown)
        return;
    QPainter painter(this);
    painter.setPen(QPen(m_WhiteBack ? Qt::black : Qt::white, 2, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The second corner may lie left of or above the first; normalized() turns such a rectangle
    // the right way round.
    painter.drawRect(QRect(QPoint(m_Band.x0, m_Band.y0), QPoint(m_Band.x1, m_Band.y1)).normalized());
}
