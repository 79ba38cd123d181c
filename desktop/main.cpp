// quarlo-gui: the desktop pre- and post-processor. Its one argument is the
// front end's model CSV.
#include "gui_app.hpp"
#include "quarlo_app.hpp"

int main(int argc, char** argv)
{
    auto app = gui_application_start(argc, argv, "quarlo-gui");
    CQuarloGUIApp theApp;
    if (!theApp.InitInstance(argc, argv))
        return 1;
    return app->exec();
}
