// CMainFrame: the top-level window of quarlo-gui: menu bar, toolbar,
// status bar and the drawing-control bar around the one view. It turns
// commands into calls on the view and keeps which commands are available.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QTimer>

#include "frame_data.hpp"
#include "view_gesture.hpp"
#include "journal_frame.hpp"
#include "gui_controls.hpp"
#include "gui_resources.hpp"
#include "point_dialogs.hpp"

class CQuarloGUIView;
class QDockWidget;
class QLabel;
class QPrinter;
class QStatusBar;
class QToolBar;

class CMainFrame : public GuiFrameBase, public JournalFrame {
public:
    // Builds the window (the view, the bars, the menus), places it for the
    // primary screen and resets the control state for an empty model.
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Size and place for a display whose maximized window is `maximized`.
    void PreCreateWindow(QSize maximized);

    // Runs command id: its handler, if any, then the enabling rules.
    void OnCommand(int id);
    // Applies the enabling rules and ticks to every command.
    void UpdateCommandUI();

    void ControlStateReset();
    void ControlStateExchange(int direction) override;
    void MenuLockSet();
    void MenuLockReset();
    bool MenuLocked() const { return m_MenuLocked; }
    int FrameErrorShow(int code) override;
    void BarFollowView() override;
    void MeshControlsSet(bool shown) override;
    // Command 57664 (the about box) runs handler.
    void SetAboutHandler(std::function<void()> handler) { m_Handlers[57664] = std::move(handler); }

    // Trackbar 1016 from the view's zoom; scale boxes back to 1.
    void SliderZoomSet();
    void SpinScaleReset();
    // Pane 129: the item or model position under the cursor.
    void StatusPaneUpdate();
    QLabel* StatusPane() const { return m_Pane129; }
    // Enter in the view: runs the OK of dialog target and answers true when
    // the view picks for that dialog (the frame sets the editing dialogs').
    std::function<bool(EnterTarget)> m_EnterFeeder;

    CQuarloGUIView* View() const { return m_View; }
    QAction* Command(int id) const { return m_Commands.action(id); }
    const GuiCommands& Commands() const { return m_Commands; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QDockWidget* DrawBar() const { return m_wndDrawBar; }
    // Commands that ran a handler, for the tests of the key table.
    int HandledCount() const { return m_Handled; }

    // File, mesh and display commands (file_commands.cpp).
    void OnFileNew();
    void OnModelRead();
    void OnDxfImport();
    void OnMeshRead2D();
    void OnMeshRead3D();
    void OnResultRead();
    void OnModelSaveAs();
    void OnImageSave();
    void OnMeshDelete();
    void OnAutoSurface();
    void OnDrawBarToggle();
    void OnZoomBoxToggle();
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // The close question: true when the window may go.
    bool OnClose();
    // Stands in for the view's automatic surface creation when set (tests).
    std::function<void()> m_AutoSurfaceEdit;
    // The printer the print, preview and setup commands share.
    QPrinter& Printer();

    // The nineteen editing commands (edit_commands.cpp): the first call
    // opens the dialog, a call from the dialog's OK or Cancel reports.
    void OnPointCreate();
    void OnLineCreate();
    void OnArcCreate1();
    void OnArcCreate2();
    void OnArcCreate3();
    void OnSurfaceCreate();
    void OnPointCopy();
    void OnLineCopy();
    void OnSurfaceCopy();
    void OnPointRepair();
    void OnLineRepair();
    void OnLineBreak();
    void OnSurfaceRepair();
    void OnSurfaceLinkRepair();
    void OnPointDelete();
    void OnLineDelete();
    void OnSurfaceDelete();
    void OnArcDivide();
    void OnSurfaceDivide();
    // The editing dialogs, one instance each.
    EditDialogSet& Dialogs() { return m_Dialogs; }

    // Feeders of the open dialog (pick_feeders.cpp): a record number into
    // its list box 1004 at position.
    void PointCopyListAdd(int number, int position);
    void LineCopyListAdd(int number, int position);
    void SurfaceCopyListAdd(int number, int position);
    void PointRepairListAdd(int number, int position);
    void LineRepairListAdd(int number, int position);
    void SurfaceRepairListAdd(int number, int position);
    void PointDelListAdd(int number, int position);
    void LineDelListAdd(int number, int position);
    void SurfaceDelListAdd(int number, int position);
    void ArcDivideListAdd(int number, int position);
    void SurfaceDivideListAdd(int number, int position);
    void SurfaceLinkRepairListAdd(int number, int position);
    void SurfaceSetListAdd(int number, int position);
    void LineBreakListAdd(int number, int position);
    void LineSetPointAdd(int number, int which);
    int ArcSetPointAdd(double x, double y, int method);
    // Enter in the view: the dialog's OK.
    void PointCopyEnter();
    void LineCopyEnter();
    void SurfaceCopyEnter();
    void PointRepairEnter();
    void LineRepairEnter();
    void SurfaceRepairEnter();
    void PointDelEnter();
    void LineDelEnter();
    void SurfaceDelEnter();
    void ArcDivideEnter();
    void SurfaceDivideEnter();
    void SurfaceLinkRepairEnter();
    void SurfaceSetEnter();
    void LineBreakEnter();
    void LineSetEnter();
    void ArcSetEnter(int method);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnCreateBars();
    void ConnectDrawBar();
    // The view's label and result flags from the bar's check boxes.
    void SetLabelFlags();
    void SetHandlers();
    void SetFileHandlers();
    // Before a load: backup, control state, unchanged, the load entry.
    void LoadPrepare();
    // Enables the bar's controls that fit the restored flags.
    void EnableBarForFlags();
    void ApplyMenuLock(bool locked);

    // The view while it is in no window (a platform without OpenGL); it
    // outlives the frame's other members as a child would.
    std::unique_ptr<CQuarloGUIView> m_OwnedView;
    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QDockWidget* m_wndDrawBar = nullptr;
    QLabel* m_Pane129 = nullptr;
    CQuarloGUIView* m_View = nullptr;
    GuiCommands m_Commands;
    std::map<int, std::function<void()>> m_Handlers;
    QTimer m_ToolbarTimer;
    std::shared_ptr<QPrinter> m_Printer;
    bool m_MenuLocked = false;
    int m_Handled = 0;
    EditDialogSet m_Dialogs;
    void SetEditHandlers();
    void SetEnterFeeder();
};
