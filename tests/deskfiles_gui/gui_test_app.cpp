#include "gui_test_app.hpp"

#include "gui_app.hpp"

QApplication& gui_test_app()
{
    static int argc = 1;
    static char name[] = "quarlo-gui";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it among the other
    // static objects at exit is not safe.
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return gui_application_start(argc, argv, "quarlo-gui").release();
    }();
    return *app;
}
