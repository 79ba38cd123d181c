/*
 * Asks for a path through Qt's file dialogs or, in script mode, takes it from a queue and records
 * the request. The mode, queue and records sit in one static FileScript, which gui_script_files
 * resets and gui_script_files_end clears. Both sources share the last steps, so a scripted answer
 * is treated like a chosen one: empty means cancelled, and a save may gain an extension.
 */
#include "gui_file_dialog.hpp"

#include <deque>
#include <filesystem>

#include <QFileDialog>

namespace {

struct FileScript {
    bool on = false;
    std::deque<std::string> answers;
    std::vector<GuiFileRequest> asked;
};

FileScript& script()
{
    static FileScript s;
    return s;
}

std::string trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::string with_extension(const std::string& path, const std::string& ext)
{
    // The extension is passed without its dot: "out" with "txt" becomes "out.txt", while "a.b"
    // stays. A leading dot starts no extension, so ".profile" becomes ".profile.txt".
    if (ext.empty() || std::filesystem::path(path).has_extension())
        return path;
    return path + "." + ext;
}

}  // namespace

std::string gui_file_filter(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= keeps the empty piece after a final bar: "A|*.a||" splits into "A", "*.a", "" and "".
    while (start <= filter.size()) {
        size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            bar = filter.size();
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::string out;
    // Parts are taken as pairs of name and pattern; a last name without a pattern is dropped.
    for (size_t k = 0; k + 1 < parts.size(); k += 2) {
        if (parts[k].empty())
            break;    // the "||" that ends the list
        if (!out.empty())
            out += ";;";
        out += parts[k] + " (" + trimmed(parts[k + 1]) + ")";
    }
    return out;
}

std::optional<std::string> gui_file_dialog(QWidget* parent, bool open, const std::string& filter,
                                           const std::string& default_name,
                                           const std::string& default_ext,
                                           const std::string& title)
{
    FileScript& s = script();
    std::string path;
    if (s.on) {
        s.asked.push_back({open, filter, default_name, default_ext, title});
        // With the queue used up, path stays empty and the request counts as cancelled.
        if (!s.answers.empty()) {
            path = s.answers.front();
            s.answers.pop_front();
        }
    } else {
        QString qfilter = QString::fromStdString(gui_file_filter(filter));
        QString name = QString::fromStdString(default_name);
        QString caption = QString::fromStdString(title);
        QString chosen = open ? QFileDialog::getOpenFileName(parent, caption, name, qfilter)
                              : QFileDialog::getSaveFileName(parent, caption, name, qfilter);
        path = chosen.toStdString();
    }
    if (path.empty())
        return std::nullopt;
    return open ? path : with_extension(path, default_ext);
}

void gui_script_files(std::vector<std::string> answers)
{
    FileScript& s = script();
    s.on = true;
    s.answers.assign(answers.begin(), answers.end());
    s.asked.clear();
}

// The reference is to the live list, which the next gui_script_files or gui_script_files_end
// empties; copy what must outlast them.
const std::vector<GuiFileRequest>& gui_recorded_file_requests() { return script().asked; }

void gui_script_files_end()
{
    FileScript& s = script();
    s.on = false;
    s.answers.clear();
    s.asked.clear();
}
