// The frame's error texts: 20 entries of 100 bytes, shown by
// FrameErrorShow; entries 7, 8 and 17 to 19 are empty.
#pragma once

inline constexpr int kFrameErrorCount = 20;
inline constexpr int kFrameErrorBytes = 100;

// Entry code, "" for an empty entry or a code outside the table.
const char* FrameErrorText(int code);
