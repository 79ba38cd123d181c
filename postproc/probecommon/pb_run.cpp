#include "pb_run.hpp"

#include <cerrno>
#include <exception>
#include <new>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "pb_line.hpp"
#include "pb_time.hpp"
#include "program_args.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace {

// The command line's outputs checked against its inputs by argument number.
void check_outputs(char** argv, std::initializer_list<int> inputs,
                   std::initializer_list<int> outputs, const PbUsage& usage,
                   const char* refused)
{
    std::vector<const char*> in, out;
    for (int k : inputs)
        in.push_back(argv[k]);
    for (int k : outputs)
        out.push_back(argv[k]);
    t_check_outputs(argv, in, out, usage.synopsis, usage.text, refused);
}

// The end of a run that stopped: the log closed, then the fatal end names
// the error (the one it holds, or `error` where the stop gave its line)
// and removes the partial output.
[[noreturn]] void stop_run(FILE* log, const std::string& error = "")
{
    // A log the disk did not take reports itself; otherwise the fatal end
    // reads the error from it.
    if (std::fflush(log) != 0 || std::ferror(log) != 0)
        t_close_log(log);
    if (!error.empty())
        t_exit_fatal_see_log(error.c_str());
    t_exit_fatal();
}

// A probe tool checks the blocks of its inputs as every reader does and
// records nothing: the run is forgotten once they are taken, so that its
// output gets no block and the record is never rewritten. A path of another
// folder is not checked.
void check_inputs(const char* program, FILE* log, char** argv, std::initializer_list<int> inputs)
{
    std::vector<const char*> names;
    for (int k : inputs)
        names.push_back(argv[k]);
    names.push_back(nullptr);
    t_records_begin(program, log, names.data());
    t_records_reset();
}

// fmt takes the path and, where it has a second %s, the system's reason.
FILE* open_log(const char* path, const char* fmt)
{
    FILE* log = t_fopen_log(path);
    if (!log) {
        const char* reason = std::strerror(errno);
        char text[4200];
        std::snprintf(text, sizeof text, fmt, path, reason);
        std::fputs(text, stdout);
        t_exit_fatal(text);
    }
    // Buffered, as the suite's logs: a signal's end writes what the buffer
    // holds before its line.
    t_fatal_push_log(path, log);
    return log;
}


// Runs body; a stop or a failed allocation ends the run through the fatal
// path after its log line.
void run_body(FILE* log, const std::function<void()>& body, const char* alloc_line)
{
    try {
        body();
    } catch (const PbStop& stop) {
        stop_run(log, stop.error);
    } catch (const std::bad_alloc&) {
        if (alloc_line == nullptr)
            std::fprintf(stderr, "\n%s\n", "Memory allocate error\n");
        std::fputs(alloc_line != nullptr ? alloc_line : "      Error. Memory allocate error\n",
                   log);
        stop_run(log);
    }
}

} // namespace

void pb_note(FILE* log, const std::string& what)
{
    std::fprintf(log, "   Note. %s\n", what.c_str());
    std::fprintf(stderr, "%s: Note. %s\n", program_invocation_short_name, what.c_str());
}

FILE* pb_open(const char* path, const char* mode, const char* label, FILE* log)
{
    FILE* fp = t_fopen_file(path, mode);
    if (!fp) {
        std::fprintf(log, "   Error. Can't open %s : %s (%s).\n", label, path,
                     std::strerror(errno));
        std::fflush(log);
        throw PbStop();
    }
    if (mode[0] == 'r') {
        try {
            pb_refuse_encoding(path, path, log);
        } catch (...) {
            std::fclose(fp);
            throw;
        }
    }
    return fp;
}

void pb_with_files(const char* pin_path, const char* out_path, const char* out_label, FILE* log,
                   const std::function<void(FILE* pin, FILE* out)>& body)
{
    FILE* pin = pb_open(pin_path, "r", "Model.pin", log);
    FILE* out = nullptr;
    try {
        out = pb_open(out_path, "w", out_label, log);
        t_watch_result(out, out_path);
        body(pin, out);
    } catch (...) {
        // The output stays open: the fatal end removes it whole.
        std::fclose(pin);
        throw;
    }
    std::fclose(pin);
    const std::string line =
        std::string("   Error. Can't write ") + out_label + " : " + out_path + ".\n";
    t_close_file(out, log, line.c_str());
}

int pb_main(int argc, char** argv, const PbUsage& usage, const char* banner,
            const char* program, const char* end_name,
            const std::function<void(char** argv, PbRun& run)>& body)
{
    const char* const refused = "Error. argument is illegal. \n";
    t_check_args(argc, argv, {6}, usage.synopsis, usage.text, refused);
    check_outputs(argv, {1, 3, 4}, {2, 5}, usage, refused);
    PbRun run;
    run.log = open_log(argv[5], "   Error. Can't open log : %s (%s).\n");
    // An earlier run's field file must not outlive a run that fails.
    t_remove_stale(argv[2]);
    check_inputs(program, run.log, argv, {1, 3, 4});
    run.walk = std::string_view(argv[6]) == "1";
    std::fputs(banner, run.log);
    std::fputs("  Values interpolated at points of a 2-D mesh \n\n", run.log);
    run.start = std::chrono::steady_clock::now();
    std::fprintf(run.log, "%s   === Now, start of %s.exe ===\n", pb_time_stamp().c_str(), program);
    // Any text but "1" selects the search, as the front end's "0" does; "11"
    // or "walk" would be a walk asked for and not had.
    if (!run.walk && std::string_view(argv[6]) != "0")
        pb_note(run.log, std::string("walk switch \"") + argv[6] +
                          "\" is neither 1 nor 0: the points are located by the search.");
    run_body(run.log, [&] { body(argv, run); }, nullptr);
    std::fprintf(run.log, "%s   === Now, end of %s , processing time = %s ===\n",
                 pb_time_stamp().c_str(), end_name, pb_elapsed(run.start).c_str());
    t_close_log(run.log);
    return t_run_status();
}

// Opens path with mode; "** error,can't open <what> file : <path>" and a
// stop when it cannot.
static PbFile open_or_stop(const char* path, const char* mode, const char* what, FILE* log)
{
    PbFile fp(t_fopen_file(path, mode));
    if (!fp) {
        std::fprintf(log, "** error,can't open %s file : %s\n", what, path);
        std::fflush(log);
        throw PbStop();
    }
    return fp;
}

PbFile pb_open_input(const char* path, FILE* log)
{
    PbFile fp = open_or_stop(path, "r", "input", log);
    pb_refuse_encoding(path, path, log);
    return fp;
}

PbFile pb_open_output(const char* path, FILE* log)
{
    PbFile fp = open_or_stop(path, "w", "output", log);
    t_watch_result(fp.get(), path);
    return fp;
}

void pb_close_output(PbFile& fp, const char* path, FILE* log)
{
    const std::string line = std::string("** error,can't write output file : ") + path + "\n";
    t_close_file(fp.release(), log, line.c_str());
}

int pb_main_paths(int argc, char** argv, int nargs, const PbUsage& usage,
                  std::initializer_list<int> inputs, int out_arg, int log_arg,
                  const std::function<void(FILE* log)>& body)
{
    t_check_args(argc, argv, {nargs}, usage.synopsis, usage.text);
    check_outputs(argv, inputs, {out_arg, log_arg}, usage, nullptr);
    FILE* log = open_log(argv[log_arg], "** error,can't open log file : %s\n");
    // An earlier run's output must not outlive a run that fails.
    t_remove_stale(argv[out_arg]);
    check_inputs(program_invocation_short_name, log, argv, inputs);
    run_body(log, [&] { body(log); }, "** error,memory allocation failed\n");
    t_close_log(log);
    return t_run_status();
}
