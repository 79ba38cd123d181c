/*
 * The argument check runs first, then the case folder is held, then the analysis runs; its return
 * value, 0 or 2 for a missed tolerance, becomes the exit status.
 */
#include "case_folder.hpp"
#include "program_args.hpp"
#include "timeloop_road.hpp"

namespace {

const char* const usage =
    "Steps the scalar-potential analysis of the current folder through time: reads\n"
    "\"sc-cntl-data.txt\", \"at-step-data.txt\" and the model files, starts the circuit\n"
    "programs and the field solver of every step, keeps each step's results under\n"
    "numbered names; log \"timeloop.log\".\n"
    "Takes no arguments. Files: drivers/timeloop/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    return timeloop_run();
}
