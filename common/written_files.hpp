// Outputs whose every write reaches the disk or ends the run: a file a step
// writes is opened here and closed through t_close_file, which turns a
// write, flush or close error (a full disk) into "      Error. in <name>(w)."
// and exit status 1.
#pragma once

#include <cstdio>
#include <string>

// Opens an output (mode "w" or "wb"); the open error ends the run with
// "  Error. Can't open <name> (<reason>).", the system's reason.
FILE* t_open_output(const char* name, const char* mode, FILE* log);

// Opens a result of the run as t_open_output does, an earlier file of the
// name removed first (t_remove_stale). A fatal end of the run (a stopping
// signal's too) removes it again, cut short or closed whole: a failed run
// leaves no result of its own that could pass for a finished one. A file renamed after its close
// (a step's copy) is no longer under the name and stays.
FILE* t_open_result(const char* name, const char* mode, FILE* log);

// Takes an output the program opened itself (with its own open error) as a
// result of the run, as t_open_result does.
void t_watch_result(FILE* fp, const char* name);

// Takes the file `name` for a result of the run that a program it starts
// writes (a solver's, whose fatal end cannot be its own when it is
// killed): an earlier file of the name is removed (t_remove_stale), and a
// fatal end of this run removes what is then written under it, as it
// removes its own results.
void t_claim_result(const char* name);
// The same for each name of the list, which ends with nullptr: every name
// is removed before the first is registered (which allocates), so that a
// run whose memory runs out there leaves none of them.
void t_claim_results(const char* const* names);

// From this call on, a result about to be written over a file that no
// program of the suite wrote as it is now (t_record_writer names none:
// edited since, written by hand or by another tool, or from a folder kept
// from before the record) keeps that file: it is renamed to "<name>.user"
// ("<name>.user-2", "-3", ... when that name is taken), with the line
//   "  Note. <name> was not written by <program> as it is now (edited or
//    written by hand): kept as <kept>; put it back after this step if it is
//    to be used."
// on standard error and in log (none: nullptr). A program that records
// calls it after t_records_begin. Never kept: the files of exempt (a
// nullptr-terminated list, or nullptr: the files a driver's loop rewrites
// by design), logs ("*.log"), the binary work files ("*.tmp"), which no one
// writes by hand, and files of another folder. A program that a run of the
// suite started (t_started_by_a_run) keeps nothing: its starter rewrites
// those files by design.
void t_keep_users_files(const char* program, FILE* log, const char* const* exempt);
// The same for a result that the run removes itself before it writes it
// again (a list of its earlier outputs): a user's file under name is kept.
// t_claim_result and t_open_result call it.
void t_keep_users_file(const char* name);

// Writes a line of the log's form ("  Note. ...\n") on standard error as
// every line there reads: "<program>: Note. ...".
void t_note_on_stderr(const std::string& line);

// Closes fp (nullptr is ignored). An output of t_open_output or
// t_open_result is checked; any other stream is closed as it is.
void t_close_file(FILE* fp, FILE* log);
// The same with the program's own log line for a failed close (written as
// is) in place of "      Error. in <name>(w).".
void t_close_file(FILE* fp, FILE* log, const char* error_line);


// Removes a result of an earlier run before it is rewritten. Only a regular
// file (or a link to one) is removed: a link to a device or a pipe that the
// user put in place of the result stays and is written through. Needs no
// heap, nor do t_remove_stale_list and t_remove_stale_steps: a program
// removes its earlier results with them right after it takes the folder,
// before anything can fail for memory.
void t_remove_stale(const char* name);

// True when a and b name one file (the same name, or two paths to one
// file): an output named like an input must not be removed or rewritten
// before the input is read.
bool t_same_file(const char* a, const char* b);

// Removes each of the named results (t_remove_stale); the list ends with
// nullptr.
void t_remove_stale_list(const char* const* names);

// Removes the per-step copies "<stem>-<digits><ext>" of the folder whose
// number lies in first..last, the results a stepping run is about to write
// again (regular files only, as t_remove_stale). stems and exts pair up;
// both lists end with nullptr.
void t_remove_stale_steps(const char* const* stems, const char* const* exts, long long first,
                          long long last);

// Results of a program without a log: t_open_result and t_close_file with
// no log, so that an open, write, flush or close error ends the run with
// "Error. Can't open <name> (<reason>)." or "Error. in <name>(w)." as its
// one line on standard error, and the result cut short is removed.
inline FILE* t_open_output_nolog(const char* name, const char* mode)
{
    return t_open_result(name, mode, nullptr);
}
inline void t_close_output_nolog(FILE* fp) { t_close_file(fp, nullptr); }

// A file that a fatal end of this run removes while it is the one under the
// name now (the same device and inode: one renamed there since stays), as
// it removes the run's results: an output of a later step made from them.
void t_remove_on_failure(const char* name);
