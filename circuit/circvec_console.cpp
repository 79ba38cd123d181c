/*
 * Console start of circvec_run: it first checks that no arguments came, then holds the case
 * folder, and returns the run's result as exit status.
 */
#include "case_folder.hpp"
#include "circ_roads.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "Writes the circuit source vector \"t-voltc-vector.tmp\" of the harmonic analysis\n"
    "in the current folder (log \"circvecr.log\"). The harmonic solver starts it.\n"
    "Takes no arguments. Files: circuit/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    return circvec_run();
}
