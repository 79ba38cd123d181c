// CQuarloGUIView: the drawing area and the model it owns. The model half
// (stores, searches, extents) is ViewModel and builds without Qt; this
// class adds the window, message boxes and redraws.
#pragma once

#include "gui_controls.hpp"
#include "gui_view_host.hpp"
#include "view_model.hpp"

class QImage;
class QPrinter;

class CQuarloGUIView : public GuiViewHost, public ViewModel {
public:
    // Sets up the model data; an allocation failure there ends the
    // program with exit status 1 after message 28.
    explicit CQuarloGUIView(QWidget* parent = nullptr);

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

    // Printing, the clipboard and image files (print_image.cpp).
    int m_Printing = 0;    // 1 while the scene renders for the printer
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
    void ViewInitialize() override;
    void ViewResize(int w, int h) override;
    void ViewPaint() override;
};
