// Work-list requests with their test hook, and the code lines.
#include "amg_work.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "orx_log.hpp"

namespace {
int fail_at = 0;
int seen = 0;
}

void amg_fail_take(int k)
{
    fail_at = k;
    seen = 0;
}

int amg_takes_seen()
{
    return seen;
}

bool amg_take_allowed()
{
    ++seen;
    // Testing for equality makes a single request fail: after amg_fail_take(3) requests 1 and 2
    // pass, 3 is refused and 4 passes again.
    return fail_at == 0 || seen != fail_at;
}

void amg_code_line(const char* tag, int code, const char* text, bool warning)
{
    char line[128];
    int n = std::snprintf(line, sizeof line, " (%s) %c%5.5d;", tag,
                          warning ? 'W' : 'E', code);
    // snprintf returns the length it wanted, so a long tag can give n of 128 or more; the test
    // keeps line + n inside the buffer and the remaining size from wrapping.
    if (text != nullptr && n > 0 && n < static_cast<int>(sizeof line))
        std::snprintf(line + n, sizeof line - n, " %.39s", text);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
}

void amg_text_line(const char* text)
{
    orx_dbg(text, static_cast<int>(std::strlen(text)));
}

void amg_stat_line(int level, long long nd, long long ns, long long nscf)
{
    char line[120];
    std::snprintf(line, sizeof line, "ngd=%3.3d  nd=%8.8lld  ns=%8.8lld  nscf=%8.8lld", level,
                  nd, ns, nscf);
    amg_text_line(line);
}

int amg_param_int(const double* param, int slot)
{
    double v = param[slot - 1];
    // NaN fails both range tests below and would reach the cast, which is undefined for it. The
    // bounds are tested before the cast for the same reason: 3e9 gives 2147483647.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);  // truncation toward zero
}
