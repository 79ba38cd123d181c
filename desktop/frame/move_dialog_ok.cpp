// OK of the copy and repair dialogs of points and surfaces: the boxes
// read, the listed records copied or moved, the status left for the
// frame's command, which reports it.
#include <cstdint>

#include "checked_size.hpp"
#include "gui_message.hpp"
#include "main_frame.hpp"
#include "point_dialog_steps.hpp"
#include "point_dialogs.hpp"
#include "quarlo_view.hpp"

namespace {

constexpr std::int64_t kRecordLimit = 9999;

using CopyEdit = int (ViewModel::*)(const std::vector<std::string>&, int, double, double, double,
                                    double, int, int);
using RepairEdit = int (ViewModel::*)(const std::vector<std::string>&, int, double, double,
                                      double, double, int);

struct CopyRules {
    int counter;              // index into the frame's model counts
    const char* limit_text;   // shown when the copies would pass the limit; none when null
    int error;
    CopyEdit edit;
};

void CopyOk(CopyDialog& d, const CopyRules& rules)
{
    d.m_Status = 1;
    if (!d.UpdateData(true)) {
        d.m_Status = -1;
        d.RunCommand();
        return;
    }
    CQuarloGUIView* v = d.View();
    v->m_EditBusy = 1;
    int n = d.ListCount();
    std::int64_t requested = 0, total = 0;
    if (!t_size_mul(n, d.m_Copies, requested) ||
        !t_size_add(requested, d.Frame()->ModelCounts[rules.counter], total) ||
        total > kRecordLimit) {
        if (rules.limit_text)
            gui_message_box(&d, rules.limit_text, "エラー", GuiIcon::stop);
        d.m_Status = -1;
        v->m_EditBusy = 0;
        d.RunCommand();
        return;
    }
    d.m_Expected = static_cast<int>(requested);
    d.m_Result = 0;
    std::vector<std::string> texts;
    if (n == 0) {
        d.m_Status = -2;
    } else if (!ListTextsCopy(d, rules.error, texts)) {
        // Nothing to copy from: no operation runs.
        d.m_Status = -4;
    } else {
        const MoveValues& m = d.m_Values;
        int made = d.IsControlChecked(1007)
                       ? (v->*rules.edit)(texts, n, m[3] - m[0], m[4] - m[1], 0, 0, d.m_Copies, 1)
                       : (v->*rules.edit)(texts, n, m[0], m[1], m[5] - m[2], m[6], d.m_Copies, 2);
        if (made == -1) {
            d.m_Status = -4;
        } else {
            d.m_Result = made;
            if (made != requested)
                d.m_Status = -3;
        }
    }
    v->m_EditBusy = 0;
    d.ListReset();
    d.UpdateData(false);
    d.RunCommand();
}

struct RepairRules {
    bool point;    // radio buttons set, move, rotate; else move, rotate
    int error;
    RepairEdit edit;
    int invalid;   // status when a surface would break
};

void RepairOk(MoveDialog& d, const RepairRules& rules)
{
    d.m_Status = 1;
    if (!d.UpdateData(true)) {
        d.m_Status = -4;
        d.RunCommand();
        return;
    }
    CQuarloGUIView* v = d.View();
    v->m_EditBusy = 1;
    int n = d.ListCount();
    // 1 set coordinates, 2 move, 3 rotate.
    int mode = 3;
    if (rules.point)
        mode = d.IsControlChecked(1007) ? 1 : d.IsControlChecked(1008) ? 2 : 3;
    else if (d.IsControlChecked(1007))
        mode = 2;
    std::vector<std::string> texts;
    if (n == 0) {
        d.m_Status = -1;
    } else if (mode == 1 && n > 1) {
        d.m_Status = -2;
    } else if (!ListTextsCopy(d, rules.error, texts)) {
        d.m_Status = -5;
    } else {
        const MoveValues& m = d.m_Values;
        double a = m[0], b = m[1], c = 0, angle = 0;
        if (mode == 2) {
            a = m[3] - m[0];
            b = m[4] - m[1];
        } else if (mode == 3) {
            c = m[5] - m[2];
            angle = m[6];
        }
        int r = (v->*rules.edit)(texts, mode == 1 ? 1 : n, a, b, c, angle,
                                 rules.point ? mode : mode - 1);
        d.m_Status = r == 1 ? 1 : r == 0 ? rules.invalid : -5;
    }
    v->m_EditBusy = 0;
    d.ListReset();
    d.UpdateData(false);
    d.RunCommand();
}

}  // namespace

void PointCopy::OnBnClickedOk()
{
    CopyOk(*this, {0, "ポイント数は最大9999までです", kErrPointCopyOk, &ViewModel::CopyPointEdit});
}

void SurfaceCopy::OnBnClickedOk()
{
    CopyOk(*this, {2, nullptr, kErrSurfaceCopyOk, &ViewModel::CopySurfaceEdit});
}

void PointRepair::OnBnClickedOk()
{
    RepairOk(*this, {true, kErrPointRepairOk, &ViewModel::RepairPointEdit, -3});
}

void SurfaceRepair::OnBnClickedOk()
{
    RepairOk(*this, {false, kErrSurfaceRepairOk, &ViewModel::RepairSurfaceEdit, -2});
}
