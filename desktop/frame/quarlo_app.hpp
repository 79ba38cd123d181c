// The application object of quarlo-gui, its empty document and the about
// box. Start-up builds the frame with its view and loads what the command
// line's model CSV asks for.
#pragma once

#include <memory>
#include <string>

#include <QDialog>

class CMainFrame;

// Holds nothing: everything the program edits lives in the view.
class CQuarloGUIDoc {};

class CAboutDlg : public QDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

class CQuarloGUIApp {
public:
    CQuarloGUIApp();
    ~CQuarloGUIApp();

    // 1 when the main window is up, 0 when start-up fails. The model CSV
    // named by the one argument is loaded before the window shows; an
    // unreadable one ends the process with exit status 1.
    int InitInstance(int argc, char** argv);
    void OnAppAbout();

    CMainFrame* Frame() const { return m_Frame.get(); }

private:
    std::unique_ptr<CQuarloGUIDoc> m_Doc;
    std::unique_ptr<CMainFrame> m_Frame;
};
