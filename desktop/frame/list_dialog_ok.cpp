// OK of the point creation, delete, density, order and surface creation
// dialogs, and Cancel of the two delete dialogs.
#include "main_frame.hpp"
#include "point_dialog_steps.hpp"
#include "point_dialogs.hpp"
#include "quarlo_view.hpp"

namespace {

constexpr int kSurfaceMaxBoundary = 250;

using DeleteEdit = int (ViewModel::*)(const std::vector<std::string>&, int);

template <class Dialog>
void DeleteOk(Dialog& d, int error, DeleteEdit edit)
{
    int n = d.ListCount();
    d.m_ListCount = n;
    std::vector<std::string> texts;
    if (n == 0) {
        d.m_Status = -2;
    } else if (!ListTextsCopy(d, error, texts)) {
        d.m_Status = -3;
    } else {
        int left = (d.View()->*edit)(texts, n);
        d.m_Status = left < 0 ? -3 : left;
    }
    d.RunCommand();
    // A failed delete keeps the dialog and its picking, so that it can be
    // tried again or cancelled; the frame has ended neither.
    if (d.m_Status >= 0)
        d.Close();
}

template <class Dialog>
void DeleteCancel(Dialog& d)
{
    d.m_Status = -1;
    d.RunCommand();
    d.Close();
}

}  // namespace

void PointSet::OnBnClickedOk()
{
    m_Status = 1;
    if (UpdateData(true))
        UpdateData(false);
    else
        m_Status = -1;
    RunCommand();
}

void PointDel::OnBnClickedOk() { DeleteOk(*this, kErrPointDelOk, &ViewModel::DeletePointEdit); }
void SurfaceDel::OnBnClickedOk()
{
    DeleteOk(*this, kErrSurfaceDelOk, &ViewModel::DeleteSurfaceEdit);
}
void PointDel::OnCancel() { DeleteCancel(*this); }
void SurfaceDel::OnCancel() { DeleteCancel(*this); }

void SurfaceDivide::OnBnClickedOk()
{
    m_Status = 1;
    if (!UpdateData(true)) {
        m_Status = -2;
        RunCommand();
        return;
    }
    CQuarloGUIView* v = View();
    v->m_EditBusy = 1;
    int n = ListCount();
    std::vector<std::string> texts;
    if (n == 0)
        m_Status = -1;
    else if (!ListTextsCopy(*this, kErrSurfaceDivideOk, texts))
        m_Status = -3;
    else
        m_Status = v->DividedSurfaceEdit(texts, n, m_Ratio) == 1 ? 1 : -3;
    v->m_EditBusy = 0;
    ListReset();
    UpdateData(false);
    RunCommand();
}

void SurfaceLinkRepair::OnBnClickedOk()
{
    int n = ListCount();
    std::vector<std::string> texts;
    if (n != m_MainFrame->ModelCounts[2])
        m_Status = -1;
    else if (!ListTextsCopy(*this, kErrOwnText, texts))
        m_Status = -2;
    else
        m_Status = View()->RepairSurfaceLinkEdit(texts, n) == 1 ? 1 : -2;
    RunCommand();
    // A failed order keeps the dialog and its picking (the frame ends
    // neither), so that it can be tried again or cancelled.
    if (m_Status == 1)
        Close();
}

void SurfaceSet::OnBnClickedOk()
{
    CQuarloGUIView* v = View();
    int n = ListCount();
    std::vector<std::string> texts;
    if (n == 0) {
        m_Status = -1;
    } else if (n == 1) {
        m_Status = -2;
    } else if (n > kSurfaceMaxBoundary) {
        m_Status = -3;
    } else if (!ListTextsCopy(*this, kErrSurfaceSetOk, texts)) {
        m_Status = -9;
    } else {
        switch (v->ConnectionCheck()) {
        case 0:
            if (v->DuplicationSurfaceCheck(texts, n) != 0)
                m_Status = -4;
            // A surface that could not be appended keeps the picking going
            // (-9) where 0 would end it under the open dialog.
            else
                m_Status = v->SurfaceDataSet(texts, n, 1) == 1 ? 1 : -9;
            break;
        case 1: m_Status = -5; break;
        case 2: m_Status = -6; break;
        case 3: m_Status = -7; break;
        default: m_Status = -9; break;
        }
    }
    ListReset();
    RunCommand();
}
