// The kit's one allocation-failure line.
#include <cstdio>
#include <cstring>

#include "kit_work.hpp"
#include "orx_log.hpp"

namespace selka::kit {

void no_memory(const char* tag)
{
    char line[111];
    std::snprintf(line, sizeof line, " (%s) E%05d; not enough memory for a work array", tag, 20200);
    orx_dbg(line, static_cast<int>(std::strlen(line)));
}

} // namespace selka::kit
