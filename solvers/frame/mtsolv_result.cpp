#include "mtsolv_result.hpp"

#include "log_lines.hpp"
#include "warning.hpp"

t_library_ending t_library_ending_of(int code)
{
    if (code >= 10000)
        return t_library_ending::failed;
    if (code == 1000 || code == 1001)
        return t_library_ending::unconverged;
    return t_library_ending::converged;
}

void t_judge_library_result(FILE* log, const char* entry, int code, double abrs,
                            double eps_solv)
{
    switch (t_library_ending_of(code)) {
    case t_library_ending::failed:
        t_fail(log, "      Error. %s failed: code = %d.\n", entry, code);
    case t_library_ending::unconverged:
        t_warn_tolerance(log,
                         "      Warning. %s not converged: code = %d, abrs = %e, eps_solv = %e\n",
                         entry, code, abrs, eps_solv);
        break;
    case t_library_ending::converged:
        break;
    }
}
