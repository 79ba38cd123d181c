/*
 * Program entry: checks the arguments against the usage text, takes hold of the case folder, then
 * runs the split and returns its result as the exit status.
 */
#include "case_folder.hpp"
#include "inpsplit_road.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "Splits the master input of the current folder: reads \"t-cntl-data.txt\" and the\n"
    "common text inputs, writes the control and struct files of the analysis kind it\n"
    "names and the log \"inpsplit.log\".\n"
    "Takes no arguments. Files: drivers/inpsplit/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    return inpsplit_run();
}
