// ReadFileDXF: lines, arcs and polylines of a DXF drawing's ENTITIES
// section into the view's stores.
#pragma once

#include <string>

class ViewModel;

inline constexpr const char* kDxfReadError = "読込エラー";
inline constexpr const char* kDxfCreateError = "作成エラー";
inline constexpr const char* kDxfPointLimit = "ポイント数が読込限界数を超えました";
inline constexpr const char* kDxfLineLimit = "ライン数が読込限界数を超えました";

// Imports the file with the view's m_Tolerance and m_DxfScale: 0 when the
// import ran to its end (also after an error reported inside the entities),
// 1 when the file cannot be opened or ends right after a "SECTION" line or
// the ENTITIES header. m_Tolerance is 1e-7 and m_EditBusy 0 afterwards.
int ReadFileDXF(ViewModel& view, const std::string& path);
