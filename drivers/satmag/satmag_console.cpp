// satmag: the nonlinear B-H iteration, starting every solver as a program.
#include "case_folder.hpp"
#include "satmag_road.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "Nonlinear B-H iteration of the eddy-current analysis in the current folder,\n"
    "starting the solver program in every iteration: reads \"bh-cntl-data.txt\",\n"
    "\"bh-table-data.txt\" and the files inpsplit wrote; log \"satmag.log\".\n"
    "Takes no arguments. Files: drivers/satmag/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    return satmag_run(satmag_solvers{});
}
