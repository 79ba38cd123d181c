// Dialog data exchange of floating-point boxes.
#pragma once

#include "gui_controls.hpp"

// Real box: saving reads a decimal number (a failure shows "数値を入力して
// ください。"); loading writes the value with 15 significant digits.
void gui_ddx_double(GuiDataExchange& dx, int id, double& value);
// Range check after gui_ddx_double: "%s から %s までの数値を入力してください。"
void gui_ddv_double_range(GuiDataExchange& dx, int id, double value, double min, double max);
