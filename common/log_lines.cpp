#include "log_lines.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string>

#include "fatal.hpp"
#include "hard_link.hpp"
#include "made_from.hpp"
#include "writer_of.hpp"
#include "output_stream.hpp"

FILE* t_open_log(const char* name)
{
    FILE* log = t_fopen_log(name);
    if (log == nullptr) {
        char text[512];
        std::snprintf(text, sizeof text, "  Error. Can't open %s (%s).\n", name,
                      std::strerror(errno));
        std::fputs(text, stdout);
        t_exit_fatal(text);
    }
    t_fatal_push_log(name, log);
    return log;
}

FILE* t_fopen_log(const char* name)
{
    return t_buffer_output(t_fopen_file(name, "w"), "w", t_output_kind::log);
}

void t_close_log(FILE* log)
{
    // The log cannot take its own error line: a log the disk did not take
    // is reported on standard error alone.
    const bool failed = std::fflush(log) != 0 || std::ferror(log) != 0;
    char text[512];
    std::snprintf(text, sizeof text, "  Error. in %s(w).", t_fatal_log_name());
    bool closed = false;
    t_records_log_closed(log);
    {
        // A signal's end must not find the closed stream still listed.
        const t_fatal_list_change change;
        closed = std::fclose(log) == 0;
        t_fatal_pop_log();
    }
    if (failed || !closed)
        t_exit_fatal(text);
}

void t_log_func(FILE* log, const char* name)
{
    std::fprintf(log, "    === func. %s ===\n", name);
    std::fflush(log);
}

void t_log_in_func(FILE* log, const char* name)
{
    std::fprintf(log, "    === in func. %s ===\n", name);
    std::fflush(log);
}

void t_log_now_reading(FILE* log, const char* file)
{
    std::fprintf(log, "    === Now, reading %s ===\n", file);
    std::fflush(log);
}

void t_log_reading(FILE* log, const char* file)
{
    std::fprintf(log, "        Now, reading %s. \n", file);
    std::fflush(log);
}

void t_log_note_cant_open(FILE* log, const char* file)
{
    std::fprintf(log, "  Note. Can't open %s.\n", file);
}

void t_fail_cant_open(FILE* log, const char* file)
{
    t_fail(log, "  Error. Can't open %s.\n", file);
}

void t_fail_cant_create(FILE* log, const char* file, int error)
{
    t_fail(log, "  Error. Can't open %s (%s).\n", file, std::strerror(error));
}

void t_fail_struct_io(FILE* log, const char* file, const char* tag)
{
    t_fail(log, "      Error. in %s(%s).\n", file, tag);
}

void t_fail_no_end_data(FILE* log, const char* file, const char* counter,
                        const char* limit)
{
    t_fail(log,
           "      Error. in %s(r).\n"
           "             There is no end-data(%s=0),\n"
           "             or, %s is too small.\n",
           file, counter, limit);
}

void t_fail_over_limit(FILE* log, const char* range_line, const char* file, long record,
                       const char* counter, long no, const char* limit_name, long limit)
{
    t_fail(log, "%s             in %s, record %ld: %s = %ld, outside 0 .. %s = %ld.\n",
           range_line, file, record, counter, no, limit_name, limit);
}

void t_fail(FILE* log, const char* fmt, ...)
{
    // The body is kept whole however long the file names in it are: it is
    // the line on standard error of a program without a log, and of one
    // whose log the disk did not take. One that fits the fixed buffer
    // needs no heap: the error may be an allocation that failed.
    static char fixed[4096];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(fixed, sizeof fixed, fmt, ap);
    va_end(ap);
    std::string longer;
    const char* text = fixed;
    if (n >= static_cast<int>(sizeof fixed)) {
        longer.resize(static_cast<std::size_t>(n));
        va_start(ap, fmt);
        std::vsnprintf(longer.data(), longer.size() + 1, fmt, ap);
        va_end(ap);
        text = longer.c_str();
    }
    if (log == nullptr)
        t_exit_fatal(text);
    std::fputs(text, log);
    if (log == stdout)
        t_exit_fatal_on_stdout(text);
    t_exit_fatal_logged(log, text);
}

FILE* t_fopen_optional(const char* name, const char* mode)
{
    // A writing mode never writes through another hard link of the file.
    FILE* fp = fopen_unlinked(name, mode);
    if (fp == nullptr && errno == ENOMEM)
        t_exit_out_of_memory();
    t_take_opened(fp, name, mode);
    return fp;
}

FILE* t_fopen_file(const char* name, const char* mode)
{
    FILE* fp = t_fopen_optional(name, mode);
    // Only a read opens a folder; any writing mode is refused by the open.
    const bool reads = mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
    struct stat st {};
    if (fp != nullptr && reads && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(fp);
        errno = EISDIR;
        return nullptr;
    }
    return fp;
}

FILE* t_open_or_fail(const char* name, const char* mode, FILE* log)
{
    FILE* fp = t_fopen_file(name, mode);
    if (fp == nullptr) {
        // A missing input is most often a step skipped or a name typed in
        // another case: the line after the error says which.
        const std::string hint = errno == ENOENT && mode[0] == 'r' ? t_missing_file_hint(name)
                                                                   : std::string();
        if (hint.empty())
            t_fail_cant_open(log, name);
        t_fail(log, "  Error. Can't open %s.\n  %s.\n", name, hint.c_str());
    }
    return fp;
}

t_time_text t_now_text()
{
    t_time_text t{};
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    std::tm local{};
    gmtime_r(&now, &utc);
    localtime_r(&now, &local);
    std::strftime(t.date, sizeof t.date, "%b %d,%Y(%A)", &utc);
    std::strftime(t.clock, sizeof t.clock, "%H:%M:%S", &local);
    return t;
}

void t_log_time_line(FILE* log, const char* fmt)
{
    t_time_text t = t_now_text();
    std::fprintf(log, fmt, t.date, t.clock);
    std::fflush(log);
}

void t_fail_not_finite(FILE* log, const char* file, const char* tag)
{
    t_fail(log, "      Error. in %s(%s).\n             a value is not a finite number.\n", file,
           tag);
}

bool t_all_finite(const double* v, std::size_t n)
{
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k]))
            return false;
    return true;
}

void t_check_finite_values(const double* v, std::size_t n, const char* file, const char* tag,
                           FILE* log)
{
    if (!t_all_finite(v, n))
        t_fail_not_finite(log, file, tag);
}
