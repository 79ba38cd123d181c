// OK of the copy and repair dialogs of points and surfaces: the boxes
// read, the listed records copied or moved, the status left for the
// frame's command, which reports it.
#include <cstdint>

#include "checked_size.hpp"
#include "main_frame.hpp"
#include "point_dialogs.hpp"
#include "quarlo_view.hpp"

namespace {

// Inclusive limit on existing records plus copies.
constexpr std::int64_t kRecordLimit = 9999;

// Entries of the frame's dialog message table.
constexpr int kErrPointCopyOk = 11;
constexpr int kErrSurfaceCopyOk = 13;
constexpr int kErrPointRepairOk = 14;
constexpr int kErrSurfaceRepairOk = 16;

}  // namespace

void CopyDialog::CopyOk(CopyEdit edit, int counter, const char* limit_text, int error)
{
    if (!OkExchange(-1))
        return;
    CQuarloGUIView* view = View();
    view->m_EditBusy = 1;
    int n = ListCount();
    std::int64_t wanted = 0, total = 0;
    // A product or sum that cannot be formed is refused like a total above the limit. With 40
    // listed records and 3 copies, wanted is 120: 9879 existing records give 9999 and pass, 9880
    // are refused.
    if (!t_size_mul(n, m_Copies, wanted) ||
        !t_size_add(wanted, m_MainFrame->ModelCounts[counter], total) || total > kRecordLimit) {
        if (limit_text)
            ShowError(limit_text);
        m_Status = -1;
        view->m_EditBusy = 0;
        // The status is set and the busy mark cleared before the command runs, since the command
        // reports that status.
        RunCommand();
        return;
    }
    m_Expected = static_cast<int>(wanted);
    m_Result = 0;
    // A list that cannot be copied ends here: no copy runs from it.
    m_Status = OkOperate(
        -2, [this, error] { m_MainFrame->FrameErrorShow(error); }, -4,
        [&](const std::vector<std::string>& list, int count) {
            bool move = IsControlChecked(1007);
            std::array<double, 4> a = MoveArguments(m_Values, move);
            int made = (view->*edit)(list, count, a[0], a[1], a[2], a[3], m_Copies, move ? 1 : 2);
            if (made == -1)
                return -4;
            // The number made is kept even when it falls short: 3 records with 2 copies expect 6,
            // and 5 made gives status -3 with m_Result 5.
            m_Result = made;
            return made == m_Expected ? 1 : -3;
        });
    OkFinish(true);
}

void MoveDialog::RepairOk(RepairEdit edit, int way, int mode, int broken, int error)
{
    if (!OkExchange(-4))
        return;
    CQuarloGUIView* view = View();
    view->m_EditBusy = 1;
    // Several points cannot share one set position, so way 1 with two or more entries ends with -2
    // before the view is called.
    if (way == 1 && ListCount() > 1) {
        m_Status = -2;
    } else {
        m_Status = OkOperate(
            -1, [this, error] { m_MainFrame->FrameErrorShow(error); }, -5,
            [&](const std::vector<std::string>& list, int count) {
                std::array<double, 4> a = MoveArguments(m_Values, way != 3);
                if (way == 1)
                    a = {m_Values[0], m_Values[1], 0, 0};
                // For way 1 only x and y carry values; the other two arguments are zero.
                int result = (view->*edit)(list, count, a[0], a[1], a[2], a[3], mode);
                // A result of 0 becomes the caller's own status, -3 for points and -2 for
                // surfaces, and anything other than 0 or 1 becomes -5.
                return result == 1 ? 1 : result == 0 ? broken : -5;
            });
    }
    OkFinish(true);
}

void PointCopy::OnBnClickedOk()
{
    CopyOk(&ViewModel::CopyPointEdit, kKindPoints, "ポイント数は最大9999までです",
           kErrPointCopyOk);
}

void SurfaceCopy::OnBnClickedOk()
{
    CopyOk(&ViewModel::CopySurfaceEdit, kKindSurfaces, nullptr, kErrSurfaceCopyOk);
}

void PointRepair::OnBnClickedOk()
{
    // Way and mode are the same number for points; rotation is the fallback when neither 1007 nor
    // 1008 is checked.
    int way = IsControlChecked(1007) ? 1 : IsControlChecked(1008) ? 2 : 3;
    RepairOk(&ViewModel::RepairPointEdit, way, way, -3, kErrPointRepairOk);
}

void SurfaceRepair::OnBnClickedOk()
{
    bool move = IsControlChecked(1007);
    // Surfaces have no way 1, so their ways start at 2 while the view's modes start at 1: move is
    // way 2 with mode 1, rotate is way 3 with mode 2.
    RepairOk(&ViewModel::RepairSurfaceEdit, move ? 2 : 3, move ? 1 : 2, -2, kErrSurfaceRepairOk);
}
