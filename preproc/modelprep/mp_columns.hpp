// Temperature columns of a material: the column an element takes and the
// values interpolated at its temperature.
#pragma once

#include <span>

#include "mp_model.hpp"

// The column whose temperature is nearest t; a tie keeps the earlier column.
// cols: at least one column.
int mp_choose_column(std::span<const mp_column> cols, double t);

// The value `field` at temperature t, linear between the two neighbouring
// columns that enclose t and extrapolated from the end pair beyond the first
// or last column; a pair closer than 1e-6 in temperature gives the value of
// its base column. cols: at least one column, temperatures ascending.
double mp_interpolate(std::span<const mp_column> cols, double t, double mp_column::*field);
