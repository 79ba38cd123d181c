/*
 * Builds the main window around one view and keeps the commands, the drawing bar and the view in
 * step. Menu, toolbar and accelerator commands meet in OnCommand, which looks up a handler by id
 * and then refreshes the enabled and ticked states. Bar controls bypass that path: ConnectDrawBar
 * ties their signals straight to the view. In the other direction ControlStateExchange and
 * BarFollowView write stored state back into the controls, blocking signals where an echo would
 * change the view again. An open editing dialog locks most menus and closing through
 * ApplyMenuLock.
 */
#include "main_frame.hpp"

#include <array>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include "draw_bar.hpp"
#include "frame_errors.hpp"
#include "frame_resources.hpp"
#include "gui_message.hpp"
#include "property_combo.hpp"
#include "quarlo_view.hpp"
#include "scale_box.hpp"
#include "toolbar_icons.hpp"
#include "view_messages.hpp"
#include "view_navigation.hpp"

namespace {

// Toolbar buttons follow the model state without a menu being opened.
constexpr int kToolbarUpdateMs = 250;
// The X, Y and Z scale boxes with their spin buttons.
constexpr std::array<std::pair<int, int>, 3> kScaleBoxes{{{1005, 1019}, {1006, 1020}, {1027, 1028}}};

}  // namespace

// The order matters: the view comes first because handlers and bar connections use it, the bars
// come before UpdateCommandUI because that reads their visibility, and the control reset runs
// last, once the controls exist and are connected.
CMainFrame::CMainFrame(QWidget* parent) : GuiFrameBase(parent)
{
    setWindowTitle(QStringLiteral("quarlo-gui"));
    // Without OpenGL the view keeps the model but stays out of the window,
    // which shows an empty drawing area instead.
    bool drawn = GuiViewHost::PlatformGLFailure() == GuiGLFailure::none;
    // With a null parent Qt will not delete the view, so the branch below has to give it another
    // owner.
    m_View = new CQuarloGUIView(drawn ? this : nullptr);
    m_View->m_Frame = this;
    m_View->m_MainFrame = this;
    m_View->m_Journal = this;
    m_JournalView = m_View;
    if (drawn) {
        setCentralWidget(m_View);
    } else {
        // The unique_ptr takes over the ownership a parent widget would have had; m_View stays a
        // plain pointer in both cases.
        m_OwnedView.reset(m_View);
        m_View->m_MessageOwner = this;
        auto* blank = new QWidget(this);
        blank->setObjectName(QStringLiteral("blank_view"));
        blank->setAutoFillBackground(true);
        QPalette black = blank->palette();
        black.setColor(QPalette::Window, Qt::black);
        blank->setPalette(black);
        setCentralWidget(blank);
    }

    // One dispatcher serves menus, toolbar and accelerators, so a command behaves the same
    // whichever way it is raised.
    m_Commands.dispatch = [this](int id) { OnCommand(id); };
    gui_build_menu_bar(this, MainMenu128(), m_Commands);
    OnCreateBars();
    gui_add_accelerators(this, Accelerators128(), m_Commands);
    gui_apply_strings(FrameStrings(), m_Commands);
    // These four commands show a tick. Without the checkable property, setChecked in
    // UpdateCommandUI would have no effect on them.
    for (int id : {59392, 142, 59393, 144})
        Command(id)->setCheckable(true);
    SetHandlers();
    SetFileHandlers();
    m_Dialogs = MakeEditDialogs(this);
    SetEditHandlers();

    // Refreshing just before a menu opens means it does not show states up to one timer interval
    // old.
    for (QMenu* menu : m_Commands.all_menus)
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    connect(&m_ToolbarTimer, &QTimer::timeout, this, [this] {
        UpdateCommandUI();
        StatusPaneUpdate();
    });
    m_ToolbarTimer.start(kToolbarUpdateMs);

    // Qt can report no primary screen; the window then keeps its default geometry.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        PreCreateWindow(screen->availableGeometry().size());
    m_View->m_Bar = this;
    // The bar's set-up above raised no notification: its handlers come now.
    ConnectDrawBar();
    ControlStateReset();
    UpdateCommandUI();
}

// Connects each bar control that exists; a control that is missing or of another type gives a null
// cast and is skipped.
void CMainFrame::ConnectDrawBar()
{
    // Hands the keyboard focus back to the frame once a bar control has been used.
    auto done = [this] { setFocus(); };
    // The combo boxes use activated, which is raised by a user's choice and not by
    // setCurrentIndex, so setting an index from code does not run these handlers.
    if (auto* c = qobject_cast<QComboBox*>(GetDlgItem(1015)))
        connect(c, &QComboBox::activated, this, [this, done](int index) {
            PropertyDisplaySet(*m_View, index);
            done();
        });
    if (auto* c = qobject_cast<QComboBox*>(GetDlgItem(1025)))
        connect(c, &QComboBox::activated, this, [this, done](int index) {
            m_View->m_Plane = index;
            done();
        });
    if (auto* c = qobject_cast<QComboBox*>(GetDlgItem(1036)))
        connect(c, &QComboBox::activated, this, [this, done](int index) {
            m_View->m_ResultIndex = index;
            ListsStale(*m_View, 60, 62);
            done();
        });
    // valueChanged also fires when code moves the slider, hence the m_ViewReady test here and the
    // signal blocker in SliderZoomSet.
    if (auto* zoom = qobject_cast<QSlider*>(GetDlgItem(1016)))
        connect(zoom, &QSlider::valueChanged, this, [this](int position) {
            if (m_ViewReady == 1)
                m_View->SliderPosSet(position);
        });
    // Ticking one label box unticks the other two: at most one kind of
    // number is shown. The same for the two result boxes.
    auto exclusive = [this, done](std::initializer_list<int> ids, int kind) {
        // The ids are copied into a vector because the array behind an initializer_list ends with
        // the call, while the connected lambdas live on.
        std::vector<int> all(ids);
        for (int id : all) {
            auto* box = qobject_cast<QCheckBox*>(GetDlgItem(id));
            if (!box)
                continue;
            // Ticking 1018 while 1017 is ticked clears 1017 and 1021. Unticking passes on as false
            // and clears nothing else, so having no box ticked is a valid state.
            connect(box, &QCheckBox::clicked, this, [this, all, id, kind, done](bool on) {
                for (int other : all)
                    if (other != id && on)
                        CheckControl(other, false);
                // The flags must reach the view before ReDraw, or it would draw with the old
                // choice.
                SetLabelFlags();
                m_View->ReDraw(kind);
                done();
            });
        }
    };
    exclusive({1017, 1018, 1021}, 9);
    exclusive({1037, 1038}, 10);
    // The position in kScaleBoxes is also the index into AspectFactor, so the pairs must stay in
    // X, Y, Z order.
    for (size_t axis = 0; axis < kScaleBoxes.size(); ++axis) {
        auto [edit, spin] = kScaleBoxes[axis];
        auto* box = qobject_cast<QLineEdit*>(GetDlgItem(edit));
        if (!box)
            continue;
        // textChanged also reports text set by code, so SpinScaleReset needs to write only the box
        // for the factor and the spin button to follow.
        connect(box, &QLineEdit::textChanged, this, [this, box, axis, spin, done](const QString& t) {
            bool rewrite = false;
            int value = ScaleBoxValue(t.toStdString(), rewrite);
            m_View->AspectFactor[axis] = value;
            // The arrows step from the value typed.
            if (auto* s = qobject_cast<QSpinBox*>(GetDlgItem(spin))) {
                // Blocked so that setting the spin button raises no change signal of its own while
                // the text is being handled.
                QSignalBlocker quiet(s);
                s->setValue(value);
            }
            if (rewrite) {
                // The write comes back here with a valid value and redraws.
                box->setText(QString::number(value));
                return;
            }
            m_View->ReDraw(1);
            // A box being typed in keeps the focus for the next digit.
            if (!box->hasFocus())
                done();
        });
    }
    for (int id : {1000, 1001, 1002, 1003, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1022, 1026}) {
        auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
        if (!button)
            continue;
        // The view handles the button first. The bar state then records the id only if the radio
        // button really is checked, one field for each of the three groups.
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            m_View->OnBarButton(id);
            // The radio selections a load sets aside and brings back.
            if (id >= 1007 && id <= 1010 && IsControlChecked(id))
                m_BarState.display_mode_button = id;
            else if ((id == 1011 || id == 1012) && IsControlChecked(id))
                m_BarState.projection_button = id;
            else if ((id == 1013 || id == 1014) && IsControlChecked(id))
                m_BarState.background_button = id;
            // Comes after OnBarButton, so the slider is placed from the zoom the view holds by
            // then.
            if (id == 1026) {
                SliderZoomSet();
                SpinScaleReset();
            }
        });
    }
}

// Copies the five tick boxes both into the view's flags and into m_BarState.ticks. The ticks are
// indexed as in kTickBoxes, and ControlStateExchange reads them back in that same order.
void CMainFrame::SetLabelFlags()
{
    m_View->m_LineLabel = IsControlChecked(1017) ? 1 : 0;
    m_View->m_SurfaceLabel = IsControlChecked(1018) ? 1 : 0;
    m_View->m_PointLabel = IsControlChecked(1021) ? 1 : 0;
    m_View->m_NodeResult = IsControlChecked(1037) ? 1 : 0;
    m_View->m_ElementResult = IsControlChecked(1038) ? 1 : 0;
    for (size_t k = 0; k < kTickBoxes.size(); ++k)
        m_BarState.ticks[k] = IsControlChecked(kTickBoxes[k]) ? 1 : 0;
}

// Moves the slider to match the view's zoom. Signals are blocked because valueChanged would
// otherwise send the position back through SliderPosSet and set the zoom again.
void CMainFrame::SliderZoomSet()
{
    if (auto* zoom = qobject_cast<QSlider*>(GetDlgItem(1016))) {
        QSignalBlocker quiet(zoom);
        zoom->setValue(SliderPosGet(m_View->m_Zoom));
    }
}

void CMainFrame::SpinScaleReset()
{
    for (int id : {1005, 1006, 1027})
        SetControlText(id, "1");
}

// Defined here, where quarlo_view.hpp is included: the header only forward-declares
// CQuarloGUIView, and unique_ptr needs the complete type to delete it.
CMainFrame::~CMainFrame() = default;

void CMainFrame::PreCreateWindow(QSize maximized)
{
    WindowRect r = FrameWindowRect(maximized.width(), maximized.height());
    setGeometry(r.x, r.y, r.width, r.height);
}

void CMainFrame::OnCreateBars()
{
    m_wndStatusBar = statusBar();
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        auto* pane = new QLabel(QString::fromUtf8(indicator), m_wndStatusBar);
        pane->setEnabled(false);
        m_wndStatusBar->addPermanentWidget(pane);
    }
    m_Pane129 = new QLabel(m_wndStatusBar);
    // The width is reserved from the pane's resource text, so short contents do not shrink the
    // pane below that.
    m_Pane129->setMinimumWidth(
        m_Pane129->fontMetrics().horizontalAdvance(
            QString::fromUtf8(gui_string(FrameStrings(), kStatusPane129))));
    m_wndStatusBar->addPermanentWidget(m_Pane129);

    m_wndToolBar = gui_build_toolbar(this, Toolbar128(), m_Commands, ToolbarIcon);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar128"));
    m_wndToolBar->setIconSize(QSize(15, 16));
    m_wndToolBar->setMovable(true);
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    // The drawing-control bar's controls come with their own commands; the
    // dock stands ready for them, right-aligned, docking left or right.
    m_wndDrawBar = new QDockWidget(this);
    m_wndDrawBar->setObjectName(QString::number(kDrawBar101));
    m_wndDrawBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_wndDrawBar->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetClosable);
    // Scrolled, so that the bar never makes the frame taller than its place.
    auto* scroll = new QScrollArea(m_wndDrawBar);
    scroll->setWidget(DrawBarBuild(scroll, *this));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar is off, so the area must be at least as wide as its content or
    // controls would be cut off; 20 pixels are added to the content's hint.
    scroll->setMinimumWidth(scroll->widget()->sizeHint().width() + 20);
    m_wndDrawBar->setWidget(scroll);
    addDockWidget(Qt::RightDockWidgetArea, m_wndDrawBar);
}

// Fills the map OnCommand searches. Commands for files and editing are added by SetFileHandlers
// and SetEditHandlers.
void CMainFrame::SetHandlers()
{
    m_Handlers[57665] = [this] { close(); };
    m_Handlers[59392] = [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); };
    m_Handlers[59393] = [this] { m_wndStatusBar->setVisible(!m_wndStatusBar->isVisible()); };
    m_Handlers[142] = [this] { m_wndDrawBar->setVisible(!m_wndDrawBar->isVisible()); };
    m_Handlers[144] = [this] { m_View->m_ZoomBoxMode = m_View->m_ZoomBoxMode ? 0 : 1; };
    m_Handlers[57643] = [this] { OnEditUndo(); };
    m_Handlers[143] = [this] { OnEditRedo(); };
}

// An id without a handler is ignored, yet the refresh still runs. That also corrects a checkable
// action, which flips its own tick when triggered, to the real state of its bar or mode.
void CMainFrame::OnCommand(int id)
{
    auto it = m_Handlers.find(id);
    if (it != m_Handlers.end()) {
        ++m_Handled;
        it->second();
    }
    UpdateCommandUI();
}

// Runs on every command, on every menu opening and on each timer tick, so the rules it evaluates
// should stay cheap and free of side effects.
void CMainFrame::UpdateCommandUI()
{
    for (const auto& [id, action] : m_Commands.actions)
        action->setEnabled(CommandEnabled(id, *this));
    // isHidden: the bars' own wish, also while the frame is not shown.
    Command(59392)->setChecked(!m_wndToolBar->isHidden());
    Command(59393)->setChecked(!m_wndStatusBar->isHidden());
    Command(142)->setChecked(!m_wndDrawBar->isHidden());
    Command(144)->setChecked(m_View->m_ZoomBoxMode != 0);
}

void CMainFrame::ControlStateReset()
{
    ResetControlData();
    if (auto* zoom = qobject_cast<QSlider*>(GetDlgItem(1016))) {
        // The range has to come first: a QSlider starts with a maximum of 99, and setting 300
        // before widening it would be clamped to 99.
        zoom->setRange(0, 1000);
        zoom->setValue(300);
    }
    // Checks the remembered button of each radio group, so a reset keeps the current display mode,
    // projection and background choice.
    for (int id : {m_BarState.display_mode_button, m_BarState.projection_button,
                   m_BarState.background_button})
        CheckControl(id, true);
    for (int id : {1007, 1008, 1009, 1010, 1011})
        EnableControl(id, false);
    for (int id : kTickBoxes)
        CheckControl(id, false);
    for (int id : {1017, 1018, 1021})
        EnableControl(id, true);
    for (int id : {1037, 1038, 1015})
        EnableControl(id, false);
    if (auto* plane = qobject_cast<QComboBox*>(GetDlgItem(1025)))
        plane->setCurrentIndex(0);
    EnableControl(1036, false);
    for (int id : {1019, 1020, 1028}) {
        if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(id))) {
            spin->setRange(1, 999);
            spin->setValue(1);
        }
    }
    EnableControl(1028, false);
    EnableControl(1027, false);
}

// Chooses between three states. With m_MeshLoaded[0] set, the display modes and result ticks are
// enabled and the label boxes are not, whatever m_MeshLoaded[1] holds. With only m_MeshLoaded[1]
// set, just 1015 and 1036 of these controls are enabled. With neither set, only the label boxes
// are.
void CMainFrame::EnableBarForFlags()
{
    if (m_MeshLoaded[0]) {
        for (int id : {1007, 1009, 1010, 1015, 1037, 1038})
            EnableControl(id, true);
        for (int id : {1036, 1017, 1018, 1021})
            EnableControl(id, false);
    } else {
        for (int id : {1007, 1008, 1009, 1010})
            EnableControl(id, false);
        bool results = m_MeshLoaded[1] != 0;
        EnableControl(1015, results);
        EnableControl(1036, results);
        for (int id : {1017, 1018, 1021})
            EnableControl(id, !results);
        for (int id : {1037, 1038})
            EnableControl(id, false);
    }
    EnableControl(1008, false);    // free faces are never offered
}

// ExchangeControlData must run first, because everything after it reads the state it leaves: the
// radio choices, the mesh flags and the ticks.
void CMainFrame::ControlStateExchange(int direction)
{
    ExchangeControlData(direction);
    for (int id : {m_BarState.display_mode_button, m_BarState.projection_button,
                   m_BarState.background_button})
        CheckControl(id, true);
    EnableBarForFlags();
    // Ticking a box from code raises no clicked signal, so SetLabelFlags does not run and the
    // view's flags are assigned one by one below.
    for (size_t k = 0; k < kTickBoxes.size(); ++k)
        CheckControl(kTickBoxes[k], m_BarState.ticks[k] != 0);
    // Ticks of 1017, 1018, 1021, 1037, 1038: line, surface and point
    // labels, node and element results.
    m_View->m_LineLabel = m_BarState.ticks[0] ? 1 : 0;
    m_View->m_SurfaceLabel = m_BarState.ticks[1] ? 1 : 0;
    m_View->m_PointLabel = m_BarState.ticks[2] ? 1 : 0;
    m_View->m_NodeResult = m_BarState.ticks[3] ? 1 : 0;
    m_View->m_ElementResult = m_BarState.ticks[4] ? 1 : 0;
}

void CMainFrame::BarFollowView()
{
    // The boxes show the factors the exchange brought back; quiet, since
    // the view already holds them.
    for (std::size_t k = 0; k < kScaleBoxes.size(); ++k) {
        int value = m_View->AspectFactor[k];
        if (auto* box = qobject_cast<QLineEdit*>(GetDlgItem(kScaleBoxes[k].first))) {
            QSignalBlocker quiet(box);
            box->setText(QString::number(value));
        }
        if (auto* spin = qobject_cast<QSpinBox*>(GetDlgItem(kScaleBoxes[k].second))) {
            QSignalBlocker quiet(spin);
            spin->setValue(value);
        }
    }
    // setCurrentIndex does not raise activated, so the combo follows the camera's plane without
    // writing m_Plane.
    if (auto* plane = qobject_cast<QComboBox*>(GetDlgItem(1025)))
        plane->setCurrentIndex(m_View->m_Camera.plane_index[1]);
    SliderZoomSet();
}

// Swaps the bar between two sets: with shown true the mesh display and result controls are enabled
// and the label boxes disabled, with false the reverse. 1008 is only ever turned off here.
void CMainFrame::MeshControlsSet(bool shown)
{
    for (int id : {1007, 1009, 1010, 1015})
        EnableControl(id, shown);
    if (!shown)
        EnableControl(1008, false);
    for (int id : {1017, 1018, 1021})
        EnableControl(id, !shown);
    for (int id : {1037, 1038})
        EnableControl(id, shown);
}

// While an editing dialog is open only the view and help menus stay; the
// close box goes, and since under X11 that is only a hint to the window
// manager, closeEvent refuses as well.
void CMainFrame::MenuLockSet() { ApplyMenuLock(true); }

void CMainFrame::MenuLockReset() { ApplyMenuLock(false); }

void CMainFrame::ApplyMenuLock(bool locked)
{
    // Stored as well as applied, because closeEvent and MenuLocked rely on this flag and not on
    // the look of the window.
    m_MenuLocked = locked;
    m_wndToolBar->setEnabled(!locked);
    for (int id : {1017, 1018, 1021})
        EnableControl(id, !locked);
    // Locks the first six menus by position, so inserting or moving a menu changes which ones stay
    // usable. The size test covers a shorter menu bar.
    for (size_t k = 0; k < 6 && k < m_Commands.menus.size(); ++k)
        m_Commands.menus[k]->menuAction()->setEnabled(!locked);
    // Changing window flags makes Qt hide a visible window, so the visibility is read beforehand
    // and show is called again only if the window was on screen.
    bool shown = isVisible();
    setWindowFlag(Qt::WindowSystemMenuHint, !locked);
    setWindowFlag(Qt::WindowCloseButtonHint, !locked);
    if (shown)
        show();
}

int CMainFrame::FrameErrorShow(int code)
{
    return gui_message_box(this, FrameErrorText(code), kCaptionError, GuiIcon::stop);
}

// The lock is tested first, so OnClose and its question are not reached while an editing dialog is
// open. Ignoring the event keeps the window.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_MenuLocked || !OnClose()) {
        event->ignore();
        return;
    }
    event->accept();
}
