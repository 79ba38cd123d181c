// The journal fixture with the helpers the repair, division and automatic
// surface tests share.
#pragma once

#include <string>
#include <vector>

#include "../journal/journal_model.hpp"

inline std::vector<std::string> Texts(const std::vector<int>& numbers)
{
    std::vector<std::string> texts;
    for (int n : numbers)
        texts.push_back(std::to_string(n));
    return texts;
}

inline const PointRecord& PointOf(const ViewModel& v, int number)
{
    int b = -1, i = -1;
    EXPECT_TRUE(v.PointNumberSearch(number, b, i)) << "point " << number;
    return v.m_Points.at(b, i);
}

inline const LineRecord& LineOf(const ViewModel& v, int number)
{
    int b = -1, i = -1;
    EXPECT_TRUE(v.LineNumberSearch(number, b, i)) << "line " << number;
    return v.m_Lines.at(b, i);
}

// The codes from `from` to the top, oldest first.
inline std::vector<int> CodesFrom(const EditHistory& h, int from)
{
    return std::vector<int>(h.codes.begin() + from, h.codes.begin() + h.top);
}

// The unit square (0,0), (1,0), (1,1), (0,1) as points 1-4, lines 1-4
// and, when asked, surface 1; `dx` shifts it along x.
struct Square {
    int first_point, first_line;
};
inline Square AddSquare(Journal& j, double dx, bool surface)
{
    Square s{j.point(dx, 0), 0};
    j.point(dx + 1, 0);
    j.point(dx + 1, 1);
    j.point(dx, 1);
    int p = s.first_point;
    s.first_line = j.line(p, p + 1);
    j.line(p + 1, p + 2);
    j.line(p + 2, p + 3);
    j.line(p + 3, p);
    int l = s.first_line;
    if (surface)
        j.surface({l, l + 1, l + 2, l + 3});
    return s;
}
