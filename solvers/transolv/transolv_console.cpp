/*
 * Runs one transient time step as a console program: it checks that no arguments were given, holds
 * the case folder and returns the result of transolv_run as the exit code.
 */
#include "case_folder.hpp"
#include "transolv_road.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "One time step of the two-dimensional transient eddy-current analysis of the\n"
    "model in the current folder: reads \"at-cntl-data.txt\", the model files and the\n"
    "previous step's \"at-npresl-struct.tmp\", writes \"at-node-resl.txt\",\n"
    "\"at-felm-resl.txt\", \"at-nresl-struct.tmp\" and the log \"transolv.log\".\n"
    "Takes no arguments. Files: solvers/transolv/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    // Comes before the run, which reads and writes its files in that folder.
    t_hold_case_folder();
    return transolv_run(false);
}
