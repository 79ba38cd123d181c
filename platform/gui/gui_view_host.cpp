#include "gui_view_host.hpp"

#include <QOpenGLContext>

#include "gui_app.hpp"

GuiViewHost::GuiViewHost(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(gui_view_format());
    setFocusPolicy(Qt::StrongFocus);
}

void GuiViewHost::initializeGL()
{
    failed_ = !context() || !context()->isValid();
    if (failed_)
        ViewContextFailed();
    else
        ViewInitialize();
}

void GuiViewHost::resizeGL(int w, int h)
{
    if (!failed_)
        ViewResize(w, h);
}

void GuiViewHost::paintGL()
{
    if (!failed_)
        ViewPaint();
}
