// A real frame on the offscreen platform with a small model, and the
// steps a user takes in the point and surface dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

#include "../desktop_gui/gui_test_app.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"

// The formula boxes of the copy and repair dialogs, in the order of
// their values.
inline constexpr int kFormulaBoxes[7] = {1005, 1006, 1027, 1029, 1030, 1031, 1032};

class PointDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui_test_app();
        fresh();
    }
    void TearDown() override
    {
        frame.reset();
        gui_script_end();
    }
    // A new frame with an empty model, no message shown yet.
    void fresh()
    {
        frame.reset();
        gui_script_messages();
        frame = std::make_unique<CMainFrame>();
        view = frame->View();
        dialogs = &frame->Dialogs();
    }

    // The create commands' effect: append and count.
    int point(double x, double y)
    {
        int n = view->PointDataSet(x, y, 0, -1);
        EXPECT_NE(n, 0);
        ++frame->ModelCounts[0];
        frame->EditState[0] = 1;
        return n;
    }
    int line(int a, int b)
    {
        int n = view->LineDataSet(a, b);
        EXPECT_NE(n, 0);
        ++frame->ModelCounts[1];
        frame->EditState[1] = 1;
        return n;
    }
    // The square (x, y) to (x + 1, y + 1): its four lines.
    std::vector<int> square(double x, double y)
    {
        int p = point(x, y);
        point(x + 1, y);
        point(x + 1, y + 1);
        point(x, y + 1);
        return {line(p, p + 1), line(p + 1, p + 2), line(p + 2, p + 3), line(p + 3, p)};
    }
    // Squares A (0,0)-(1,1) and B (1,0)-(2,1) sharing line 2 (x = 1):
    // points 1 to 6, lines 1 to 7, boundaries kSquareA and kSquareB.
    void two_squares()
    {
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}})
            point(x, y);
        for (auto [s, e] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}, {2, 5}, {5, 6}, {6, 3}})
            line(s, e);
    }
    const std::vector<int> kSquareA{1, 2, 3, 4}, kSquareB{5, 6, 7, 2};

    void surface(const std::vector<int>& lines)
    {
        ASSERT_EQ(view->SurfaceDataSet(Texts(lines), static_cast<int>(lines.size()), 1), 1);
        ++frame->ModelCounts[2];
        frame->EditState[2] = 1;
    }

    static std::vector<std::string> Texts(const std::vector<int>& numbers)
    {
        std::vector<std::string> t;
        for (int n : numbers)
            t.push_back(std::to_string(n));
        return t;
    }

    // Opened as the menu opens it; directly while the command only reports.
    void open(EditDialog* d)
    {
        d->RunCommand();
        if (!d->IsOpen())
            d->Open();
        ASSERT_TRUE(d->IsOpen());
    }
    // Records listed as the view's picks list them.
    void pick(EditDialog* d, const std::vector<int>& numbers)
    {
        for (std::size_t k = 0; k < numbers.size(); ++k)
            d->ListInsert(numbers[k], static_cast<int>(k));
    }
    // Boundary lines picked for a new surface: the list box and the view's
    // boundary list.
    void pick_boundary(const std::vector<int>& lines)
    {
        PickList& list = view->m_SurfaceCreateList;
        ASSERT_TRUE(view->GrowPickList(list, static_cast<int>(lines.size())));
        list.count = 0;
        for (int n : lines) {
            int b = -1, i = -1;
            ASSERT_TRUE(view->LineNumberSearch(n, b, i));
            list.entries[list.count++] = {b, i};
        }
        pick(dialogs->surface_set, lines);
    }
    // OK with the view's first allocation failing.
    void ok_without_memory(EditDialog* d)
    {
        int calls = 0;
        view->m_AllocFault = [&calls] { return calls++ == 0; };
        d->OnBnClickedOk();
        view->m_AllocFault = nullptr;
    }
    void click(EditDialog* d, int id)
    {
        auto* b = qobject_cast<QAbstractButton*>(d->GetDlgItem(id));
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    void type(EditDialog* d, int id, const std::string& text)
    {
        auto* box = qobject_cast<QLineEdit*>(d->GetDlgItem(id));
        ASSERT_NE(box, nullptr) << id;
        box->setText(QString::fromStdString(text));
    }

    // How often text was shown, and with which caption the last time.
    int shown(const std::string& text, std::string* caption = nullptr) const
    {
        int count = 0;
        for (const GuiMessageRecord& m : gui_recorded_messages()) {
            if (m.text == text) {
                ++count;
                if (caption)
                    *caption = m.caption;
            }
        }
        return count;
    }

    const PointRecord& point_at(int number) const
    {
        int b = -1, i = -1;
        EXPECT_TRUE(view->PointNumberSearch(number, b, i)) << number;
        return view->m_Points.at(b, i);
    }

    std::unique_ptr<CMainFrame> frame;
    CQuarloGUIView* view = nullptr;
    EditDialogSet* dialogs = nullptr;
};
