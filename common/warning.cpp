/*
 * Prints each warning to the log and standard error and sets one shared flag, which keeps the exit
 * status at 2 until reset.
 */
#include "warning.hpp"

#include <cstdarg>

namespace {

bool untrusted = false;

void warn(FILE* log, const char* fmt, va_list ap)
{
    // The first vfprintf uses up ap, so the second needs its own copy.
    va_list again;
    va_copy(again, ap);
    std::vfprintf(log, fmt, ap);
    std::vfprintf(stderr, fmt, again);
    va_end(again);
    untrusted = true;
}

} // namespace

void t_warn_tolerance(FILE* log, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    warn(log, fmt, ap);
    va_end(ap);
}

// Sets the same flag as t_warn_tolerance, so the status cannot tell them apart.
void t_warn_untrusted(FILE* log, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    warn(log, fmt, ap);
    va_end(ap);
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
    return untrusted ? 2 : 0;
}

void t_run_status_reset()
{
    untrusted = false;
}
