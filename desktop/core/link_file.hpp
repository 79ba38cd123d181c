// The start-up loader: what the first line of the front end's model CSV
// asks for (the model, the model with its 2-D mesh, or the mesh with its
// results), and the link back to that file.
#pragma once

#include <string>

#include "frame_data.hpp"
#include "view_model.hpp"

inline constexpr const char* kLinkReadFailed = "モデルファイル読込失敗\nExcel側書出しに問題あり";

// Geometry and result file names beside the model CSV ("Model.csv" gives
// "Model.geo" and "Model_post.pst"); false for a path under 4 characters.
bool LinkFileNames(const std::string& path, std::string& geometry, std::string& result);

// 0 loaded (each reader reports its own failures); 1 when the model CSV
// cannot be opened or its first two integers read: the message, with the
// path on a line of its own, is shown and the caller ends the program
// with exit status 1.
int LinkFileRead(ViewModel& view, FrameData& frame, const std::string& path);
