// quarlo-gui: the desktop pre- and post-processor. Its one argument is the
// front end's model CSV.
#include <cstdio>
#include <cstring>

#include "gui_app.hpp"
#include "quarlo_app.hpp"

namespace {

constexpr const char* kProgram = "quarlo-gui";
constexpr const char* kUsage =
    "The desktop pre- and post-processor. Model.csv is the front end's model CSV: its\n"
    "first line asks for the model (1), the model with \"Model.geo\" (2) or \"Model.geo\"\n"
    "with \"Model_post.pst\" (3), both beside it; without it an empty model opens.\n"
    "Its files are described in desktop/README.md.\n";

// Refuses options and a second argument before a window or a file is
// touched: false after the usage on standard error.
bool arguments_taken(int argc, char** argv)
{
    const char* refused = nullptr;
    bool help = false;
    for (int k = 1; k < argc && !refused && !help; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0)
            help = true;
        else if (argv[k][0] == '-' || k > 1)
            refused = argv[k];
    }
    if (!refused && !help)
        return true;
    std::fprintf(stderr, "usage: %s [Model.csv]\n%s", kProgram, kUsage);
    if (refused)
        std::fprintf(stderr, "%s: unknown argument %s\n", kProgram, refused);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!arguments_taken(argc, argv) || !gui_display_present(kProgram))
        return 1;
    auto app = gui_application_start(argc, argv, kProgram);
    CQuarloGUIApp theApp;
    if (!theApp.InitInstance(argc, argv))
        return 1;
    return app->exec();
}
