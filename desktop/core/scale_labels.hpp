// The ruler's scale labels of the view, remade when the scale, the
// drawing centre or an axis's area factor changes.
#pragma once

#include "view_model.hpp"

// Mode 2 rewrites only an axis whose area factor changed since the labels
// were made, any other mode both; marks the label layer stale.
void FormatScaleLabels(ViewModel& v, int mode);
// The frame's check before the ruler: true when the labels were remade.
bool ScaleLabelsUpdate(ViewModel& v);
