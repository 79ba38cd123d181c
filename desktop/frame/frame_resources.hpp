// The main frame's resources: menu 128, accelerator table 128, toolbar 128
// and the string table, as tables of command ids.
#pragma once

#include <span>

#include "gui_resources.hpp"

std::span<const GuiMenuItem> MainMenu128();
std::span<const GuiAccelerator> Accelerators128();
std::span<const int> Toolbar128();
std::span<const GuiString> FrameStrings();

inline constexpr int kStatusPane129 = 129;
inline constexpr int kDrawBar101 = 101;
