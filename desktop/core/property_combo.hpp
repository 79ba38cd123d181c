// Mesh property selection of the drawing-control bar's property box.
#pragma once

#include <string>
#include <vector>

#include "view_model.hpp"

// Entries of the box ("0", then the property numbers ascending); fills the
// view's combo index table.
std::vector<std::string> PropertyComboSet(ViewModel& view);
// Applies the chosen entry: 0 all properties, k the k-th number; the mesh
// layers are redrawn.
void PropertyDisplaySet(ViewModel& view, int index);
