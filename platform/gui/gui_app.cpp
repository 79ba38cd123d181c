/*
 * Starts a Qt desktop program in two steps that the caller runs in order. gui_display_present only
 * reads the environment, so it needs no Qt object. gui_application_start then builds the
 * QApplication while hold_start_message stands in as the message handler: a fatal message ends the
 * process there, and the others wait in g_held until the former handler is back to receive them in
 * order.
 */
#include "gui_app.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
    // The format is a request; Qt may hand out a context that differs from it.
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

namespace {

bool set(const char* name)
{
    // A variable set to the empty string counts as not set.
    const char* v = std::getenv(name);
    return v && *v;
}

// What Qt's start said, held while it may still end in its abort.
const char* g_starting = nullptr;
// The log context is not kept, so a replayed message carries an empty one.
std::vector<std::pair<QtMsgType, QString>> g_held;

void hold_start_message(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtFatalMsg) {
        g_held.emplace_back(type, text);
        return;
    }
    // The first name that is set wins: with QT_QPA_PLATFORM=xcb and DISPLAY=:0 the line says "Qt
    // platform xcb".
    std::string where = set("QT_QPA_PLATFORM") ? std::string("Qt platform ") + std::getenv("QT_QPA_PLATFORM")
                        : set("WAYLAND_DISPLAY") ? std::string("display ") + std::getenv("WAYLAND_DISPLAY")
                        : std::string("display ") + (set("DISPLAY") ? std::getenv("DISPLAY") : "");
    std::fprintf(stderr, "%s: Error. Can't open a window on the %s (start it on a desktop or under xvfb-run).\n",
                 g_starting, where.c_str());
    std::fflush(stderr);
    // Returning would let Qt go on to its abort. _Exit also skips static destructors and exit
    // handlers while the QApplication is half built, and need not flush stdio, hence the fflush
    // before it.
    std::_Exit(1);
}

}  // namespace

bool gui_display_present(const char* program_name)
{
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM"))
        return true;
    std::fprintf(stderr,
                 "%s: Error. No display to open a window on: DISPLAY, WAYLAND_DISPLAY and "
                 "QT_QPA_PLATFORM are not set (start it on a desktop or under xvfb-run).\n",
                 program_name);
    return false;
}

std::unique_ptr<QApplication> gui_application_start(int& argc, char** argv,
                                                    const char* program_name)
{
    QCoreApplication::setOrganizationName("Orvak-System-");
    QCoreApplication::setApplicationName(program_name);
    QSurfaceFormat::setDefaultFormat(gui_view_format());
    g_starting = program_name;
    // The handler is process-wide, so it is in place only around the constructor. g_starting must
    // be set before it, since the handler prints it.
    QtMessageHandler before = qInstallMessageHandler(hold_start_message);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(before);
    for (const auto& [type, text] : g_held) {
        QMessageLogContext none;
        if (before)
            before(type, none, text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, none, text)));
    }
    g_held.clear();
    // Must follow the constructor. Under a locale with a decimal comma, "%.15g" would write 0.5 as
    // "0,5", which parse_decimal in the real-number exchange refuses.
    std::setlocale(LC_NUMERIC, "C");
    return app;
}
