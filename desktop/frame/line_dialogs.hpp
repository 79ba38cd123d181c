// The nine dialogs of the line and arc commands.
#pragma once

#include <array>
#include <string>

#include "arc_create.hpp"
#include "edit_dialog.hpp"
#include "move_dialogs.hpp"

// Declares the dialogs behind the line and arc commands, layered over shared bases. ArcSetBase
// carries the points, formula texts and OK sequence common to the three arc creators, while the
// copy, delete and repair dialogs build on CopyDialog, DeleteDialog and MoveDialog, and the rest
// sit directly on EditDialog. Each concrete dialog supplies its own RunCommand and OnBnClickedOk.
// Dialogs that work on a list also override ListPickState, and those that hold typed values
// override DoDataExchange.
class ArcDivide : public EditDialog {
public:
    explicit ArcDivide(CMainFrame* frame);
    int m_Division = 10;    // 2 to 240
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// ArcSet1 centre-start-end, ArcSet2 centre-start-angle, ArcSet3
// start-end-radius.
class ArcSetBase : public EditDialog {
public:
    ArcSetBase(CMainFrame* frame, int template_id, int method);
    // Fixed at construction, so one dialog object keeps one creation method for its whole life.
    const int m_Method;
    // The braces value-initialise the points, so plain number members start at zero instead of
    // indeterminate.
    ArcPoints m_Points{};
    FormulaWork m_Work;
    // Texts of the formula boxes in declaration order.
    std::array<std::string, 9> m_Texts;
    void OnInitDialog() override;

protected:
    // The first `boxes` coordinate boxes (1005, 1006, 1027, 1029, ...)
    // into m_Points, texts in box order.
    void PointsExchange(GuiDataExchange& dx, int boxes);
    // The OK of every arc dialog around its computation `create`.
    template <class Create>
    void ArcOk(Create create);
};

// Adds no value field of its own: centre, start and end are all points and fit in the inherited
// m_Points.
class ArcSet1 : public ArcSetBase {
public:
    explicit ArcSet1(CMainFrame* frame);
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class ArcSet2 : public ArcSetBase {
public:
    explicit ArcSet2(CMainFrame* frame);
    // The initial 0 lies outside the accepted range, so a new dialog holds no valid angle until
    // one is entered.
    double m_Angle = 0;     // 0.001 to 359.999
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

class ArcSet3 : public ArcSetBase {
public:
    explicit ArcSet3(CMainFrame* frame);
    double m_Radius = 0;
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};

// Overrides ListPickState but not ListSelectAll, so selecting everything keeps the behaviour of
// EditDialog.
class LineBreak : public EditDialog {
public:
    explicit LineBreak(CMainFrame* frame);
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
};

class LineCopy : public CopyDialog {
public:
    explicit LineCopy(CMainFrame* frame);
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

class LineDel : public DeleteDialog {
public:
    explicit LineDel(CMainFrame* frame);
    void RunCommand() override;
    // Closes the dialog after the command unless the list was empty.
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

class LineRepair : public MoveDialog {
public:
    explicit LineRepair(CMainFrame* frame);
    void RunCommand() override;
    void OnBnClickedOk() override;

protected:
    int ListPickState(int value, int mode) override;
    void ListSelectAll() override;
};

// Works from two separate end fields instead of a list, which is why it overrides DoDataExchange
// and neither of the list methods.
class LineSet : public EditDialog {
public:
    explicit LineSet(CMainFrame* frame);
    int m_StartPoint = 0;
    int m_EndPoint = 0;
    void RunCommand() override;
    void OnInitDialog() override;
    void OnBnClickedOk() override;

protected:
    void DoDataExchange(GuiDataExchange& dx) override;
};
