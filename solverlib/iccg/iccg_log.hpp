// Log lines of the ICCG driver and iteration. Both libraries write the tag
// of dcgsolv; lines go to the raw writer (printable characters only,
// trailing blanks cut) and never raise the message code.
#pragma once

#include <cstdint>
#include <cstdio>

#include "orx_log.hpp"
#include "orx_util.hpp"

constexpr int iccg_line_cap = 110;
#define ICCG_TAG "(DCGSOLV    )"

inline void iccg_log_line(const char* line)
{
    ORX_LOG(line, iccg_line_cap);
}

// A free-form line: a blank, the tag, the text and the number.
inline void iccg_log_free(const char* text)
{
    char line[iccg_line_cap + 1];
    std::snprintf(line, sizeof line, " " ICCG_TAG "       %s", text);
    iccg_log_line(line);
}
inline void iccg_log_free(const char* text, double value)
{
    char line[iccg_line_cap + 1];
    std::snprintf(line, sizeof line, " " ICCG_TAG "       %s %.15G", text, value);
    iccg_log_line(line);
}

// " (DCGSOLV    ) W01080": kind 'W' or 'E' and the code in five digits.
inline void iccg_log_code(char kind, int code)
{
    char line[iccg_line_cap + 1];
    std::snprintf(line, sizeof line, " " ICCG_TAG " %c%5.5d", kind, code);
    iccg_log_line(line);
}

// One step: its number, ";", the elapsed seconds and log10 of the residual.
inline void iccg_log_step(int k, double seconds, double lg)
{
    char line[iccg_line_cap + 1];
    std::snprintf(line, sizeof line, " %d ; %.3f %.6f", k, seconds, lg);
    iccg_log_line(line);
}

inline std::int32_t iccg_clock()
{
    std::int32_t count = 0, rate = 0, maximum = 0;
    get_system_clock(&count, &rate, &maximum);
    return count;
}

// Seconds since the clock count t0, across one wrap of the counter.
inline double iccg_elapsed(std::int32_t t0)
{
    std::int32_t count = 0, rate = 0, maximum = 0;
    get_system_clock(&count, &rate, &maximum);
    double ticks = count >= t0 ? double(count) - t0 : double(maximum) + count - t0;
    return ticks / rate;
}
