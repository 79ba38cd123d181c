// Numbered output channels as the kit's callers know them: a channel that
// no one connected writes to "fort.<n>" in the current folder, opened on
// its first line and kept open for the process.
#pragma once

#include <string>

namespace selka::kit {
// Appends one line (a newline is added); false when the file cannot be
// opened or written, after one log line.
bool unit_line(int unit, const char* text);
// Connects the channel to the file `name` in the current folder, replacing
// an existing file; a channel already connected to that name stays as it
// is. False when the file cannot be opened (the channel is then closed).
bool unit_open(int unit, const std::string& name);
// Closes the channel; false when its last writes failed.
bool unit_close(int unit);
} // namespace selka::kit
