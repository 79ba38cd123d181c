// The drawing area of a desktop view: an OpenGL widget on the format of
// gui_view_format(), handing its three moments to the view. Where the
// platform gives no OpenGL context the view draws nothing and is told so.
#pragma once

#include <QOpenGLWidget>

// What the platform's OpenGL lacks for a view: nothing, a context of the
// view's format, or making such a context current.
enum class GuiGLFailure { none, no_context, not_current };

class GuiViewHost : public QOpenGLWidget {
public:
    explicit GuiViewHost(QWidget* parent = nullptr);

    // A context of the view's format tried once per process on an
    // offscreen surface. A window must not hold a view when this fails:
    // on such a platform Qt's composition of the window crashes.
    static GuiGLFailure PlatformGLFailure();
    // What failed for this view; none while it can draw.
    GuiGLFailure GLFailure() const { return failure_; }
    // ViewContextFailed once, when something failed.
    void ReportGLFailure();

protected:
    // Called with the view's context current.
    virtual void ViewInitialize() {}
    virtual void ViewResize(int, int) {}
    virtual void ViewPaint() {}
    // The context could not be made; nothing will be drawn.
    virtual void ViewContextFailed(GuiGLFailure) {}

private:
    void initializeGL() final;
    void resizeGL(int w, int h) final;
    void paintGL() final;
    GuiGLFailure failure_ = GuiGLFailure::none;
    bool reported_ = false;
};
