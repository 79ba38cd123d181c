// A view model for the file tests: records message boxes, answers them
// from a queue (then OK or Yes), and owns a frame.
#pragma once

#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "view_model.hpp"

// One message box as ShowMessage recorded it. The icon is not kept, so a test can check only text,
// caption and buttons.
struct ShownBox {
    std::string text;
    std::string caption;
    MessageButtons buttons;
};

// Both questions to the user, message box and save path, are recorded and answered at once from
// queues that the test fills beforehand.
class FilesModel : public ViewModel {
public:
    FilesModel()
    {
        CreateModel();
        // Points into this object, so it holds only while the object stays where it is.
        m_Frame = &frame;
    }

    int ShowMessage(const std::string& text, const char* caption, MessageIcon,
                    MessageButtons buttons) override
    {
        shown.push_back({text, caption, buttons});
        // A queued answer is returned unchecked against the buttons, so the queue must follow the
        // order of the boxes.
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MessageButtons::ok || buttons == MessageButtons::ok_cancel ? kAnswerOk
                                                                                    : kAnswerYes;
    }
    bool AskSavePath(std::string& path) override
    {
        ++save_dialogs;
        // With nothing queued the dialog counts as cancelled: path stays untouched, though the
        // call has been counted.
        if (save_answers.empty())
            return false;
        path = save_answers.front();
        save_answers.pop_front();
        return true;
    }

    int point(double x, double y) { return PointDataSet(x, y, 0.0, -1); }
    // Texts shown, in order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> t;
        for (const ShownBox& b : shown)
            t.push_back(b.text);
        return t;
    }
    bool showed(const std::string& text) const
    {
        for (const ShownBox& b : shown)
            if (b.text == text)
                return true;
        return false;
    }

    FrameData frame;
    std::vector<ShownBox> shown;
    std::deque<int> answers;
    std::deque<std::string> save_answers;
    int save_dialogs = 0;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the file can be read on return.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path)
{
    // Binary mode keeps line ends as stored. A file that cannot be opened reads as an empty
    // string, just like an empty one.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
