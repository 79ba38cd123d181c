// Work of a point repair between the view and its arc-line steps.
#pragma once

#include <vector>

#include "edit_history.hpp"
#include "view_model.hpp"

struct ViewModel::RepairArcStep {
    std::vector<int> arcs;      // store positions of the arc lines at moving points
    std::vector<int> moving;    // numbers of the moving points, ascending
    double a = 0, b = 0, c = 0, d = 0;
    int mode = 0;
    std::vector<MovedArc> changes;    // one per arc line, in store order
    int points_added = 0;
};
