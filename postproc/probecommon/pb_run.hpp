// The frame both probe programs share: arguments, log, banner, file opens
// and the end line.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

struct PbRun {
    FILE* log = nullptr;
    std::chrono::steady_clock::time_point start;
    bool walk = false;
};

// What a probe tool tells of its command line: the argument names after
// the program's name and what the program does.
struct PbUsage {
    const char* synopsis;
    const char* text;
};

// "   Note. <what>" in the log and "<program>: Note. <what>" on standard
// error; the exit status stays.
void pb_note(FILE* log, const std::string& what);

// Opens path, naming it with label ("Model.pin", ...) in the error line.
FILE* pb_open(const char* path, const char* mode, const char* label, FILE* log);

// Opens the point file and creates the output (out_label names it in the
// error lines), runs body on both and closes them, a failed write or close
// of the output logged as an error. The output is a result of the run: a
// failed run leaves none of it.
void pb_with_files(const char* pin_path, const char* out_path, const char* out_label, FILE* log,
                   const std::function<void(FILE* pin, FILE* out)>& body);

// Checks the six arguments (point file, output, mesh, post file, log, walk
// switch; refused: "Error. argument is illegal." on standard output and the
// usage on standard error), creates the log, writes the banner lines and the
// start line, runs body and writes the end line naming end_name. Returns 0,
// or 2 after a warning (a value not to be trusted); an error (logged by the
// step that stopped) is the fatal end of the run.
int pb_main(int argc, char** argv, const PbUsage& usage, const char* banner,
            const char* program, const char* end_name,
            const std::function<void(char** argv, PbRun& run)>& body);

// A file handle of probeval and probeheat, closed when it goes.
struct PbClose {
    void operator()(FILE* fp) const { std::fclose(fp); }
};
using PbFile = std::unique_ptr<FILE, PbClose>;

// Opens an input read-only; a missing or unreadable one logs
// "** error,can't open input file : <path>" and stops (PbStop).
PbFile pb_open_input(const char* path, FILE* log);
// Creates (or empties) an output, a result of the run; logs
// "** error,can't open output file : <path>" and stops on failure.
PbFile pb_open_output(const char* path, FILE* log);
// Closes an output; a failed write or close logs
// "** error,can't write output file : <path>" and stops.
void pb_close_output(PbFile& fp, const char* path, FILE* log);

// The frame of probeval and probeheat: nargs paths (another count or an
// option: the usage on standard error), the inputs at the given argument
// positions, the output at argv[out_arg], the log created at argv[log_arg],
// then body with it. Returns 0, or 2 after a warning; an error is the fatal
// end of the run.
int pb_main_paths(int argc, char** argv, int nargs, const PbUsage& usage,
                  std::initializer_list<int> inputs, int out_arg, int log_arg,
                  const std::function<void(FILE* log)>& body);
