/*
 * Sorts a library's return code into one of three endings and acts on it: a failure ends the run,
 * a missed tolerance is warned about, and a converged solve passes silently.
 */
#include "mtsolv_result.hpp"

#include "log_lines.hpp"
#include "warning.hpp"

namespace {

// The codes from 1000 on that end a converged solve.
bool tolerated(int code)
{
    switch (code) {
    case 1010: case 1015: case 1020: case 1040: case 1041: case 1043: case 1046: case 1047:
    case 1070: case 1080: case 1090: case 1100: case 1200: case 1300: case 9000:
        return true;
    default:
        return false;
    }
}

} // namespace

t_library_ending t_library_ending_of(int code)
{
    if (code == 1000 || code == 1001)
        return t_library_ending::unconverged;
    if ((code >= 0 && code < 1000) || tolerated(code))
        return t_library_ending::converged;
    // Negative codes and unlisted ones from 1002 up land here, for example -1 or 1050.
    return t_library_ending::failed;
}

void t_judge_library_result(FILE* log, const char* entry, int code, double abrs,
                            double eps_solv)
{
    switch (t_library_ending_of(code)) {
    case t_library_ending::failed:
        // 20200 is memory running out: said in words, not left to the code.
        if (code == t_library_no_memory)
            t_fail(log, "      Error. %s failed: code = %d, can't allocate its work arrays.\n",
                   entry, code);
        // t_fail ends the run, so control does not fall into the next case.
        t_fail(log, "      Error. %s failed: code = %d.\n", entry, code);
    case t_library_ending::unconverged:
        // Returns to the caller after the warning, so the solution is still written.
        t_warn_tolerance(log,
                         "      Warning. %s not converged: code = %d, abrs = %e, eps_solv = %e\n",
                         entry, code, abrs, eps_solv);
        break;
    case t_library_ending::converged:
        break;
    }
}
