// A main frame on the offscreen platform with its message boxes scripted,
// and the model built the way the creation commands build it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../desktop_gui/gui_test_app.hpp"
#include "edit_history.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"

// Drives a real CMainFrame and its view with no user present. SetUp starts the application, then
// message scripting, then the frame. The helpers add data through the view and then raise the
// frame's ModelCounts and EditState themselves; they return the new number, or 0 when nothing was
// added and the bookkeeping stays untouched.
class EditFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui_test_app();
        gui_script_messages();
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
    }
    void TearDown() override
    {
        // The frame goes first, so a box shown while it is being destroyed still meets the script.
        frame.reset();
        gui_script_end();
    }

    int point(double x, double y)
    {
        int n = view->PointDataSet(x, y, 0, -1);
        if (n != 0) {
            ++frame->ModelCounts[kKindPoints];
            frame->EditState[kKindPoints] = 1;
        }
        return n;
    }
    int line(int a, int b)
    {
        int n = view->LineDataSet(a, b);
        if (n != 0) {
            ++frame->ModelCounts[kKindLines];
            frame->EditState[kKindLines] = 1;
        }
        return n;
    }
    int surface(const std::vector<int>& lines)
    {
        std::vector<std::string> texts;
        for (int l : lines)
            texts.push_back(std::to_string(l));
        int n = view->SurfaceDataSet(texts, static_cast<int>(texts.size()), 1);
        if (n != 0) {
            ++frame->ModelCounts[kKindSurfaces];
            frame->EditState[kKindSurfaces] = 1;
        }
        return n;
    }
    // The unit square as points 1-4, lines 1-4 and, when asked, surface 1.
    void square(bool with_surface)
    {
        // Only the first element names std::pair; the loop deduces the type from it and the bare
        // braces follow.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
            point(x, y);
        for (int k = 1; k <= 4; ++k)
            line(k, k % 4 + 1);
        if (with_surface)
            surface({1, 2, 3, 4});
    }

    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const GuiMessageRecord& r : gui_recorded_messages())
            out.push_back(r.text);
        return out;
    }
    // Forgets the boxes shown so far.
    void forget_messages() { gui_script_messages(); }

    std::unique_ptr<CMainFrame> frame;
    // Borrowed from the frame, so it dangles once TearDown resets it.
    CQuarloGUIView* view = nullptr;
};
