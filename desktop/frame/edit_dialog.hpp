// EditDialog: what every modeless editing dialog shares. One instance per
// dialog class lives as long as the frame; its window is shown by the
// dialog's editing command and hidden by Cancel. OK and Cancel store a
// status and call that command again, which reports it.
#pragma once

#include <string>
#include <vector>

#include "formula_calc.hpp"
#include "gui_controls.hpp"

class CMainFrame;
class CQuarloGUIView;

class EditDialog : public GuiDialogBase {
public:
    EditDialog(CMainFrame* frame, int template_id);

    // The value the editing command reads when it is called again.
    int m_Status = 1;
    const int m_Template;

    // Opening by the command: OnInitDialog, then shown beside the frame.
    void Open();
    // The window is shown (between its command's opening call and its End).
    bool IsOpen() const;
    // Hides the window (the platform's cancel).
    void Close();

    // The editing command of this dialog (OnLineCopy, ...).
    virtual void RunCommand() = 0;
    virtual void OnInitDialog() {}
    virtual void OnBnClickedOk() {}
    // Status 0 (the delete dialogs -1), the command, then Close.
    virtual void OnCancel();

    // List box 1004: decimal record numbers in pick order.
    void ListInsert(int number, int position);
    void ListDelete(int index);
    void ListReset();
    int ListCount() const;
    int ListSelection() const;    // -1 when none
    std::vector<std::string> ListTexts() const;

    // Keyboard focus to control id.
    void FocusBox(int id);

    // Button 1003 of every list dialog.
    void OnPickModeButton();
    // Radio buttons of the copy and repair dialogs.
    void MoveModeEnable();
    void RotateModeEnable();

    CMainFrame* Frame() const { return m_MainFrame; }
    CQuarloGUIView* View() const;

protected:
    // A formula box in the data exchange: saving reads the text and
    // evaluates it (an error moves the focus there and stops the exchange);
    // loading writes the text.
    void FormulaExchange(GuiDataExchange& dx, int id, std::string& text, double& value,
                         FormulaWork& work);

    CMainFrame* m_MainFrame;
};
