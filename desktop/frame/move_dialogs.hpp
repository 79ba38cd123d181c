// Bases of the copy, repair and delete dialogs of every kind.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "edit_dialog.hpp"

class ViewModel;

// The copy and repair dialogs: seven formula boxes (base or position x,
// y, z, direction x, y, z, angle) and radio buttons from 1007 on.
class MoveDialog : public EditDialog {
public:
    using EditDialog::EditDialog;
    MoveValues m_Values{};
    FormulaWork m_Work;
    std::array<std::string, 7> m_Texts;
    void OnInitDialog() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
    // The view's copy or repair operation on the list. Copy: mode 1 move,
    // 2 rotate. Repair: mode 1 to 3 for points, 1 and 2 for surfaces.
    using CopyEdit = int (ViewModel::*)(const std::vector<std::string>&, int, double, double,
                                        double, double, int, int);
    using RepairEdit = int (ViewModel::*)(const std::vector<std::string>&, int, double, double,
                                          double, double, int);
    // OK of the repair dialogs: way 1 sets the one listed point to the
    // position, 2 moves, 3 rotates, by the operation's mode; broken is the
    // status when a surface would become invalid, error the frame's message
    // of a failed list copy.
    void RepairOk(RepairEdit edit, int way, int mode, int broken, int error);
};

// Point and surface copy: as LineCopy's members.
class CopyDialog : public MoveDialog {
public:
    CopyDialog(CMainFrame* frame, int template_id, const char* title);
    int m_Copies = 1;
    int m_Expected = 0;
    int m_Result = 0;
    void OnInitDialog() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
    // counter: the frame's model count the copies add to; limit_text the
    // message when they would pass 9999 (none when null).
    void CopyOk(CopyEdit edit, int counter, const char* limit_text, int error);
};


// Point and surface delete: the dialog closes after a delete that ran or
// failed, and stays while its list is empty.
class DeleteDialog : public EditDialog {
public:
    DeleteDialog(CMainFrame* frame, int template_id, const char* title);
    int m_ListCount = 0;    // records that were to be deleted
    void OnInitDialog() override;
    void OnCancel() override;    // status -1

protected:
    using DeleteEdit = int (ViewModel::*)(const std::vector<std::string>&, int);
    void DeleteOk(DeleteEdit edit, int error);
};
