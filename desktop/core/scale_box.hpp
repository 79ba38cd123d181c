// The area scale boxes of the drawing-control bar (X, Y, Z factors).
#pragma once

#include <string>

// The factor a box's text gives: its leading decimal digits read unsigned
// (none reads as 0), brought into 1 to 999. rewrite tells whether the box
// must be written back because the text was out of range.
int ScaleBoxValue(const std::string& text, bool& rewrite);
