#include "transolv_road.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "Two-dimensional transient eddy-current analysis of the model in the current\n"
    "folder: reads \"at-cntl-data.txt\", \"at-step-data.txt\" and the model files,\n"
    "writes the results of every step and the log \"transolv.log\".\n"
    "Takes no arguments. Files: solvers/transolv/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    return transolv_run(false);
}
