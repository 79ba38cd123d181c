/*
 * Runs the argument check with the usage text, then reswrite_run, whose return value becomes the
 * exit status.
 */
#include "case_folder.hpp"
#include "program_args.hpp"
#include "reswrite_road.hpp"

namespace {

const char* const usage =
    "The Joule total and the viewer's result file of an electromagnetic step: reads\n"
    "line 30 of \"losscalc.log\", \"Ana.csv\", \"Model.msh\" and the result and power\n"
    "files of the current folder, writes \"losscalcPj.log\" and \"Model_post.pst\".\n"
    "Takes no arguments. Files: postproc/reswrite/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    // Comes before reswrite_run, whose first act is to remove old results from the folder.
    t_hold_case_folder();
    return reswrite_run();
}
