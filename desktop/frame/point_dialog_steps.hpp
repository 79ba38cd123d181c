// Steps the point and surface dialogs' OK handlers share.
#pragma once

#include <string>
#include <vector>

#include "edit_dialog.hpp"

// The formula boxes of the copy and repair dialogs, in reading order:
// base or position x, y, z, direction x, y, z, angle.
inline constexpr int kMoveBoxes[7] = {1005, 1006, 1027, 1029, 1030, 1031, 1032};
inline constexpr int kCopyCountBox = 1033;

// Entries of the frame's dialog message table.
inline constexpr int kErrSurfaceDivideOk = 3;
inline constexpr int kErrSurfaceDelOk = 4;
inline constexpr int kErrPointDelOk = 6;
inline constexpr int kErrSurfaceSetOk = 9;
inline constexpr int kErrListNoSelection = 10;
inline constexpr int kErrPointCopyOk = 11;
inline constexpr int kErrSurfaceCopyOk = 13;
inline constexpr int kErrPointRepairOk = 14;
inline constexpr int kErrSurfaceRepairOk = 16;
// The order dialog has no entry of its own in that table.
inline constexpr int kErrOwnText = -1;
inline constexpr char kSurfaceLinkRepairMallocText[] =
    "MallocErr-SurfaceLinkRepair<OnBnClickedOk()>-";

// The list box's texts for the view operation. When memory fails (or the
// view's allocation hook says so) the dialog's message is shown, texts is
// left empty and false comes back.
bool ListTextsCopy(EditDialog& dialog, int error, std::vector<std::string>& texts);
