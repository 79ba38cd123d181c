/*
 * Starts the loss calculation as a program without arguments and returns the status of
 * losscalc_run as its exit code.
 */
#include "case_folder.hpp"
#include "losscalc_road.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "Element power losses and their totals from the field results of the current folder:\n"
    "reads \"pw-cntl-data.txt\" and the files it names, writes \"pw-eresl-struct.tmp\",\n"
    "\"pw-felm-resl.txt\" and the totals in the log \"losscalc.log\".\n"
    "Takes no arguments. Files: postproc/losscalc/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    // Must come before losscalc_run, which opens the log and removes earlier results in the
    // current folder.
    t_hold_case_folder();
    return losscalc_run();
}
