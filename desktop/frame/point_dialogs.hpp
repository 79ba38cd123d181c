// The ten dialogs of the point and surface commands.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "edit_dialog.hpp"
#include "line_dialogs.hpp"
#include "move_dialogs.hpp"

class ViewModel;

// Runs the shared CopyOk with the frame's point count. A request past 9999 records shows a message
// and sets status -1.
class PointCopy : public CopyDialog {
public:
    explicit PointCopy(CMainFrame* frame);
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// Follows the same path as PointCopy with the surface count, but passes no limit text, so a
// request past the limit shows no message from CopyOk and is known by status -1.
class SurfaceCopy : public CopyDialog {
public:
    explicit SurfaceCopy(CMainFrame* frame);
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};


// The base builds the list and buttons and sets the status; this class supplies the point
// operations of the view and the frame command to run.
class PointDel : public DeleteDialog {
public:
    explicit PointDel(CMainFrame* frame);
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// Differs from PointDel only in its template, its title and the surface calls it forwards to.
class SurfaceDel : public DeleteDialog {
public:
    explicit SurfaceDel(CMainFrame* frame);
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// Radio buttons 1007 set coordinates, 1008 move, 1009 rotate.
class PointRepair : public MoveDialog {
public:
    explicit PointRepair(CMainFrame* frame);
    void RunCommand() override;
    // The three radio buttons become ways 1 to 3, and way 1 accepts a single listed point only.
    void OnBnClickedOk() override;
    // Radio 1007: only the position's x and y are used.
    void SetModeEnable();

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// Radio buttons 1007 move, 1008 rotate.
class SurfaceRepair : public MoveDialog {
public:
    explicit SurfaceRepair(CMainFrame* frame);
    void RunCommand() override;
    // Has two ways only, so no limit on the number of listed surfaces applies in RepairOk.
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// Has no record list, so it overrides neither ListPickState nor ListSelectAll; its input is the
// three formula boxes.
class PointSet : public EditDialog {
public:
    explicit PointSet(CMainFrame* frame);
    // Results of the formulas in m_Texts, set back to zero by OnInitDialog.
    double m_X = 0, m_Y = 0, m_Z = 0;
    FormulaWork m_Work;
    // In the order x, y, z, matching m_X, m_Y and m_Z.
    std::array<std::string, 3> m_Texts;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

// Combines a surface list with one integer that applies to the command as a whole.
class SurfaceDivide : public EditDialog {
public:
    explicit SurfaceDivide(CMainFrame* frame);
    // OnInitDialog returns it to 1, and DoDataExchange enforces the range.
    int m_Ratio = 1;    // 1 to 10000
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// Enter in the view reaches this dialog through the surface_order target, and it is activated
// before its OK runs.
class SurfaceLinkRepair : public EditDialog {
public:
    explicit SurfaceLinkRepair(CMainFrame* frame);
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
};

// The list is the boundary in m_SurfaceCreateList.
class SurfaceSet : public EditDialog {
public:
    explicit SurfaceSet(CMainFrame* frame);
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    // Works on the boundary entries held by the view, so mode 2 empties that list rather than only
    // clearing marks.
    int ListPickState(int value, int mode) override;
};

// The nineteen instances the frame owns.
struct EditDialogSet {
    // These pointers delete nothing themselves: the frame is the Qt parent and destroys the
    // dialogs with itself. They stay null until MakeEditDialogs fills the set.
    PointSet* point_set = nullptr;
    LineSet* line_set = nullptr;
    // Method 1, 2 or 3 of the arc picks selects arc_set1, arc_set2 or arc_set3.
    ArcSet1* arc_set1 = nullptr;
    ArcSet2* arc_set2 = nullptr;
    ArcSet3* arc_set3 = nullptr;
    SurfaceSet* surface_set = nullptr;
    PointCopy* point_copy = nullptr;
    LineCopy* line_copy = nullptr;
    SurfaceCopy* surface_copy = nullptr;
    PointRepair* point_repair = nullptr;
    LineRepair* line_repair = nullptr;
    // LineBreakListAdd keeps at most two entries in this dialog's list.
    LineBreak* line_break = nullptr;
    SurfaceRepair* surface_repair = nullptr;
    SurfaceLinkRepair* surface_link_repair = nullptr;
    PointDel* point_del = nullptr;
    LineDel* line_del = nullptr;
    SurfaceDel* surface_del = nullptr;
    ArcDivide* arc_divide = nullptr;
    SurfaceDivide* surface_divide = nullptr;
};

// Creates the nineteen with frame as parent.
EditDialogSet MakeEditDialogs(CMainFrame* frame);
