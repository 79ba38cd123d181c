// Between the cursor in the view (logical pixels, origin top left) and the
// model, through the client size and aspect the last size left, the
// projection's half-extent, the pan, the plane in force and the drawing's
// centre and scale.
#pragma once

#include "view_model.hpp"

// The client area as the last size left it.
struct ViewWindow {
    double width = 1, height = 1;
    double aspect_x = 1, aspect_y = 1;    // the longer side's > 1, the other 1
};
// The window the last size message left; a view never sized counts as one
// pixel square.
ViewWindow ViewWindowOf(const ViewDrawState& s);

// Centre of the drawing and model units per view unit along x and y: the
// model's centre and scale, or in mesh and result display the mesh centre
// and half-size in millimetres, as the scene draws them.
struct DrawingScale {
    double centre_x, centre_y;
    double unit_x, unit_y;
};
DrawingScale DrawingScaleOf(const ViewModel& v);

struct ModelPoint {
    double x, y;
};
ModelPoint MouseToModel(const ViewModel& v, double px, double py);
// The inverse: where a model position shows in the window.
ModelPoint ModelToMouse(const ViewModel& v, double x, double y);
