// Windows whose child controls are named by numeric ids, as the desktop
// program's resources name them, and the data exchange of dialogs.
#pragma once

#include <map>
#include <string>

#include <QDialog>
#include <QMainWindow>

class QAbstractButton;

// Controls by id; a missing id names no control, and the helpers then do
// nothing, so that code written for a bar or dialog still runs without it.
class GuiControls {
public:
    void RegisterControl(int id, QWidget* control);
    QWidget* GetDlgItem(int id) const;
    void EnableControl(int id, bool on) const;
    bool IsControlEnabled(int id) const;
    // Check boxes and radio buttons.
    void CheckControl(int id, bool on) const;
    bool IsControlChecked(int id) const;
    // Text of an edit box, a label or a button.
    void SetControlText(int id, const std::string& text) const;
    std::string ControlText(int id) const;

private:
    std::map<int, QWidget*> controls_;
};

class GuiFrameBase : public QMainWindow, public GuiControls {
public:
    explicit GuiFrameBase(QWidget* parent = nullptr) : QMainWindow(parent) {}
};

class GuiDialogBase;

// One run of a dialog's data exchange: save = from the controls into the
// members. A failed check has shown its message and put the focus back on
// its control; the exchange then stops.
struct GuiDataExchange {
    GuiDialogBase* dialog;
    bool save;
    bool failed = false;
};

class GuiDialogBase : public QDialog, public GuiControls {
public:
    explicit GuiDialogBase(QWidget* parent = nullptr) : QDialog(parent) {}
    // Runs DoDataExchange; false when a check failed.
    bool UpdateData(bool save = true);

protected:
    virtual void DoDataExchange(GuiDataExchange&) {}
};

// A failed check: its message, and the focus back on control id.
void gui_ddx_fail(GuiDataExchange& dx, int id, const std::string& text);
// Integer box: saving reads the text (a failure shows "整数を入力して
// ください。"); loading writes the value.
void gui_ddx_int(GuiDataExchange& dx, int id, int& value);
// Text box.
void gui_ddx_text(GuiDataExchange& dx, int id, std::string& value);
// Range check after gui_ddx_int: "%d から %d までの整数を入力してください。"
void gui_ddv_int_range(GuiDataExchange& dx, int id, int value, int min, int max);
