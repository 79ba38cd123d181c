#include "insolv/zero_rhs.hpp"

#include <cerrno>

#include "fatal.hpp"

namespace {

bool coupled_solve = false;
bool pending = false;

} // namespace

void t_zero_rhs_begin(bool coupled)
{
    coupled_solve = coupled;
    if (coupled)
        pending = false;
}

void t_log_zero_rhs(FILE* log)
{
    if (!coupled_solve) {
        t_warn_zero_rhs(log);
        return;
    }
    std::fputs("      Note. norm of right-side vector of the field is zero; the circuit's decides.\n",
               log);
    pending = true;
}

bool t_zero_rhs_pending()
{
    return pending;
}

void t_warn_zero_rhs(FILE* log)
{
    // The zero field is the exact solution: no tolerance is missed, so the
    // exit status stays 0, as it always has for a model without a source.
    std::fputs("      Warning. norm of right-side vector is zero.\n", log);
    // A source lost on the way (a coil file replaced, a region without its
    // current) gives the same zero field: said where the user looks.
    const char* name = t_fatal_log_name();
    std::fprintf(stderr,
                 "%s: Warning. norm of right-side vector is zero: the model has no source, and "
                 "its field is 0 everywhere%s%s%s.\n",
                 program_invocation_short_name, *name != '\0' ? " (log " : "", name,
                 *name != '\0' ? ")" : "");
}
