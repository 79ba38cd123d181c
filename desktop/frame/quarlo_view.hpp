// CQuarloGUIView: the drawing area and the model it owns. The model half
// (stores, searches, extents) is ViewModel and builds without Qt; this
// class adds the window, message boxes and redraws.
#pragma once

#include "gui_controls.hpp"
#include "gui_view_host.hpp"
#include "view_gl.hpp"
#include "view_model.hpp"

class CMainFrame;
class QImage;
class QPrinter;

class CQuarloGUIView : public GuiViewHost, public ViewModel {
public:
    // Sets up the model data; an allocation failure there ends the
    // program with exit status 1 after message 28.
    explicit CQuarloGUIView(QWidget* parent = nullptr);
    // Frees the context's lists while this view still exists.
    ~CQuarloGUIView() override;

    int ShowMessage(const std::string& text, const char* caption, MessageIcon icon,
                    MessageButtons buttons = MessageButtons::ok) override;
    void ReDraw(int kind) override;
    bool AskSavePath(std::string& path) override;
    void PropertyComboClear() override;
    void PropertyComboInit() override;

    // Zoom from trackbar position p; the projection follows.
    void SliderPosSet(int position);
    // Buttons 1000 to 1003, 1007 to 1014, 1022 and 1026 of the bar.
    void OnBarButton(int id);

    // The frame's controls (the drawing-control bar); none in a bare view.
    GuiControls* m_Bar = nullptr;
    // The frame that owns the trackbar, the scale boxes, the status pane,
    // the main menu and the dialogs' Enter; none in a bare view.
    CMainFrame* m_MainFrame = nullptr;
    // Where the view's message boxes stand while the view is in no window
    // (a platform without OpenGL); none: the view itself.
    QWidget* m_MessageOwner = nullptr;

    // The picks into the frame's open dialog (view_feeders.cpp); nothing
    // while the view has no frame.
    void PointRepairListAdd(int number, int position) override;
    void LineRepairListAdd(int number, int position) override;
    void SurfaceRepairListAdd(int number, int position) override;
    void PointCopyListAdd(int number, int position) override;
    void LineCopyListAdd(int number, int position) override;
    void SurfaceCopyListAdd(int number, int position) override;
    void PointDelListAdd(int number, int position) override;
    void LineDelListAdd(int number, int position) override;
    void SurfaceDelListAdd(int number, int position) override;
    void ArcDivideListAdd(int number, int position) override;
    void SurfaceDivideListAdd(int number, int position) override;
    void SurfaceLinkRepairListAdd(int number, int position) override;
    void SurfaceSetListAdd(int number, int position) override;
    void LineBreakListAdd(int number, int position) override;
    void LineSetPointAdd(int number, int which) override;
    int ArcSetPointAdd(double x, double y, int method) override;

    // Mouse and keyboard (client positions in logical pixels).
    void OnMouseMove(Qt::MouseButtons buttons, int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnRButtonDown(QPoint global);
    void OnRButtonUp();
    void OnMButtonUp();
    void OnMouseWheel(int delta);
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnKeyUp(int key);
    // Reset of the bar's button and of Ctrl+A; only the button rebuilds
    // the cached frame, ruler and labels.
    void OnViewReset(bool stale_lists);

    // Display lists, fonts, texts and tessellator of the current context.
    ViewGL m_GL;

    // Printing, the clipboard and image files (print_image.cpp).
    // The scene rendered with the print flag into an offscreen image of
    // w by h on a context shared with the view's; null on failure.
    QImage RenderOffscreen(int w, int h);
    // One page: the scene fitted onto the printer's page. False after a
    // message when nothing could be drawn.
    bool PrintView(QPrinter& printer, bool preview);
    // The drawing area's picture onto the clipboard.
    void OnEditCopy();
    // A BMP or JPEG file of the drawing area, by the name's extension.
    void WriteImageFile(const std::string& path);
    // The drawing area's pixels, top row first; null when none can be read.
    QImage ReadViewport();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void ViewInitialize() override;
    void ViewResize(int w, int h) override;
    void ViewPaint() override;
    // The GL message of what failed; the program goes on without drawing.
    void ViewContextFailed(GuiGLFailure failure) override;

private:
    // Ends a band or a middle-button pan and puts the saved mesh modes back.
    void GestureEnd();
    // One frame of the scene with gl's lists into the current context, of
    // a drawing area of w by h pixels.
    void PaintScene(ViewGL& gl, int w, int h);
    void FrameSliderZoomSet();
    // The context goes away (reparenting, shutdown): its lists with it.
    void ContextLost();
    void PaintBand();
};
