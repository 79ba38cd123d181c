// The status pane's item under the cursor: a point, line, surface, mesh
// node or element as the picking and identify state asks, else the
// cursor's model position; and the pane's text for it.
#pragma once

#include <string>

#include "view_mapping.hpp"

// number -1 with the cursor's model position when no item kind is asked
// for; else the item's number (0 and x, y 0 when there is none) with its
// position, or for lines and surfaces the division count or density ratio
// in x.
void StatusPointGet(const ViewModel& v, bool mesh, double& x, double& y, int& number);
// Text of pane 129; the values shown go into the frame's status members.
std::string StatusPaneText(const ViewModel& v, FrameData& frame);
