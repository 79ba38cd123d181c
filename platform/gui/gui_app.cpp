#include "gui_app.hpp"

#include <clocale>

#include <QSurfaceFormat>

#if defined(__SANITIZE_ADDRESS__)
// Leaks of the toolkit, the font and the GL libraries are theirs to mend;
// everything of ours is still reported. Linked with every program that
// starts the GUI, since this file is.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libGLX_mesa\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libdbus\n"
           "leak:libxcb\n"
           "leak:libX11\n"
           "leak:libglib\n";
}
#endif

QSurfaceFormat gui_view_format()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(16);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    return format;
}

std::unique_ptr<QApplication> gui_application_start(int& argc, char** argv,
                                                    const char* program_name)
{
    QCoreApplication::setOrganizationName("Orvak-System-");
    QCoreApplication::setApplicationName(program_name);
    QSurfaceFormat::setDefaultFormat(gui_view_format());
    auto app = std::make_unique<QApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return app;
}
