// Starting another program of the suite by a bare command line.
#pragma once

#include <ctime>
#include <string>

// How a started program ended, as run_program gives it back.
struct program_end {
    std::string command;   // the command line it was started by
    // 0 only for a normal exit with status 0; otherwise the exit status,
    // 128 + the signal number, or 127 when it could not be found or started.
    int status = 0;
    bool not_found = false;   // no program of the name beside this one or on PATH
    int start_error = 0;      // errno of a start that failed (fork, exec)
    int signal = 0;           // the signal that ended it
    timespec started{};       // when it was started (0: not known)
};

// Runs `command_line` (for example "circdrv.exe") as a child process in the
// current folder and waits for it. The text is split on blanks into the
// program name and its arguments; no shell sees it. A trailing ".exe" on the
// program name is dropped; the program is looked up first in the directory of
// the running executable, then in the absolute directories of PATH (never the
// current folder). All streams are flushed before the start.
// The program starts in a process group of its own, so that a stop ends
// whatever it started in turn (end_started_program); a stop signal from the
// terminal reaches it through this program's handler, which hands it on.
// It starts with SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE at their
// defaults (those this process ignores stay ignored), SIGXFSZ as this
// process has it; SIGQUIT blocked, which a program of the suite unblocks
// once it handles it (a program outside the suite keeps it blocked: its
// starter ends it by SIGTERM); SIGTTOU and SIGTTIN ignored, as it is out
// of the terminal's foreground group. It dies with this process (the
// parent-death signal SIGKILL), so that a kill -9 of its starter, alone or
// with its group, ends it too. It is handed what hand_over_to_started set.
program_end run_program(const std::string& command_line);

// fn is called before each start (the record's flush: what the program
// started reads is written first, and what it writes is then known to be
// its); one function, set again by a later call.
void run_program_before_start(void (*fn)());

// The descriptor a started program finds its hand-over at.
inline constexpr int hand_over_fd = 100;

// Sets the text every program started after (and a library build called in
// process) finds with handed_over: a sealed memfd that this process made,
// which no user's shell can forge. "" hands nothing over. False when the
// system did not take it (nothing is handed over then).
bool hand_over_to_started(const std::string& text);

// The text the starter of this process handed over (or this process set
// itself); false, text empty, when there is none.
bool handed_over(std::string& text);

// The line a starter writes after its "  Error. Can't execute <program>."
// for a program that ended as `end` says (run_program's result, or a library
// entry's status with the command line alone): "             circdrv.exe
// ended with status 1: see circdrv.log", "... could not be started:
// <reason>" or "... was ended by signal 11 (SIGSEGV, Segmentation fault)".
// The log (`log_name`, by default the program's name with ".log") is named
// only when the run wrote it (when the start time is not known: when it
// is there).
std::string started_program_end(const program_end& end, const char* log_name = nullptr);

// Ends the program run_program waits for, if any, when a signal stops this
// run: sends its process group sig and waits for it, with SIGKILL to the
// group after a grace of 5 s (a program of the suite ends at once, its own
// results removed). Safe in a signal handler.
void end_started_program(int sig);

// Where run_program would start `name` from ("" when it finds nothing).
std::string find_program(const std::string& name);
