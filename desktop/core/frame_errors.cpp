/*
 * Maps a numeric error code to its fixed message, with the code used directly as the row of a
 * constant table, so reordering rows changes what existing codes show.
 */
#include "frame_errors.hpp"

namespace {

// Empty rows hold the numbering of later ones. Each text must fit its row with the terminating
// zero.
constexpr char kFrameErrors[kFrameErrorCount][kFrameErrorBytes] = {
    "MallocErr-MainFrm<CMainFrame()>-",
    "MallocErr-MainFrm<MemCountSet()>-",
    "MallocErr-ArcDivide<OnBnClickedOk()>-",
    "MallocErr-SurfaceDivide<OnBnClickedOk()>-",
    "MallocErr-SurfaceDel<OnBnClickedOk()>-",
    "MallocErr-LineDel<OnBnClickedOk()>-",
    "MallocErr-PointDel<OnBnClickedOk()>-",
    "",
    "",
    "MallocErr-SurfaceSet<OnBnClickedOk()>-",
    "リストが選択されていません",
    "MallocErr-PointCopy<OnBnClickedOk()>-",
    "MallocErr-LineCopy<OnBnClickedOk()>-",
    "MallocErr-SurfaceCopy<OnBnClickedOk()>-",
    "MallocErr-PointRepair<OnBnClickedOk()>-",
    "MallocErr-LineRepair<OnBnClickedOk()>-",
    "MallocErr-SurfaceRepair<OnBnClickedOk()>-",
    "",
    "",
    "",
};

}  // namespace

const char* FrameErrorText(int code)
{
    if (code < 0 || code >= kFrameErrorCount)
        return "";
    return kFrameErrors[code];
}
