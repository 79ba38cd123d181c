// The colour scale of the result display and the number texts of the
// ruler and the legend.
#pragma once

#include <array>
#include <string>

// Colour of level x, blue (0) through cyan, green and yellow to red (511).
// Outside 0 to 511 the outputs are left as they are: callers set them and
// pass clamped levels.
void ColourMap(double x, double& r, double& g, double& b);

// Ruler label j (0 to 11) of an axis with drawing centre c and length per
// view unit u (model scale times the axis's area factor).
std::string ScaleLabel(int j, double c, double u, bool x_axis);
std::array<std::string, 12> ScaleLabels(double c, double u, bool x_axis);
// Legend texts from min (0) to max (10) of the shown quantity.
std::array<std::string, 11> LegendLabels(double min, double max);
// Names of the result quantities by index, as the bar's result list and
// the legend show them.
inline constexpr std::array<const char*, 6> kResultQuantities{"Bx", "By", "Bz", "Babs", "Pabs", "GVAL"};
