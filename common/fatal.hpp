// The one way a run of the suite ends after an error.
#pragma once

#include <cstdio>

// Flushes every stream and ends the process with exit status 1. The error
// lines are written by the caller first; files already written stay. One
// line goes to standard error as well: the program, the error as the log
// holds it, the input file and line of a reader error, and the log's name.
// `error` stands for the log's text where there is no log (it could not be
// created).
[[noreturn]] void t_exit_fatal(const char* error = nullptr);
// The same with the error given and the innermost log named after it: for a
// program whose error lines in the log hold no "Error." to find them by.
[[noreturn]] void t_exit_fatal_see_log(const char* error);

// The fatal end after the error body `error` went into `log`: when the log
// did not take it, standard error gets the body and "Error. in <log>(w).".
[[noreturn]] void t_exit_fatal_logged(FILE* log, const char* error);

// The fatal end of a program without a log on an error of a text input:
// "Error. <what> at <file>, line <line>." as its line on standard error.
[[noreturn]] void t_exit_fatal_at_line(const char* what, const char* file, long line);

// The fatal end of a run whose memory ran out where no named work array
// reports it: "      Error. Can't allocate memory." goes into the innermost
// log, then the fatal end as t_exit_fatal. Needs no heap.
[[noreturn]] void t_exit_out_of_memory();

// An allocation failure that nothing catches (std::bad_alloc, or a
// container asked to outgrow its largest size) takes t_exit_out_of_memory
// in place of an abort: the common library installs that end as the
// terminate handler when a program starts. Each library build carries its
// own copy of the common library, with its own logs and results; its entry
// holds one of these for the length of the call, so that a failure inside
// ends through the library's copy (through the host's while the library
// has no log open), and the host's end comes back after it.
class t_entry_fatal_scope {
public:
    t_entry_fatal_scope();
    ~t_entry_fatal_scope();
    t_entry_fatal_scope(const t_entry_fatal_scope&) = delete;
    t_entry_fatal_scope& operator=(const t_entry_fatal_scope&) = delete;

private:
    void (*host_)();    // the terminate handler the entry found
    void (*outer_)();   // the host of an enclosing scope of this copy
};

// While one is held, an exit that no fatal end made becomes one: that of
// the OpenMP runtime, which prints its reason and calls exit(1) when it
// cannot allocate or start its threads. "      Error. <what>." goes into
// the innermost log, and the line on standard error names it, as for
// t_exit_out_of_memory (no heap needed); the exit status stays the
// runtime's. One scope at a time.
class t_runtime_exit_scope {
public:
    explicit t_runtime_exit_scope(const char* what);
    ~t_runtime_exit_scope();
    t_runtime_exit_scope(const t_runtime_exit_scope&) = delete;
    t_runtime_exit_scope& operator=(const t_runtime_exit_scope&) = delete;
};

// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE end a run as a fatal end
// does: the program it started (run_program) is ended and waited for (sent
// SIGTERM for the last two), "      Error. Stopped by signal SIGINT
// (interrupt)." goes into the innermost log and the line naming the signal
// to standard error, the hooks run; then the process dies by the signal
// itself (the shell's status 128 + n; SIGQUIT dumps no core). A signal the
// program was started with ignored stays ignored; with SIGPIPE ignored, an
// exit whose standard output failed is a fatal end with status 1. SIGXFSZ
// is ignored, so that a write past a file-size limit fails as on a full
// disk. The common library installs this when a program starts; a library
// build's entry scope (t_entry_fatal_scope) installs its copy's for the
// call, which then hands the signal on to its host's. The handler touches
// no stdio stream (fatal_signal.cpp): what a log was given is in its file
// line by line, and the exit hooks (t_fatal_on_exit) it runs must make
// only the calls a handler may (unlink, write).
//
// While one is held, such a signal waits: the lists its end reads (the
// logs, the results, the hooks) are being changed. It ends the run as the
// last one held goes.
class t_fatal_list_change {
public:
    t_fatal_list_change();
    ~t_fatal_list_change();
    t_fatal_list_change(const t_fatal_list_change&) = delete;
    t_fatal_list_change& operator=(const t_fatal_list_change&) = delete;
};

// Runs fn on every fatal end, after the streams are flushed and before the
// exit (hooks in the order registered; one registration per function). A
// signal's end runs it inside its handler, with no stream flushed: fn
// makes only the calls a signal handler may.
void t_fatal_on_exit(void (*fn)());

// Runs fn where the run crosses into or out of a library build's copy of
// the common library (before t_call_entry calls an entry, as an entry's
// t_entry_fatal_scope ends), after those registered before: a layer above
// writes there what the other copy must see (the record's changes). One
// registration per function.
void t_fatal_on_entry(void (*fn)());

// Calls the entry of a library build in process and returns its status. The
// build ends the process itself on an error, through its own copy of the
// common library and with its own results removed; this copy's hooks (the
// results it wrote or claimed) then run as well, as on a fatal end of its
// own.
int t_call_entry(int (*entry)());

// The log a fatal end names. A library build run in process opens its own
// log inside its caller's: the names stack, the innermost counts. With the
// stream given, a fatal end first checks that the log took its lines: a
// log the disk did not take (a full disk) is not named as holding the
// error, standard error gets "Error. in <name>(w)." in its place. A
// signal's end may flush no stream: it writes what the buffer of a log of
// t_fopen_log holds before its line; any other stream is made line-buffered
// (it must have had nothing written yet), so that each whole line is in the
// file.
void t_fatal_push_log(const char* name, FILE* log = nullptr);
void t_fatal_pop_log();
// The innermost log's name ("" when none is open).
const char* t_fatal_log_name();

// The text input whose current line a reader error concerns; at_eof: the
// error is the end of the file where a line was due. Called on the fatal
// path only, while `in` is open.
void t_fatal_note_input(FILE* in, bool at_eof);

// The file (its name without the folder) and line that t_fatal_note_input
// finds, for a reader that names them itself; file "" when the stream
// names no file. The name stays until the next call.
struct t_input_place {
    const char* file;
    long line;
};
t_input_place t_fatal_input_place(FILE* in, bool at_eof);

// The fatal end after the error body went to standard output in place of
// the log (the library wrappers print some of theirs there): the line on
// standard error gives the body and names standard output, not the log.
[[noreturn]] void t_exit_fatal_on_stdout(const char* error);
