/*
 * Brings the program up: InitInstance creates the document and the main frame, gives the frame a
 * handler for the about box, loads the model into the frame's view and only then shows the window.
 * The frame has to exist first, because the GL report and the load both work on its view. The
 * about box is a modal dialog built anew for each request.
 */
#include "quarlo_app.hpp"

#include <cstdio>
#include <cstdlib>
#include <new>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frame_errors.hpp"
#include "gui_message.hpp"
#include "link_file.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"
#include "view_messages.hpp"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("バージョン情報 quarlo-gui"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("quarlo-gui Version 1.32"), this));
    layout->addWidget(new QLabel(QStringLiteral("Quarlo Version 6.5"), this));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
}

CQuarloGUIApp::CQuarloGUIApp() = default;
CQuarloGUIApp::~CQuarloGUIApp() = default;

int CQuarloGUIApp::InitInstance(int argc, char** argv)
{
    m_Doc = std::make_unique<CQuarloGUIDoc>();
    try {
        m_Frame = std::make_unique<CMainFrame>();
    } catch (const std::bad_alloc&) {
        // Without its journal the frame cannot record an edit: give up.
        gui_message_box(nullptr, FrameErrorText(0), kCaptionError, GuiIcon::stop);
        std::exit(1);
    }
    m_Frame->SetAboutHandler([this] { OnAppAbout(); });
    // Without OpenGL the program says so and goes on without drawing.
    m_Frame->View()->ReportGLFailure();
    // Without an argument the path is empty and LinkFileRead is still called; a nonzero result
    // ends the process before the window shows.
    std::string path = argc > 1 && argv[1] ? argv[1] : "";
    if (LinkFileRead(*m_Frame->View(), *m_Frame, path) != 0) {
        std::fprintf(stderr, "quarlo-gui: Error. Can't read the model file %s: its first two lines "
                             "must hold the load kind and the model flag.\n",
                     path.c_str());
        std::exit(1);
    }
    m_Frame->show();
    // Keys reach the frame at once, also where no window manager gives it
    // the focus.
    m_Frame->activateWindow();
    return 1;
}

void CQuarloGUIApp::OnAppAbout()
{
    // The frame is the dialog's parent, yet the dialog lives on the stack: exec() blocks until it
    // closes, and it is destroyed here.
    CAboutDlg dlg(m_Frame.get());
    dlg.exec();
}
