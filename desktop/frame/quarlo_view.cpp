#include "quarlo_view.hpp"

#include <cstdlib>

#include <GL/gl.h>

#include "gui_file_dialog.hpp"
#include "gui_message.hpp"

CQuarloGUIView::CQuarloGUIView(QWidget* parent) : GuiViewHost(parent)
{
    if (!CreateModel())
        std::exit(1);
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
    return gui_message_box(this, text, caption, gui_icon, gui_buttons);
}

void CQuarloGUIView::ReDraw(int) { update(); }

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
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
}

void CQuarloGUIView::ViewResize(int w, int h) { glViewport(0, 0, w, h); }

void CQuarloGUIView::ViewPaint()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
