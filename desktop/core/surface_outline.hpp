// The outline of a model surface as the drawing walks it (its vertices,
// each arc line's inner division points after the vertex it starts from),
// the test of a point against the surface's boundary, and the point its
// number label is placed at.
#pragma once

#include <vector>

#include "view_model.hpp"

struct OutlinePoint {
    double x, y;
};

// Outline of the surface at (block, index) in model coordinates. False
// when a boundary point or line cannot be found (out then incomplete).
// first_of_vertex, when given, receives the outline position of each
// boundary vertex.
bool SurfaceOutline(const ViewModel& v, int block, int index, std::vector<OutlinePoint>& out,
                    std::vector<int>* first_of_vertex = nullptr);

// 0 strictly inside, 1 outside or within 1e-6 of the boundary (also for a
// surface without boundary lines), -1 when a boundary point or line is
// missing. Non-zero winding of the boundary around the point.
int PointInSurface(const ViewModel& v, int block, int index, double x, double y);

// Where the surface's number goes: the boundary's centre when inside, else
// the first inside centre of three consecutive outline points starting at
// each vertex in turn. False when no candidate lies inside.
bool SurfaceLabelPoint(const ViewModel& v, int block, int index, double& x, double& y);

// Point of an arc line at angle degrees.
OutlinePoint ArcPointAt(const LineRecord& arc, double degrees);
// Start and end angle of an arc line with the end above the start.
void ArcSpan(const LineRecord& arc, double& s, double& e);
