// The memory limit of one call (slot 24) from the library's limit: a
// negative limit stands for the memory in use plus its magnitude. Used
// memory is the shell's figure (the resident set in this build).
#include <cstdint>

#include "amgd.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"

namespace {

// Used memory in whole MB.
double used_mb()
{
    std::int64_t bytes = 0;
    GET_USED_MEMORY_SIZE(&bytes);
    return static_cast<double>(bytes >> 20);
}

} // namespace

double amgd_memory_slot(double limit)
{
    return limit < 0.0 ? used_mb() - limit : limit;
}

void amgd_convert_file_limit()
{
    for (int i = 0; i < ORXDAT.NPARAMLIST && i < orx_nlist; ++i) {
        if (ORXDAT.PARAMSLOT[i] != 24)
            continue;
        const double v = orx_param_real(ORXDAT.PARAMVALUE[i]);
        if (v < 0.0)
            ORXDAT.PARAMVALUE[i] = orx_param_of(used_mb() - v);
        return;
    }
}
