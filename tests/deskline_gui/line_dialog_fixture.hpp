// A real frame on the offscreen platform with message boxes scripted, and
// a small model of lines put straight into the view's stores.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLineEdit>

#include "../desktop_gui/gui_test_app.hpp"
#include "gui_message.hpp"
#include "line_dialogs.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"

class LineDialogTest : public ::testing::Test {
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
        frame.reset();
        gui_script_end();
    }

    // The dialog opened by its editing command, as from the menu.
    static void OpenByCommand(EditDialog& dialog)
    {
        dialog.RunCommand();
        ASSERT_TRUE(dialog.IsOpen());
    }

    // A point at (x, y), an existing one reused; the frame counts it.
    int Point(double x, double y)
    {
        if (int n = view->DuplicationPointCheck(x, y, 0))
            return n;
        int n = view->PointDataSet(x, y, 0, -1);
        EXPECT_NE(n, 0);
        ++frame->ModelCounts[kKindPoints];
        return n;
    }
    int Line(double x1, double y1, double x2, double y2)
    {
        int n = view->LineDataSet(Point(x1, y1), Point(x2, y2));
        EXPECT_NE(n, 0);
        ++frame->ModelCounts[kKindLines];
        return n;
    }
    // Centre (cx, cy), radius r, from a1 to a2 degrees.
    int Arc(double cx, double cy, double r, double a1, double a2)
    {
        const double k = 3.141592653589793 / 180;
        int s = Point(cx + r * std::cos(a1 * k), cy + r * std::sin(a1 * k));
        int e = Point(cx + r * std::cos(a2 * k), cy + r * std::sin(a2 * k));
        int n = view->ArcDataSet(cx, cy, 0, r, a1, a2, s, e, 10);
        EXPECT_NE(n, 0);
        ++frame->ModelCounts[kKindLines];
        ++frame->ModelCounts[3];
        return n;
    }

    // Lines picked as the view's click does: the pick list entry and the
    // dialog's list line at the same index.
    void PickLines(EditDialog& dialog, const std::vector<int>& numbers)
    {
        PickList& list = view->m_LinePickList;
        for (int number : numbers) {
            int b = -1, i = -1;
            ASSERT_TRUE(view->LineNumberSearch(number, b, i));
            ASSERT_TRUE(view->GrowPickList(list, list.count + 1));
            list.entries[list.count] = {b, i};
            dialog.ListInsert(number, list.count);
            ++list.count;
        }
    }
    std::vector<int> PickedLines() const
    {
        std::vector<int> numbers;
        const PickList& list = view->m_LinePickList;
        for (int k = 0; k < list.count; ++k)
            numbers.push_back(view->m_Lines.at(list.entries[k].block, list.entries[k].index).number);
        return numbers;
    }

    // Types text into box id as the user would (the box's own text).
    static void Type(EditDialog& dialog, int id, const std::string& text)
    {
        auto* box = qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
        ASSERT_NE(box, nullptr) << id;
        box->setText(QString::fromStdString(text));
    }

    static std::vector<std::string> Texts(const std::vector<int>& numbers)
    {
        std::vector<std::string> texts;
        for (int n : numbers)
            texts.push_back(std::to_string(n));
        return texts;
    }

    // The messages shown since the last call, then forgotten.
    std::vector<GuiMessageRecord> Messages()
    {
        std::vector<GuiMessageRecord> shown = gui_recorded_messages();
        gui_script_messages();
        return shown;
    }

    std::unique_ptr<CMainFrame> frame;
    CQuarloGUIView* view = nullptr;
};
