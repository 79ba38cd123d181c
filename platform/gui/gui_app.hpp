// Start of a desktop program on Qt.
#pragma once

#include <memory>

#include <QApplication>
#include <QSurfaceFormat>

// The OpenGL surface every view host asks for: compatibility profile,
// double buffer, 16-bit depth.
QSurfaceFormat gui_view_format();

// False, after one line on standard error, when there is nothing to open
// a window on: no X or Wayland display named and no Qt platform chosen.
bool gui_display_present(const char* program_name);

// Creates the application with the settings key "Orvak-System-" and the
// program's name, sets the view format as the default and puts numbers
// back to the C locale, which Qt's start switched to the user's. When Qt
// cannot open its platform (a display that does not answer), the process
// ends with exit status 1 after one line on standard error instead of
// Qt's abort; Qt's other messages of its start are passed on after it.
std::unique_ptr<QApplication> gui_application_start(int& argc, char** argv,
                                                    const char* program_name);
