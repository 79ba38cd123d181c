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

void t_warn_program_tolerance(FILE* log, const char* command, const char* unit, int n)
{
    t_warn_tolerance(log,
                     "  Warning. %s ended with status 2 (a tolerance missed) in %s %d; "
                     "its results are used.\n",
                     command, unit, n);
}

int t_run_status()
{
    return missed_tolerance ? 2 : 0;
}

void t_run_status_reset()
{
    missed_tolerance = false;
}
