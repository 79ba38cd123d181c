// Numbered output channels as the kit's callers know them: a channel that
// no one connected writes to "fort.<n>" in the current folder, opened on
// its first line and kept open for the process.
#pragma once

namespace selka::kit {
// Appends one line (a newline is added); false when the file cannot be
// opened or written, after one log line.
bool unit_line(int unit, const char* text);
} // namespace selka::kit
