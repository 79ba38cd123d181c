/*
 * Finds widgets by numeric id and moves dialog values between them and variables. UpdateData
 * passes one GuiDataExchange through the dialog's DoDataExchange, where the same gui_ddx and
 * gui_ddv calls load or save according to its save flag. The first failure sets failed, which
 * turns the later calls into no-ops, so the user sees one message per run. A range check belongs
 * right after the read of its value.
 */
#include "gui_controls.hpp"

#include <cstdio>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "gui_message.hpp"

// Registering an id again replaces its widget. The map keeps a plain pointer and does not notice
// when the widget is deleted.
void GuiControls::RegisterControl(int id, QWidget* control) { controls_[id] = control; }

QWidget* GuiControls::GetDlgItem(int id) const
{
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void GuiControls::EnableControl(int id, bool on) const
{
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(on);
}

bool GuiControls::IsControlEnabled(int id) const
{
    QWidget* w = GetDlgItem(id);
    // Qt also reports a control as disabled while a parent of it is disabled.
    return w && w->isEnabled();
}

void GuiControls::CheckControl(int id, bool on) const
{
    // qobject_cast gives null both for an unknown id and for a widget that is no button, so one
    // test covers both.
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
        b->setChecked(on);
}

bool GuiControls::IsControlChecked(int id) const
{
    auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return b && b->isChecked();
}

void GuiControls::SetControlText(int id, const std::string& text) const
{
    QWidget* w = GetDlgItem(id);
    QString t = QString::fromStdString(text);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
}

std::string GuiControls::ControlText(int id) const
{
    QWidget* w = GetDlgItem(id);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().toStdString();
    return {};
}

bool GuiDialogBase::UpdateData(bool save)
{
    // Nothing is rolled back on failure: variables saved before the failing control keep their new
    // values.
    GuiDataExchange dx{this, save};
    DoDataExchange(dx);
    return !dx.failed;
}

void gui_ddx_fail(GuiDataExchange& dx, int id, const std::string& text)
{
    dx.failed = true;
    gui_message_box(dx.dialog, text, QCoreApplication::applicationName().toStdString(),
                    GuiIcon::exclamation);
    // Done after the message box has closed, so that the box no longer holds the focus. Selecting
    // the text lets the next typing replace the refused entry.
    if (QWidget* w = dx.dialog->GetDlgItem(id)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}

void gui_ddx_int(GuiDataExchange& dx, int id, int& value)
{
    if (dx.failed)
        return;
    if (!dx.save) {
        dx.dialog->SetControlText(id, std::to_string(value));
        return;
    }
    bool ok = false;
    // Empty text, "3.5", "12a" and 2147483648 all clear ok, and value then keeps what it had.
    int v = QString::fromStdString(dx.dialog->ControlText(id)).trimmed().toInt(&ok, 10);
    if (!ok) {
        gui_ddx_fail(dx, id, "整数を入力してください。");
        return;
    }
    value = v;
}

void gui_ddx_text(GuiDataExchange& dx, int id, std::string& value)
{
    if (dx.failed)
        return;
    if (dx.save)
        value = dx.dialog->ControlText(id);
    else
        dx.dialog->SetControlText(id, value);
}

void gui_ddv_int_range(GuiDataExchange& dx, int id, int value, int min, int max)
{
    // Both ends are allowed: for 1 to 10, 10 passes and 11 fails. By then gui_ddx_int has already
    // stored the 11, so the caller must heed UpdateData's result. Loading is not checked.
    if (dx.failed || !dx.save || (value >= min && value <= max))
        return;
    char text[128];
    std::snprintf(text, sizeof text, "%d から %d までの整数を入力してください。", min, max);
    gui_ddx_fail(dx, id, text);
}
