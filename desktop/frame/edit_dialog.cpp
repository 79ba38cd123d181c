// Placeholder until the dialog base lands.
#include "edit_dialog.hpp"

#include "main_frame.hpp"
#include "quarlo_view.hpp"

EditDialog::EditDialog(CMainFrame* frame, int template_id)
    : GuiDialogBase(frame), m_Template(template_id), m_MainFrame(frame)
{
}

void EditDialog::Open()
{
    OnInitDialog();
    show();
}

bool EditDialog::IsOpen() const { return isVisible(); }
void EditDialog::Close() { hide(); }

void EditDialog::OnCancel()
{
    m_Status = 0;
    RunCommand();
    Close();
}

void EditDialog::ListInsert(int, int) {}
void EditDialog::ListDelete(int) {}
void EditDialog::ListReset() {}
int EditDialog::ListCount() const { return 0; }
int EditDialog::ListSelection() const { return -1; }
std::vector<std::string> EditDialog::ListTexts() const { return {}; }
void EditDialog::FocusBox(int) {}
void EditDialog::OnPickModeButton() {}
void EditDialog::MoveModeEnable() {}
void EditDialog::RotateModeEnable() {}
CQuarloGUIView* EditDialog::View() const { return m_MainFrame->View(); }

void EditDialog::FormulaExchange(GuiDataExchange&, int, std::string&, double&, FormulaWork&) {}
