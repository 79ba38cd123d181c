// The log lines of the direct solver's routines.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "direct_work.hpp"
#include "orx_log.hpp"

void direct_logf(int cap, const char* format, ...)
{
    // No allocation here: the line may report that memory ran out.
    char line[128];
    std::size_t size = cap < 1 ? 1 : (cap > 128 ? 128 : static_cast<std::size_t>(cap));
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, size, format, args);
    va_end(args);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
}

void direct_log_code(int cap, const char* name, int code)
{
    direct_logf(cap, " (%s) E%05d;", name, code);
}
