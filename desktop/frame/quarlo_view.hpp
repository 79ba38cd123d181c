// CQuarloGUIView: the drawing area and the model it owns. The model half
// (stores, searches, extents) is ViewModel and builds without Qt; this
// class adds the window, message boxes and redraws.
#pragma once

#include "gui_view_host.hpp"
#include "view_model.hpp"

class CQuarloGUIView : public GuiViewHost, public ViewModel {
public:
    // Sets up the model data; an allocation failure there ends the
    // program with exit status 1 after message 28.
    explicit CQuarloGUIView(QWidget* parent = nullptr);

    int ShowMessage(const std::string& text, const char* caption, MessageIcon icon,
                    MessageButtons buttons = MessageButtons::ok) override;
    void ReDraw(int kind) override;
    bool AskSavePath(std::string& path) override;

protected:
    void ViewInitialize() override;
    void ViewResize(int w, int h) override;
    void ViewPaint() override;
};
