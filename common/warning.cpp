#include "warning.hpp"

#include <cstdarg>

namespace {

bool missed_tolerance = false;

} // namespace

void t_warn_tolerance(FILE* log, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);
    std::vfprintf(log, fmt, ap);
    std::vfprintf(stderr, fmt, again);
    va_end(again);
    va_end(ap);
    missed_tolerance = true;
}

void t_warn_program_tolerance(FILE* log, const char* indent, const char* command,
                              const char* when)
{
    t_warn_tolerance(log, "%sWarning. %s ended with status 2 (a tolerance missed) %s; "
                          "its results are used.\n",
                     indent, command, when);
}

int t_run_status()
{
    return missed_tolerance ? 2 : 0;
}

void t_run_status_reset()
{
    missed_tolerance = false;
}
