// OK of the point creation, delete, density, order and surface creation
// dialogs.
#include "main_frame.hpp"
#include "point_dialogs.hpp"
#include "quarlo_view.hpp"

namespace {

constexpr int kSurfaceMaxBoundary = 250;

// Entries of the frame's dialog message table.
constexpr int kErrSurfaceDivideOk = 3;
constexpr int kErrSurfaceDelOk = 4;
constexpr int kErrPointDelOk = 6;
constexpr int kErrSurfaceSetOk = 9;

}  // namespace

void DeleteDialog::DeleteOk(DeleteEdit edit, int error)
{
    m_Status = 1;
    m_ListCount = ListCount();
    m_Status = OkOperate(
        -2, [this, error] { m_MainFrame->FrameErrorShow(error); }, -3,
        [this, edit](const std::vector<std::string>& list, int n) {
            int left = (View()->*edit)(list, n);
            return left < 0 ? -3 : left;
        });
    RunCommand();
    if (m_Status != -2)
        Close();
}

void PointSet::OnBnClickedOk()
{
    // The frame appends the point from the values.
    if (!OkExchange(-1))
        return;
    UpdateData(false);
    RunCommand();
}

void PointDel::OnBnClickedOk() { DeleteOk(&ViewModel::DeletePointEdit, kErrPointDelOk); }
void SurfaceDel::OnBnClickedOk() { DeleteOk(&ViewModel::DeleteSurfaceEdit, kErrSurfaceDelOk); }

void SurfaceDivide::OnBnClickedOk()
{
    if (!OkExchange(-2))
        return;
    View()->m_EditBusy = 1;
    m_Status = OkOperate(
        -1, [this] { m_MainFrame->FrameErrorShow(kErrSurfaceDivideOk); }, -3,
        [this](const std::vector<std::string>& list, int n) {
            return View()->DividedSurfaceEdit(list, n, m_Ratio) == 1 ? 1 : -3;
        });
    OkFinish(true);
}

void SurfaceLinkRepair::OnBnClickedOk()
{
    m_Status = 1;
    if (ListCount() != m_MainFrame->ModelCounts[kKindSurfaces]) {
        m_Status = -1;
    } else {
        m_Status = OkOperate(
            1, [this] { ShowError("MallocErr-SurfaceLinkRepair<OnBnClickedOk()>-"); }, -2,
            [this](const std::vector<std::string>& list, int n) {
                return View()->RepairSurfaceLinkEdit(list, n) == 1 ? 1 : -2;
            });
    }
    RunCommand();
    // A failed order leaves the dialog and its picking (the frame ends
    // neither) for another try or Cancel.
    if (m_Status == 1)
        Close();
}

void SurfaceSet::OnBnClickedOk()
{
    CQuarloGUIView* v = View();
    int n = ListCount();
    if (n == 0) {
        m_Status = -1;
    } else if (n == 1) {
        m_Status = -2;
    } else if (n > kSurfaceMaxBoundary) {
        m_Status = -3;
    } else {
        m_Status = OkOperate(
            -1, [this] { m_MainFrame->FrameErrorShow(kErrSurfaceSetOk); }, -9,
            [v](const std::vector<std::string>& list, int count) {
                switch (v->ConnectionCheck()) {
                case 0: break;
                case 1: return -5;
                case 2: return -6;
                case 3: return -7;
                default: return -9;
                }
                if (v->DuplicationSurfaceCheck(list, count) != 0)
                    return -4;
                // A surface that could not be appended keeps the picking
                // going where 0 would end it under the open dialog.
                return v->SurfaceDataSet(list, count, 1) == 1 ? 1 : -9;
            });
    }
    ListReset();
    RunCommand();
}
