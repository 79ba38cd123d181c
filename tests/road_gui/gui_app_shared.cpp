// The GUI tests' one application, shared with the frame's GUI tests.
#include "../desktop_gui/gui_test_app.cpp"
