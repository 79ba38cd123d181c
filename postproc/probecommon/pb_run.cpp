#include "pb_run.hpp"

#include <exception>
#include <new>
#include <string_view>

#include "pb_line.hpp"
#include "pb_time.hpp"

FILE* pb_open(const char* path, const char* mode, const char* label, FILE* log)
{
    FILE* fp = std::fopen(path, mode);
    if (!fp) {
        std::fprintf(log, "   Error. Can't open %s : %s.\n", label, path);
        std::fflush(log);
        throw PbStop();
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
        body(pin, out);
    } catch (...) {
        std::fclose(pin);
        if (out)
            std::fclose(out);
        throw;
    }
    std::fclose(pin);
    if (std::fclose(out) != 0) {
        std::fprintf(log, "   Error. Can't write %s : %s.\n", out_label, out_path);
        std::fflush(log);
        throw PbStop();
    }
}

int pb_main(int argc, char** argv, const char* banner, const char* program,
            const char* end_name,
            const std::function<void(char** argv, PbRun& run)>& body)
{
    if (argc < 7) {
        std::fputs("Error. argument is illegal. \n", stdout);
        return 1;
    }
    PbRun run;
    run.log = std::fopen(argv[5], "w");
    if (!run.log) {
        std::printf("   Error. Can't open log : %s.\n", argv[5]);
        return 1;
    }
    run.walk = std::string_view(argv[6]) == "1";
    std::fputs(banner, run.log);
    std::fputs("  Values interpolated at points of a 2-D mesh \n\n", run.log);
    run.start = std::chrono::steady_clock::now();
    std::fprintf(run.log, "%s   === Now, start of %s.exe ===\n", pb_time_stamp().c_str(), program);
    int status = 0;
    try {
        body(argv, run);
    } catch (const PbStop&) {
        status = 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "\n%s\n", "Memory allocate error\n");
        status = 1;
    }
    if (status == 0)
        std::fprintf(run.log, "%s   === Now, end of %s , processing time = %s ===\n",
                     pb_time_stamp().c_str(), end_name,
                     pb_elapsed(run.start).c_str());
    std::fclose(run.log);
    return status;
}

// Opens path with mode; "** error,can't open <what> file : <path>" and a
// stop when it cannot.
static PbFile open_or_stop(const char* path, const char* mode, const char* what, FILE* log)
{
    PbFile fp(std::fopen(path, mode));
    if (!fp) {
        std::fprintf(log, "** error,can't open %s file : %s\n", what, path);
        std::fflush(log);
        throw PbStop();
    }
    return fp;
}

PbFile pb_open_input(const char* path, FILE* log)
{
    return open_or_stop(path, "r", "input", log);
}

PbFile pb_open_output(const char* path, FILE* log)
{
    return open_or_stop(path, "w", "output", log);
}

void pb_close_output(PbFile& fp, const char* path, FILE* log)
{
    const bool bad = std::ferror(fp.get()) != 0;
    if (std::fclose(fp.release()) != 0 || bad) {
        std::fprintf(log, "** error,can't write output file : %s\n", path);
        std::fflush(log);
        throw PbStop();
    }
}

int pb_main_paths(int argc, char** argv, int nargs, const char* usage, int log_arg,
                  const std::function<void(FILE* log)>& body)
{
    if (argc < nargs + 1) {
        std::printf("%s\n", usage);
        return 1;
    }
    FILE* log = std::fopen(argv[log_arg], "w");
    if (!log) {
        std::printf("** error,can't open log file : %s\n", argv[log_arg]);
        return 1;
    }
    int status = 0;
    try {
        body(log);
    } catch (const PbStop&) {
        status = 1;
    } catch (const std::bad_alloc&) {
        std::fputs("** error,memory allocation failed\n", log);
        status = 1;
    }
    if (std::fclose(log) != 0)
        status = 1;
    return status;
}
