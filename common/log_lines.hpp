// Log line forms shared by the readers, the steps and the main functions.
// The step lines (func., in func., reading, time lines) flush the log, so
// that a long run shows where it is.
#pragma once

#include <cstddef>
#include <cstdio>

// Creates the program's log `name` (replacing an earlier one) for a fatal
// end to name; when it cannot be created, "  Error. Can't open <name>
// (<reason>)." goes to standard output and the run ends (the reason the
// system's: "Read-only file system", "Is a directory").
FILE* t_open_log(const char* name);
// The log stream of t_open_log with no error of its own: nullptr with errno
// set when it cannot be created. Fully buffered, so a log of many lines
// makes few writes; a fatal end flushes it before its line, and a stop's
// end writes what its buffer holds (t_fatal_push_log takes it).
FILE* t_fopen_log(const char* name);
// Closes a log of t_open_log; a failed write, flush or close ends the run
// with "  Error. in <name>(w)." on standard error.
void t_close_log(FILE* log);

// "    === func. <name> ===": a main function before it runs a step.
void t_log_func(FILE* log, const char* name);
// "    === in func. <name> ===": a step as it starts.
void t_log_in_func(FILE* log, const char* name);
// "    === Now, reading <file> ===": a main function reading a file itself.
void t_log_now_reading(FILE* log, const char* file);
// "        Now, reading <file>. ": a reader step before its text input.
void t_log_reading(FILE* log, const char* file);
// "  Note. Can't open <file>.": an optional file that is absent.
void t_log_note_cant_open(FILE* log, const char* file);

// "  Error. Can't open <file>." then the fatal end of the run.
[[noreturn]] void t_fail_cant_open(FILE* log, const char* file);
// "  Error. Can't open <file> (<reason>)." then the fatal end: an output
// the folder does not take, error its errno (a read-only folder, a
// directory in the file's place).
[[noreturn]] void t_fail_cant_create(FILE* log, const char* file, int error);
// "      Error. in <file>(<tag>)." then the fatal end of the run.
[[noreturn]] void t_fail_struct_io(FILE* log, const char* file, const char* tag);
// "      Error. in <file>(r).", the two end-data lines, the fatal end.
[[noreturn]] void t_fail_no_end_data(FILE* log, const char* file,
                                     const char* counter, const char* limit);
// A record number outside 0 .. limit: the list's own range line (such as
// "      Error. node no. over the limit."), which names neither the file nor
// the number, then "             in <file>, record <record>: <counter> =
// <no>, outside 0 .. <limit_name> = <limit>.", then the fatal end.
[[noreturn]] void t_fail_over_limit(FILE* log, const char* range_line, const char* file,
                                    long record, const char* counter, long no,
                                    const char* limit_name, long limit);
// A printf-style error body written as is, then the fatal end of the run.
// Every t_fail... takes a null log for a program that keeps none: the body
// then goes to standard error alone (the fatal end's one line).
[[noreturn]] void t_fail(FILE* log, const char* fmt, ...)
    __attribute__((format(printf, 2, 3)));

// "      Error. in <file>(<tag>)." and "             a value is not a finite
// number." then the fatal end: a NaN or an infinity read from a file, or
// computed from one, goes no further (tag: "r:<field>" or "w:<field>").
[[noreturn]] void t_fail_not_finite(FILE* log, const char* file, const char* tag);
// True when each of the n values at v is finite.
bool t_all_finite(const double* v, std::size_t n);
// t_fail_not_finite unless each of the n values at v is finite.
void t_check_finite_values(const double* v, std::size_t n, const char* file, const char* tag,
                           FILE* log);

// std::fopen for a file that may be absent: nullptr when it cannot be
// opened, but a stream that memory could not be found for ends the run
// (t_exit_out_of_memory) rather than pass for a file that is not there.
// A mode that writes first takes a file with other hard links off them
// (break_hard_link): a folder cloned with links keeps its original whole.
FILE* t_fopen_optional(const char* name, const char* mode);
// t_fopen_optional that refuses a directory (errno EISDIR): a read of one
// would pass for an empty file.
FILE* t_fopen_file(const char* name, const char* mode);
// Opens a file the run cannot do without (t_fopen_file); on failure logs
// the open error and ends the run. An input that is not there gets a line
// after the error: the program that writes it, or the name in another
// case in its folder (t_missing_file_hint).
FILE* t_open_or_fail(const char* name, const char* mode, FILE* log);

// Date in universal time ("%b %d,%Y(%A)") and local time of day ("%H:%M:%S"),
// each taken afresh.
struct t_time_text {
    char date[64];
    char clock[16];
};
t_time_text t_now_text();
// Writes fmt with the date and time of day, e.g. "    ### program START %s %s\n".
void t_log_time_line(FILE* log, const char* fmt);
