/*
 * Console entry of the harmonic solver: it deals with the arguments, the case folder and the
 * complex CG solver, then calls harmsolv_run with nullptr, so circuit programs are started by
 * command line.
 */
#include "case_folder.hpp"
#include "harmsolv_road.hpp"
#include "mtsolv_cgsolv.hpp"
#include "solve_steps.hpp"
#include "program_args.hpp"

namespace {

const char* const usage =
    "Two-dimensional time-harmonic eddy-current analysis of the model in the\n"
    "current folder: reads \"as-cntl-data.txt\", \"t-dimension-data.txt\" and the model\n"
    "files, writes \"as-node-resl.txt\", \"as-felm-resl.txt\" and the log \"harmsolv.log\".\n"
    "Takes no arguments. Files: solvers/harmsolv/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    t_set_library_cg_solver(t_cmplx_mtsolv_cgsolv);
    return harmsolv_run(nullptr);
}
