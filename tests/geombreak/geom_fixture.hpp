// The journal fixture of tests/journal with the helpers the line-break and
// copy tests share.
#pragma once

#include <string>
#include <vector>

#include "../journal/journal_model.hpp"

inline std::vector<std::string> Texts(const std::vector<int>& numbers)
{
    std::vector<std::string> t;
    for (int n : numbers)
        t.push_back(std::to_string(n));
    return t;
}

// The codes recorded from entry `from` up to the top.
inline std::vector<int> CodesFrom(const Journal& j, int from)
{
    return std::vector<int>(j.h.codes.begin() + from, j.h.codes.begin() + j.h.top);
}

inline const LineRecord& LineNo(const Journal& j, int number)
{
    int b = -1, i = -1;
    EXPECT_TRUE(j.view.LineNumberSearch(number, b, i)) << "line " << number;
    return j.view.m_Lines.at(b, i);
}

inline const PointRecord& PointNo(const Journal& j, int number)
{
    int b = -1, i = -1;
    EXPECT_TRUE(j.view.PointNumberSearch(number, b, i)) << "point " << number;
    return j.view.m_Points.at(b, i);
}

// Undo reaches `before`, redo `after`, each in one step.
inline void ExpectOneStepRoundTrip(Journal& j, const ModelSnapshot& before,
                                   const ModelSnapshot& after)
{
    int top = j.h.top;
    j.frame.OnEditUndo();
    EXPECT_EQ(Snap(j), before);
    j.frame.OnEditRedo();
    EXPECT_EQ(j.h.top, top);
    EXPECT_EQ(Snap(j), after);
}
