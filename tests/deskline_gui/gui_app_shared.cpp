// The GUI tests' one application.
#include "../desktop_gui/gui_test_app.cpp"
