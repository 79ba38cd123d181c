// The frame both probe programs share: arguments, log, banner, file opens
// and the end line.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

struct PbRun {
    FILE* log = nullptr;
    std::chrono::steady_clock::time_point start;
    bool walk = false;
};

// Opens path, naming it with label ("Model.pin", ...) in the error line.
FILE* pb_open(const char* path, const char* mode, const char* label, FILE* log);

// Opens the point file and creates the output (out_label names it in the
// error lines), runs body on both and closes them, a failed close of the
// output logged as an error.
void pb_with_files(const char* pin_path, const char* out_path, const char* out_label, FILE* log,
                   const std::function<void(FILE* pin, FILE* out)>& body);

// Checks the six arguments, creates the log, writes the banner lines and the
// start line, runs body and writes the end line naming end_name; returns the exit status
// (0, or 1 after an error).
int pb_main(int argc, char** argv, const char* banner, const char* program,
            const char* end_name,
            const std::function<void(char** argv, PbRun& run)>& body);

// A file handle of probeval and probeheat, closed when it goes.
struct PbClose {
    void operator()(FILE* fp) const { std::fclose(fp); }
};
using PbFile = std::unique_ptr<FILE, PbClose>;

// Opens an input read-only; a missing or unreadable one logs
// "** error,can't open input file : <path>" and stops (PbStop).
PbFile pb_open_input(const char* path, FILE* log);
// Creates (or empties) an output; logs
// "** error,can't open output file : <path>" and stops on failure.
PbFile pb_open_output(const char* path, FILE* log);
// Closes an output; a failed write or close logs
// "** error,can't write output file : <path>" and stops.
void pb_close_output(PbFile& fp, const char* path, FILE* log);

// The frame of probeval and probeheat: nargs paths (fewer: the usage line
// on standard output), the log created at argv[log_arg], then body with it.
// Returns 0, or 1 after an error (logged by the step that stopped).
int pb_main_paths(int argc, char** argv, int nargs, const char* usage, int log_arg,
                  const std::function<void(FILE* log)>& body);
