/*
 * Shows a modal message box and translates Qt's result into the kGui codes. While a script is on,
 * no box is built: the answer comes from the queue or a default, and the call is recorded with it.
 * Both paths read one static MessageScript, so a script applies to the whole process until
 * gui_script_end, including the boxes gui_ddx_fail opens.
 */
#include "gui_message.hpp"

#include <deque>

#include <QMessageBox>

namespace {

struct MessageScript {
    bool on = false;
    std::deque<int> answers;
    std::vector<GuiMessageRecord> shown;
};

MessageScript& script()
{
    static MessageScript s;
    return s;
}

QMessageBox::Icon qt_icon(GuiIcon icon)
{
    switch (icon) {
    case GuiIcon::stop:
        return QMessageBox::Critical;
    case GuiIcon::exclamation:
        return QMessageBox::Warning;
    case GuiIcon::information:
        return QMessageBox::Information;
    case GuiIcon::question:
        return QMessageBox::Question;
    case GuiIcon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int gui_message_box(QWidget* parent, const std::string& text, const std::string& caption,
                    GuiIcon icon, GuiButtons buttons)
{
    MessageScript& s = script();
    if (s.on) {
        // Used once the queue is empty, so ok_cancel defaults to OK. A queued answer is returned
        // as it is, without a check that the box has such a button.
        int answer =
            buttons == GuiButtons::yes_no || buttons == GuiButtons::yes_no_cancel ? kGuiYes : kGuiOk;
        if (!s.answers.empty()) {
            answer = s.answers.front();
            s.answers.pop_front();
        }
        s.shown.push_back({text, caption, icon, buttons, answer});
        return answer;
    }
    // Created without buttons; the switch below adds the set asked for.
    QMessageBox box(qt_icon(icon), QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::NoButton, parent);
    switch (buttons) {
    case GuiButtons::ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case GuiButtons::yes_no:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case GuiButtons::ok_cancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case GuiButtons::yes_no_cancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Qt's button values differ from the kGui codes, so each is mapped and none is passed through.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return kGuiYes;
    case QMessageBox::No:
        return kGuiNo;
    case QMessageBox::Cancel:
        return kGuiCancel;
    case QMessageBox::Ok:
        return kGuiOk;
    default:    // closed without a button
        // Closing gives the most reserved answer the box has: No for yes_no, Cancel where there is
        // a Cancel button, and OK when that is the only one.
        return buttons == GuiButtons::ok ? kGuiOk : buttons == GuiButtons::yes_no ? kGuiNo
                                                                                  : kGuiCancel;
    }
}

void gui_script_messages(std::vector<int> answers)
{
    MessageScript& s = script();
    s.on = true;
    s.answers.assign(answers.begin(), answers.end());
    s.shown.clear();
}

// Refers to the live list, which starting or ending a script empties.
const std::vector<GuiMessageRecord>& gui_recorded_messages() { return script().shown; }

void gui_script_end()
{
    MessageScript& s = script();
    s.on = false;
    s.answers.clear();
    s.shown.clear();
}
