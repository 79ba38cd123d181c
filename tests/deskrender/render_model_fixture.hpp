// Small models for the rendering tests: a 10 mm square and, beside it, a
// half disc of radius 5 (a straight line closed by an arc line).
#pragma once

#include <string>
#include <vector>

#include "view_model.hpp"

// Appends the square as points 1-4, lines 1-4, surface 1.
inline void AddSquare(ViewModel& v, double x0 = 0, double y0 = 0, double side = 10)
{
    int p = v.m_Points.last_number();
    v.PointDataSet(x0, y0, 0, p + 1);
    v.PointDataSet(x0 + side, y0, 0, p + 2);
    v.PointDataSet(x0 + side, y0 + side, 0, p + 3);
    v.PointDataSet(x0, y0 + side, 0, p + 4);
    int l = v.m_Lines.last_number();
    std::vector<std::string> lines;
    for (int k = 0; k < 4; ++k) {
        v.LineDataSet(p + 1 + k, p + 1 + (k + 1) % 4);
        lines.push_back(std::to_string(l + 1 + k));
    }
    v.SurfaceDataSet(lines, 4, 1);
}

// Half disc over the diameter (cx - r, 0) to (cx + r, 0), the arc from 0
// to 180 degrees in `division` chords.
inline void AddHalfDisc(ViewModel& v, double cx, double r, int division)
{
    int p = v.m_Points.last_number();
    v.PointDataSet(cx - r, 0, 0, p + 1);
    v.PointDataSet(cx + r, 0, 0, p + 2);
    int l = v.m_Lines.last_number();
    v.LineDataSet(p + 1, p + 2);
    v.ArcDataSet(cx, 0, 0, r, 0, 180, p + 2, p + 1, division);
    v.SurfaceDataSet({std::to_string(l + 1), std::to_string(l + 2)}, 2, 1);
}
