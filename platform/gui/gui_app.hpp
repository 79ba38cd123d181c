// Start of a desktop program on Qt.
#pragma once

#include <memory>

#include <QApplication>
#include <QSurfaceFormat>

// The OpenGL surface every view host asks for: compatibility profile,
// double buffer, 16-bit depth.
QSurfaceFormat gui_view_format();

// Creates the application with the settings key "Orvak-System-" and the
// program's name, sets the view format as the default and puts numbers
// back to the C locale, which Qt's start switched to the user's.
std::unique_ptr<QApplication> gui_application_start(int& argc, char** argv,
                                                    const char* program_name);
