// The drawing area of a desktop view: an OpenGL widget on the format of
// gui_view_format(), handing its three moments to the view.
#pragma once

#include <QOpenGLWidget>

class GuiViewHost : public QOpenGLWidget {
public:
    explicit GuiViewHost(QWidget* parent = nullptr);

protected:
    // Called with the view's context current.
    virtual void ViewInitialize() {}
    virtual void ViewResize(int, int) {}
    virtual void ViewPaint() {}
    // The context could not be made; nothing will be drawn.
    virtual void ViewContextFailed() {}

private:
    void initializeGL() final;
    void resizeGL(int w, int h) final;
    void paintGL() final;
    bool failed_ = false;
};
