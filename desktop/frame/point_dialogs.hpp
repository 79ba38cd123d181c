// The ten dialogs of the point and surface commands.
#pragma once

#include <array>
#include <string>

#include "edit_dialog.hpp"
#include "line_dialogs.hpp"

// Point and surface copy: as LineCopy's members.
class PointCopy : public EditDialog {
public:
    explicit PointCopy(CMainFrame* frame);
    int m_Copies = 1;
    int m_Expected = 0;
    int m_Result = 0;
    MoveValues m_Values{};
    FormulaWork m_Work;
    std::array<std::string, 7> m_Texts;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class SurfaceCopy : public EditDialog {
public:
    explicit SurfaceCopy(CMainFrame* frame);
    int m_Copies = 1;
    int m_Expected = 0;
    int m_Result = 0;
    MoveValues m_Values{};
    FormulaWork m_Work;
    std::array<std::string, 7> m_Texts;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class PointDel : public EditDialog {
public:
    explicit PointDel(CMainFrame* frame);
    int m_ListCount = 0;    // points that were to be deleted
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;
    void OnCancel() override;
};

class SurfaceDel : public EditDialog {
public:
    explicit SurfaceDel(CMainFrame* frame);
    int m_ListCount = 0;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;
    void OnCancel() override;
};

class PointRepair : public EditDialog {
public:
    explicit PointRepair(CMainFrame* frame);
    MoveValues m_Values{};    // position x, y, z, direction x, y, z, angle
    FormulaWork m_Work;
    std::array<std::string, 7> m_Texts;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class SurfaceRepair : public EditDialog {
public:
    explicit SurfaceRepair(CMainFrame* frame);
    MoveValues m_Values{};
    FormulaWork m_Work;
    std::array<std::string, 7> m_Texts;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class PointSet : public EditDialog {
public:
    explicit PointSet(CMainFrame* frame);
    double m_X = 0, m_Y = 0, m_Z = 0;
    FormulaWork m_Work;
    std::array<std::string, 3> m_Texts;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class SurfaceDivide : public EditDialog {
public:
    explicit SurfaceDivide(CMainFrame* frame);
    int m_Ratio = 1;    // 1 to 10000
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class SurfaceLinkRepair : public EditDialog {
public:
    explicit SurfaceLinkRepair(CMainFrame* frame);
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;
};

class SurfaceSet : public EditDialog {
public:
    explicit SurfaceSet(CMainFrame* frame);
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;
};

// The nineteen instances the frame owns.
struct EditDialogSet {
    PointSet* point_set = nullptr;
    LineSet* line_set = nullptr;
    ArcSet1* arc_set1 = nullptr;
    ArcSet2* arc_set2 = nullptr;
    ArcSet3* arc_set3 = nullptr;
    SurfaceSet* surface_set = nullptr;
    PointCopy* point_copy = nullptr;
    LineCopy* line_copy = nullptr;
    SurfaceCopy* surface_copy = nullptr;
    PointRepair* point_repair = nullptr;
    LineRepair* line_repair = nullptr;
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
