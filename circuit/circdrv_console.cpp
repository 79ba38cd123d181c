/*
 * Runs circdrv from the console: arguments are checked first, then the case folder is held before
 * the run reads or writes there, and the run's result becomes the exit status.
 */
#include "case_folder.hpp"
#include "circ_roads.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "Numbers the circuit unknowns of the model in the current folder: reads\n"
    "\"t-cntl-data.txt\" and \"t-volt-data.txt\", writes \"t-volt-data1.tmp\",\n"
    "\"t-volt-data2.tmp\" and the log \"circdrv.log\". The eddy-current solvers start it.\n"
    "Takes no arguments. Files: circuit/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    return circdrv_run();
}
