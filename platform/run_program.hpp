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
// The program starts with SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE at
// their defaults (those this process ignores stay ignored), SIGXFSZ as this
// process has it; SIGQUIT blocked, which a program of the suite unblocks
// once it handles it (a program outside the suite keeps it blocked: its
// starter ends it by SIGTERM).
int run_program(const std::string& command_line);

// The line a starter writes after its "  Error. Can't execute <program>."
// for a program that ended with `status` (run_program's result, or a
// library entry's): "             circdrv.exe ended with status 1: see
// circdrv.log", "... could not be started: <reason>" or "... was ended by
// signal 11 (SIGSEGV, Segmentation fault)", with the details of the last
// run_program call of that command line. The log (`log_name`, by default
// the program's name with ".log") is named only when the run wrote it.
std::string started_program_end(const std::string& command_line, int status,
                                const char* log_name = nullptr);
// True when the last run_program call of command_line found no program.
bool started_program_not_found(const std::string& command_line);

// Ends the program run_program waits for, if any, when a signal stops this
// run: sends it sig and waits for it, with SIGKILL after a grace of 5 s (a
// program of the suite ends at once, its own results removed). Safe in a
// signal handler.
void end_started_program(int sig);

// Where run_program would start `name` from ("" when it finds nothing).
std::string find_program(const std::string& name);
