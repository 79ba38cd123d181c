// Starting another program of the suite by a bare command line.
#pragma once

#include <string>

// Runs `command_line` (for example "circdrv.exe") as a child process in the
// current folder and waits for it. The text is split on blanks into the
// program name and its arguments; no shell sees it. A trailing ".exe" on the
// program name is dropped; the program is looked up first in the directory of
// the running executable, then in the absolute directories of PATH (never the
// current folder). All streams are flushed before the start.
// Returns 0 only for a normal exit with status 0; otherwise the exit status,
// 128 + the signal number, or 127 when the program cannot be found or started.
int run_program(const std::string& command_line);

// Where run_program would start `name` from ("" when it finds nothing).
std::string find_program(const std::string& name);
