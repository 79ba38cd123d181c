// satmag-n1: the nonlinear B-H iteration, calling the two-dimensional
// eddy-current solvers' library builds in process.
#include "case_folder.hpp"
#include "satmag_road.hpp"
#include "program_args.hpp"

extern "C" int main_harmsolv_n1();
extern "C" int main_transolv_n1();

namespace {

const char* const usage =
    "Nonlinear B-H iteration of the eddy-current analysis in the current folder,\n"
    "calling the solvers' library builds in process: reads \"bh-cntl-data.txt\",\n"
    "\"bh-table-data.txt\" and the files inpsplit wrote; log \"satmag.log\".\n"
    "Takes no arguments. Files: drivers/satmag/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    return satmag_run(satmag_solvers{main_harmsolv_n1, main_transolv_n1});
}
