/*
 * Gives the editing dialogs their common body: building the controls, opening and closing, and
 * handing results to the command behind them. The Add functions put widgets into the innermost
 * layout on the m_Boxes stack and enter those with ids in m_Ids; the first Open records these
 * controls and later ones put them back. OK and Cancel store m_Status before RunCommand, since the
 * command reads it. The list box mirrors what is picked in the view, so the delete and reset
 * buttons go through ListPickState as well.
 */
#include "edit_dialog.hpp"

#include <algorithm>
#include <new>

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"

namespace {

constexpr int kListBox = 1004;
constexpr int kPickModeButton = 1003;
constexpr int kFormulaChars = 128;
// Same order as MoveValues: box 1029 is values[3]. MoveArguments relies on these positions.
constexpr std::array<int, 7> kMoveBoxIds{1005, 1006, 1027, 1029, 1030, 1031, 1032};
constexpr const char* kPickModeOff = "ピックモード";
constexpr const char* kPickModeOn = "ピック中";

}  // namespace

std::array<double, 4> MoveArguments(const MoveValues& v, bool move)
{
    // The unused values belong to the boxes that MoveModeEnable or RotateModeEnable disables. A
    // move from 10 (box 1005) to 25 (box 1029) gives 15; a rotation takes boxes 1005 and 1006 as
    // they are and the difference 1031 minus 1027.
    if (move)
        return {v[3] - v[0], v[4] - v[1], 0, 0};
    return {v[0], v[1], v[5] - v[2], v[6]};
}

EditDialog::EditDialog(CMainFrame* frame, int template_id)
    : GuiDialogBase(frame), m_Template(template_id), m_MainFrame(frame)
{
    setModal(false);
    setFont(QFont(QStringLiteral("MS Shell Dlg")));
    // The bottom of the stack is the dialog's own layout, which BoxEnd never removes.
    m_Boxes.push_back(new QVBoxLayout(this));
}

CQuarloGUIView* EditDialog::View() const { return m_MainFrame->View(); }

// ---- opening and closing

void EditDialog::Open()
{
    // Every opening starts from the template, as a window made afresh.
    if (m_TemplateState.empty())
        TemplateSave();
    else
        TemplateRestore();
    // Comes after the template state and before OnInitDialog, so initial values are written over
    // restored text and not the other way round.
    ListReset();
    OnInitDialog();
    if (!isVisible()) {
        // Placed 24 pixels in from the frame's right edge and 96 below its top. A dialog already
        // visible is not moved.
        adjustSize();
        QRect f = m_MainFrame->frameGeometry();
        QPoint at(f.right() - width() - 24, f.top() + 96);
        if (QScreen* screen = m_MainFrame->screen()) {
            QRect s = screen->availableGeometry();
            // std::clamp needs low <= high. For a dialog 900 wide on a screen from 0 to 799 the
            // high end would be -101; the max raises it to 0, which puts the left edge on screen.
            at.setX(std::clamp(at.x(), s.left(), std::max(s.left(), s.right() - width())));
            at.setY(std::clamp(at.y(), s.top(), std::max(s.top(), s.bottom() - height())));
        }
        move(at);
    }
    show();
    raise();
    activateWindow();
}

bool EditDialog::IsOpen() const { return isVisible(); }

void EditDialog::Close() { hide(); }

void EditDialog::OnInitDialog() { UpdateData(false); }

void EditDialog::OnCancel() { CancelWith(0); }

void EditDialog::CancelWith(int status)
{
    // The command reads the status, so it is stored first. Close afterwards hides the dialog even
    // where the command left it open.
    m_Status = status;
    RunCommand();
    Close();
}

// Qt sends Esc and the window's close button here, so both report a cancel to the command instead
// of just hiding the dialog with the menus locked.
void EditDialog::reject() { OnCancel(); }

// ---- list box 1004

void EditDialog::ListInsert(int number, int position)
{
    if (!m_List)
        return;
    position = std::clamp(position, 0, m_List->count());
    m_List->insertItem(position, QString::number(number));
}

void EditDialog::ListDelete(int index)
{
    if (!m_List || index < 0 || index >= m_List->count())
        return;
    delete m_List->takeItem(index);
    // A deleted line leaves no selection behind, so a second press of the
    // delete button asks for one.
    m_List->clearSelection();
}

void EditDialog::ListReset()
{
    if (m_List)
        m_List->clear();
}

int EditDialog::ListCount() const { return m_List ? m_List->count() : 0; }

int EditDialog::ListSelection() const
{
    if (!m_List)
        return -1;
    // Reads the selection and not the current row, which Qt may keep after the selection is
    // cleared.
    QList<QListWidgetItem*> selected = m_List->selectedItems();
    return selected.empty() ? -1 : m_List->row(selected.front());
}

void EditDialog::ListSelect(int index)
{
    if (!m_List)
        return;
    if (index < 0 || index >= m_List->count()) {
        m_List->clearSelection();
        return;
    }
    m_List->setCurrentRow(index);
}

std::vector<std::string> EditDialog::ListTexts() const
{
    std::vector<std::string> texts;
    for (int k = 0; k < ListCount(); ++k)
        texts.push_back(m_List->item(k)->text().toStdString());
    return texts;
}

bool EditDialog::ListStrings(std::vector<std::string>& texts) const
{
    if (View()->AllocFails())
        return false;
    try {
        texts = ListTexts();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool EditDialog::OkExchange(int invalid)
{
    // Set ahead of the exchange because a bad formula overwrites it with -1. On failure the
    // caller's own code is reported and false tells it to stop.
    m_Status = 1;
    if (UpdateData(true) && m_Status != -1)
        return true;
    m_Status = invalid;
    RunCommand();
    return false;
}

int EditDialog::OkOperate(int empty, const std::function<void()>& memory_message, int no_memory,
                          const ListOperation& operate)
{
    // Returns a status without storing it or running the command. An empty list is settled before
    // the texts are copied.
    int n = ListCount();
    if (n == 0)
        return empty;
    std::vector<std::string> list;
    if (!ListStrings(list)) {
        memory_message();
        return no_memory;
    }
    return operate(list, n);
}

void EditDialog::OkFinish(bool write_back)
{
    // Cleared before RunCommand, which comes last so that the command runs with the flag down and
    // the list empty.
    View()->m_EditBusy = 0;
    ListReset();
    if (write_back)
        UpdateData(false);
    RunCommand();
}

// ---- buttons

void EditDialog::OnListDeleteOne()
{
    int selected = ListSelection();
    if (selected < 0) {
        m_MainFrame->FrameErrorShow(10);
        return;
    }
    // The view's pick goes first and the line follows only on 1, so a refusal leaves list and
    // selection in step.
    if (ListPickState(selected, 1) == 1)
        ListDelete(selected);
}

void EditDialog::OnListReset()
{
    ListPickState(0, 2);
    ListReset();
}

void EditDialog::OnListSelectAll()
{
    // Starting from an empty list and selection keeps earlier picks from being counted in.
    OnListReset();
    ListSelectAll();
}

void EditDialog::OnPickModeButton()
{
    CQuarloGUIView* view = View();
    if (view->m_PickMode == 0) {
        SetControlText(kPickModeButton, kPickModeOn);
        view->m_PickMode = 1;
    } else {
        SetControlText(kPickModeButton, kPickModeOff);
        view->m_PickMode = 0;
    }
}

void EditDialog::MoveModeEnable()
{
    // Boxes 1005 and 1006 are in neither list: both modes use them.
    for (int id : {1029, 1030})
        EnableControl(id, true);
    for (int id : {1027, 1031, 1032})
        EnableControl(id, false);
}

void EditDialog::RotateModeEnable()
{
    for (int id : {1027, 1031, 1032})
        EnableControl(id, true);
    for (int id : {1029, 1030})
        EnableControl(id, false);
}

// ---- focus, messages, formula boxes

void EditDialog::FocusBox(int id)
{
    if (QWidget* w = GetDlgItem(id))
        w->setFocus(Qt::OtherFocusReason);
}

int EditDialog::FocusId() const
{
    // Gives the child that has, or would get, the focus in this window, so it works while another
    // window is active. The result is 0 when there is none or it is not registered.
    QWidget* focused = focusWidget();
    if (!focused)
        return 0;
    for (int id : m_Ids)
        if (GetDlgItem(id) == focused)
            return id;
    return 0;
}

void EditDialog::ShowError(const std::string& text)
{
    gui_message_box(this, text, "エラー", GuiIcon::stop);
}

void EditDialog::FormulaExchange(GuiDataExchange& dx, int id, std::string& text, double& value,
                                 FormulaWork& work)
{
    // Once one box has failed the rest are skipped: one message appears and the focus stays on the
    // first bad box.
    if (dx.failed)
        return;
    if (dx.save)
        text = ControlText(id);
    else
        SetControlText(id, text);
    int status = 0;
    // Runs in both directions, so showing the texts also brings the value up to date.
    value = FormulaCalc(work, text, value, status, [this](const std::string& message) {
        gui_message_box(this, message, "入力エラー", GuiIcon::stop);
    });
    if (status == -1) {
        m_Status = -1;
        dx.failed = true;
        FocusBox(id);
    }
}

void EditDialog::MoveBoxesExchange(GuiDataExchange& dx, std::array<std::string, 7>& texts,
                                   MoveValues& values, FormulaWork& work)
{
    for (std::size_t k = 0; k < kMoveBoxIds.size(); ++k)
        FormulaExchange(dx, kMoveBoxIds[k], texts[k], values[k], work);
}

// ---- template building

void EditDialog::Register(int id, QWidget* control)
{
    RegisterControl(id, control);
    // Tab follows the template order whatever the nesting of the boxes.
    for (auto it = m_Ids.rbegin(); it != m_Ids.rend(); ++it) {
        QWidget* previous = GetDlgItem(*it);
        if (previous && previous->focusPolicy() != Qt::NoFocus) {
            if (control->focusPolicy() != Qt::NoFocus)
                QWidget::setTabOrder(previous, control);
            // Only the nearest earlier control that takes focus is linked; going further back
            // would undo the order.
            break;
        }
    }
    // Entered last, so the search above cannot find the control as its own predecessor.
    m_Ids.push_back(id);
}

void EditDialog::GroupBegin(const char* title, bool vertical)
{
    auto* group = new QGroupBox(QString::fromUtf8(title), this);
    m_Boxes.back()->addWidget(group);
    // Widgets are created with the dialog as parent; adding them to this layout makes the group
    // their parent.
    QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(group))
                               : static_cast<QBoxLayout*>(new QHBoxLayout(group));
    m_Boxes.push_back(box);
}

void EditDialog::RowBegin(bool vertical)
{
    QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout)
                               : static_cast<QBoxLayout*>(new QHBoxLayout);
    m_Boxes.back()->addLayout(box);
    m_Boxes.push_back(box);
}

void EditDialog::BoxEnd()
{
    if (m_Boxes.size() > 1)
        m_Boxes.pop_back();
}

QListWidget* EditDialog::AddListBox(bool scroll_bar)
{
    auto* list = new QListWidget(this);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedWidth(96);
    if (scroll_bar) {
        list->setMinimumHeight(160);
    } else {
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFixedHeight(48);
    }
    m_Boxes.back()->addWidget(list);
    // The List functions work on this pointer, so a second list box would take over from the
    // first.
    m_List = list;
    Register(kListBox, list);
    return list;
}

QPushButton* EditDialog::AddButton(int id, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    m_Boxes.back()->addWidget(button);
    Register(id, button);
    // Shared ids are wired here; for other ids the caller can connect the returned button.
    switch (id) {
    case 1:
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, [this] { OnBnClickedOk(); });
        break;
    case 2:
        connect(button, &QPushButton::clicked, this, [this] { reject(); });
        break;
    case 1000:
        connect(button, &QPushButton::clicked, this, [this] { OnListDeleteOne(); });
        break;
    case 1001:
        connect(button, &QPushButton::clicked, this, [this] { OnListReset(); });
        break;
    case 1002:
        connect(button, &QPushButton::clicked, this, [this] { OnListSelectAll(); });
        break;
    case kPickModeButton:
        connect(button, &QPushButton::clicked, this, [this] { OnPickModeButton(); });
        break;
    default:
        break;
    }
    return button;
}

QPushButton* EditDialog::AddListButton(int id)
{
    switch (id) {
    case 1000:
        return AddButton(id, "リスト１件削除");
    case 1001:
        return AddButton(id, "リストリセット");
    case 1002:
        return AddButton(id, "全選択");
    default:
        return AddButton(id, kPickModeOff);
    }
}

void EditDialog::AddListBlock(std::initializer_list<int> ids, bool scroll_bar)
{
    RowBegin();
    AddListBox(scroll_bar);
    RowBegin(true);
    for (int id : ids)
        AddListButton(id);
    m_Boxes.back()->addStretch();
    BoxEnd();
    BoxEnd();
}

QLineEdit* EditDialog::AddEditBox(int id, const char* label, BoxKind kind)
{
    QLabel* text = nullptr;
    if (label && *label) {
        text = new QLabel(QString::fromUtf8(label), this);
        m_Boxes.back()->addWidget(text);
    }
    auto* box = new QLineEdit(this);
    box->setMinimumWidth(72);
    // A disabled box gets the limit too, since enabling it later does not set one.
    if (kind == BoxKind::formula || kind == BoxKind::disabled)
        box->setMaxLength(kFormulaChars);
    if (kind == BoxKind::disabled)
        box->setEnabled(false);
    if (kind == BoxKind::read_only)
        box->setReadOnly(true);
    if (text)
        text->setBuddy(box);
    m_Boxes.back()->addWidget(box);
    Register(id, box);
    return box;
}

QRadioButton* EditDialog::AddRadio(int id, const char* caption)
{
    auto* radio = new QRadioButton(QString::fromUtf8(caption), this);
    m_Boxes.back()->addWidget(radio);
    Register(id, radio);
    return radio;
}

QCheckBox* EditDialog::AddCheckBox(int id, const char* caption)
{
    auto* check = new QCheckBox(QString::fromUtf8(caption), this);
    m_Boxes.back()->addWidget(check);
    Register(id, check);
    return check;
}

void EditDialog::AddLabel(const char* text)
{
    m_Boxes.back()->addWidget(new QLabel(QString::fromUtf8(text), this));
}

void EditDialog::AddPointBoxes(const char* title, int x, int y, int z)
{
    GroupBegin(title);
    AddEditBox(x, "X", BoxKind::formula);
    AddEditBox(y, "Y", BoxKind::formula);
    AddEditBox(z, "Z", BoxKind::disabled);
    BoxEnd();
}

void EditDialog::AddMoveRotate(const char* title, const char* move, const char* rotate)
{
    GroupBegin(title, true);
    // clicked comes from the user, not from setChecked, so TemplateRestore checking a radio does
    // not change which boxes are enabled.
    connect(AddRadio(1007, move), &QRadioButton::clicked, this, [this] { MoveModeEnable(); });
    connect(AddRadio(1008, rotate), &QRadioButton::clicked, this, [this] { RotateModeEnable(); });
    BoxEnd();
}

void EditDialog::AddOkCancel(const char* ok_caption)
{
    RowBegin();
    m_Boxes.back()->addStretch();
    AddButton(1, ok_caption);
    AddButton(2, "キャンセル");
    BoxEnd();
}

// ---- template state

void EditDialog::TemplateSave()
{
    for (int id : m_Ids) {
        QWidget* w = GetDlgItem(id);
        // WA_ForceDisabled tells whether the control itself was disabled; isEnabled() would also
        // be false under a disabled parent.
        m_TemplateState.push_back(
            {id, !w->testAttribute(Qt::WA_ForceDisabled), IsControlChecked(id), ControlText(id)});
    }
}

void EditDialog::TemplateRestore()
{
    for (const TemplateState& s : m_TemplateState) {
        EnableControl(s.id, s.enabled);
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(s.id)); b && b->isCheckable()) {
            // An exclusive radio button cannot be unchecked on its own.
            bool exclusive = b->autoExclusive();
            b->setAutoExclusive(false);
            b->setChecked(s.checked);
            b->setAutoExclusive(exclusive);
        }
        SetControlText(s.id, s.text);
    }
}
