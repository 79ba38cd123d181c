// EditDialog: what every modeless editing dialog shares. One instance per
// dialog class lives as long as the frame; its window is shown by the
// dialog's editing command and hidden by Cancel. OK and Cancel store a
// status and call that command again, which reports it.
//
// A dialog builds its template in its constructor with the Add* helpers,
// in template order: that order is also the Tab order. OK (1) is the
// default button, so Enter runs OnBnClickedOk; Escape and the close box
// run OnCancel.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "formula_calc.hpp"
#include "gui_controls.hpp"

class CMainFrame;
class CQuarloGUIView;
class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Boxes of the copy and repair dialogs: base (or position) x, y, z,
// direction x, y, z, angle.
using MoveValues = std::array<double, 7>;

// The four numbers of a copy or repair operation: the shift from base to
// direction (move), or the centre, the turn's sign and the angle (rotate).
std::array<double, 4> MoveArguments(const MoveValues& v, bool move);

class EditDialog : public GuiDialogBase {
public:
    EditDialog(CMainFrame* frame, int template_id);

    // The value the editing command reads when it is called again.
    int m_Status = 1;
    const int m_Template;

    // Opening by the command: the controls back to their template state,
    // OnInitDialog, then shown beside the frame.
    void Open();
    // The window is shown (between its command's opening call and its End).
    bool IsOpen() const;
    // Hides the window (the platform's cancel).
    void Close();

    // The editing command of this dialog (OnLineCopy, ...).
    virtual void RunCommand() = 0;
    // Members reset by the dialog, then shown in the controls (this base
    // only shows them).
    virtual void OnInitDialog();
    virtual void OnBnClickedOk() {}
    // Status 0, the command, then Close (the delete dialogs store -1).
    virtual void OnCancel();

    // List box 1004: decimal record numbers in pick order.
    void ListInsert(int number, int position);
    void ListDelete(int index);
    void ListReset();
    int ListCount() const;
    int ListSelection() const;    // -1 when none
    void ListSelect(int index);   // -1 clears the selection
    std::vector<std::string> ListTexts() const;

    // Keyboard focus to control id; the id of the control that has it in
    // this dialog (0 when none of them).
    void FocusBox(int id);
    int FocusId() const;

    // Buttons 1000 to 1002 of the list dialogs: through the dialog's
    // pick-state and select-all pair below.
    void OnListDeleteOne();
    void OnListReset();
    void OnListSelectAll();
    // Button 1003 of every list dialog.
    void OnPickModeButton();
    // Radio buttons of the copy and repair dialogs.
    void MoveModeEnable();
    void RotateModeEnable();

    CMainFrame* Frame() const { return m_MainFrame; }
    CQuarloGUIView* View() const;

protected:
    // The pick-state operation behind the list (value, mode as the view's
    // CopyLineSet and its siblings; 1 when done) and the select-all one.
    virtual int ListPickState(int, int) { return 1; }
    virtual void ListSelectAll() {}

    // Escape and the close box come here, not to a bare reject.
    void reject() override;

    // Status, the command, then Close.
    void CancelWith(int status);

    // A formula box in the data exchange: saving reads the text and
    // evaluates it (an error moves the focus there and stops the exchange);
    // loading writes the text, then evaluates it.
    void FormulaExchange(GuiDataExchange& dx, int id, std::string& text, double& value,
                         FormulaWork& work);

    // The seven formula boxes 1005, 1006, 1027, 1029, 1030, 1031, 1032 in
    // this order, into values.
    void MoveBoxesExchange(GuiDataExchange& dx, std::array<std::string, 7>& texts,
                           MoveValues& values, FormulaWork& work);

    // The record numbers of the list as texts, for the view's operations;
    // false when they cannot be allocated.
    bool ListStrings(std::vector<std::string>& texts) const;

    // The steps of a list dialog's OK. First: status 1 and the boxes read;
    // when that fails the status is `invalid`, the command runs and false
    // comes back.
    bool OkExchange(int invalid);
    // Then the view's operation on the list: `empty` for an empty list,
    // `no_memory` after `memory_message` when the list cannot be copied,
    // else what operate (list, count) returns.
    using ListOperation = std::function<int(const std::vector<std::string>&, int)>;
    int OkOperate(int empty, const std::function<void()>& memory_message, int no_memory,
                  const ListOperation& operate);
    // Last: the view no longer busy, the list emptied, the boxes showing the
    // values when write_back, and the command.
    void OkFinish(bool write_back);
    // Message with caption "エラー" and the error icon.
    void ShowError(const std::string& text);

    // Template building. Controls go into the innermost open box, group or
    // row; a group is framed and titled.
    enum class BoxKind { formula, disabled, read_only, number };
    void GroupBegin(const char* title, bool vertical = false);
    void RowBegin(bool vertical = false);
    void BoxEnd();    // ends the innermost group or row
    QListWidget* AddListBox(bool scroll_bar = true);    // id 1004
    // 1000 to 1003 call their handlers, 1 is OK (default button), 2 cancel.
    QPushButton* AddButton(int id, const char* caption);
    // A list button (1000 to 1003) with its caption.
    QPushButton* AddListButton(int id);
    // The list box with the list buttons ids in a column beside it.
    void AddListBlock(std::initializer_list<int> ids, bool scroll_bar = true);
    // An edit box with its label in front (none when label is empty);
    // formula boxes take at most 128 characters.
    QLineEdit* AddEditBox(int id, const char* label, BoxKind kind);
    QRadioButton* AddRadio(int id, const char* caption);
    QCheckBox* AddCheckBox(int id, const char* caption);
    void AddLabel(const char* text);
    // A titled group of X, Y (formula boxes) and Z (disabled: the model
    // is planar).
    void AddPointBoxes(const char* title, int x, int y, int z);
    // Radio buttons 1007 and 1008 running MoveModeEnable and
    // RotateModeEnable, in a group titled title.
    void AddMoveRotate(const char* title, const char* move, const char* rotate);
    // OK (1) with its caption and "キャンセル" (2), at the foot.
    void AddOkCancel(const char* ok_caption);

    CMainFrame* m_MainFrame;

private:
    void Register(int id, QWidget* control);
    void TemplateSave();
    void TemplateRestore();

    struct TemplateState {
        int id;
        bool enabled;
        bool checked;
        std::string text;
    };
    std::vector<int> m_Ids;    // template order
    std::vector<TemplateState> m_TemplateState;
    std::vector<QBoxLayout*> m_Boxes;
    QListWidget* m_List = nullptr;
};
