// quarlo-gui: the desktop pre- and post-processor.
#include "gui_app.hpp"
#include "main_frame.hpp"

int main(int argc, char** argv)
{
    auto app = gui_application_start(argc, argv, "quarlo-gui");
    CMainFrame frame;
    frame.show();
    return app->exec();
}
