// A view model that records its message boxes instead of showing them.
#pragma once

#include <string>
#include <vector>

#include "view_model.hpp"

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon;
};

class RecordingModel : public ViewModel {
public:
    RecordingModel() { CreateModel(); }

    int ShowMessage(const std::string& text, const char* caption, MessageIcon icon,
                    MessageButtons) override
    {
        shown.push_back({text, caption, icon});
        return kAnswerOk;
    }
    void ReDraw(int kind) override { redraws.push_back(kind); }

    // Appends a point at (x, y) with automatic numbering.
    int point(double x, double y) { return PointDataSet(x, y, 0.0, -1); }

    std::vector<ShownMessage> shown;
    std::vector<int> redraws;
};
