// The drawing-control bar (template 101): its controls built by id into
// the frame's control table, in the template's order and groups.
#pragma once

class GuiControls;
class QWidget;

// The bar's page; every control is registered with controls by its id.
QWidget* DrawBarBuild(QWidget* parent, GuiControls& controls);
