// Open and save file dialogs with filters written "Name|*.ext|...||".
// Tests queue the answers (a path, or "" for Cancel) and read what was
// asked.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

struct GuiFileRequest {
    bool open;
    std::string filter;        // as given
    std::string default_name;
    std::string default_ext;
    std::string title;
};

// The chosen path, or nothing when cancelled. A save adds the default
// extension to a name that has none.
std::optional<std::string> gui_file_dialog(QWidget* parent, bool open, const std::string& filter,
                                           const std::string& default_name = {},
                                           const std::string& default_ext = {},
                                           const std::string& title = {});

// "Name|*.ext|Other|*.o||" as Qt writes filters ("Name (*.ext);;Other (*.o)").
std::string gui_file_filter(const std::string& filter);

void gui_script_files(std::vector<std::string> answers);
const std::vector<GuiFileRequest>& gui_recorded_file_requests();
void gui_script_files_end();
