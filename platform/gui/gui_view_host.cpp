/*
 * Lets an OpenGL view run its hooks only where a context works. failure_ starts from a probe
 * shared by the process, may still be set in initializeGL, and gates the calls Qt makes to
 * initialize, resize and paint.
 */
#include "gui_view_host.hpp"

#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include "gui_app.hpp"

GuiViewHost::GuiViewHost(QWidget* parent) : QOpenGLWidget(parent), failure_(PlatformGLFailure())
{
    setFormat(gui_view_format());
    setFocusPolicy(Qt::StrongFocus);
}

GuiGLFailure GuiViewHost::PlatformGLFailure()
{
    // The static runs the probe on the first call and keeps its result; the application object
    // must exist by then.
    static const GuiGLFailure failure = [] {
        QOpenGLContext context;
        context.setFormat(gui_view_format());
        if (!context.create())
            return GuiGLFailure::no_context;
        QOffscreenSurface surface;
        // Uses the format the context really got, so that surface and context match.
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return GuiGLFailure::not_current;
        context.doneCurrent();
        return GuiGLFailure::none;
    }();
    return failure;
}

void GuiViewHost::ReportGLFailure()
{
    if (failure_ == GuiGLFailure::none || reported_)
        return;
    // Set before the hook, so a call from inside it returns at once.
    reported_ = true;
    ViewContextFailed(failure_);
}

void GuiViewHost::initializeGL()
{
    // The probe can pass and this widget's own context still fail.
    if (failure_ == GuiGLFailure::none && (!context() || !context()->isValid()))
        failure_ = GuiGLFailure::no_context;
    if (failure_ == GuiGLFailure::none) {
        ViewInitialize();
        return;
    }
    // Told after the paint that found it, not inside it.
    QMetaObject::invokeMethod(this, [this] { ReportGLFailure(); }, Qt::QueuedConnection);
}

void GuiViewHost::resizeGL(int w, int h)
{
    if (failure_ == GuiGLFailure::none)
        ViewResize(w, h);
}

void GuiViewHost::paintGL()
{
    if (failure_ == GuiGLFailure::none)
        ViewPaint();
}
