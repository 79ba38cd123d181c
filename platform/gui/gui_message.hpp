// Message boxes by text, caption, icon and buttons, returning the answer
// as the numeric codes the callers compare with. Tests queue the answers;
// every box shown while a script is set is recorded and not displayed.
#pragma once

#include <string>
#include <vector>

class QWidget;

enum class GuiIcon { none, stop, exclamation, information, question };
enum class GuiButtons { ok, yes_no, ok_cancel, yes_no_cancel };

inline constexpr int kGuiOk = 1;
inline constexpr int kGuiCancel = 2;
inline constexpr int kGuiYes = 6;
inline constexpr int kGuiNo = 7;

struct GuiMessageRecord {
    std::string text;
    std::string caption;
    GuiIcon icon;
    GuiButtons buttons;
    int answer;
};

int gui_message_box(QWidget* parent, const std::string& text, const std::string& caption,
                    GuiIcon icon, GuiButtons buttons = GuiButtons::ok);

// Script mode: boxes take the queued answers in order (then the first
// button: OK or Yes) and are recorded.
void gui_script_messages(std::vector<int> answers = {});
const std::vector<GuiMessageRecord>& gui_recorded_messages();
// Ends script mode and forgets the records.
void gui_script_end();
