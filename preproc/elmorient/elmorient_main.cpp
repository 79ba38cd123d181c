// elmorient: copies "t-felm-data.txt" to "n-felm-data.txt" with every
// element's nodes counter-clockwise in the x-y plane, the coordinates
// taken from "t-node-data.txt".
#include <cmath>
#include <cstdio>
#include <string>

#include "case_folder.hpp"
#include "made_from.hpp"
#include "fatal.hpp"
#include "log_lines.hpp"
#include "orient_write.hpp"
#include "program_args.hpp"
#include "written_files.hpp"

namespace {

const char* const usage =
    "Copies the element file \"t-felm-data.txt\" of the current folder to\n"
    "\"n-felm-data.txt\" with every element's nodes counter-clockwise, the\n"
    "coordinates taken from \"t-node-data.txt\". Takes no arguments.\n"
    "Files: preproc/elmorient/README.md.\n";

const char* const copy_file = "n-felm-data.txt";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    // A copy of an earlier run never passes for this run's.
    t_remove_stale(copy_file);
    const char* const inputs[] = {"t-felm-data.txt", "t-node-data.txt", nullptr};
    t_records_begin("elmorient", nullptr, inputs);
    t_keep_users_files("elmorient", nullptr, nullptr);
    // Inputs are only read: a missing one is an error, never an empty list.
    FILE* felm = t_open_or_fail("t-felm-data.txt", "r", nullptr);
    FILE* node = t_open_or_fail("t-node-data.txt", "r", nullptr);
    const std::vector<orient_felm> list = orient_rd_felm(felm);
    const orient_coords xyz = orient_rd_nodes(node);
    std::fclose(node);
    orient_check_nodes(list, xyz);
    for (const orient_felm& e : list)
        if (!std::isfinite(orient_cross(e, xyz)))
            t_exit_fatal(("Error. the orientation of element " + std::to_string(e.noe) +
                          " is not a finite 32-bit number (t-felm-data.txt).")
                             .c_str());

    std::rewind(felm);
    FILE* out = t_open_output_nolog(copy_file, "w");
    orient_wr_felm(felm, list, xyz, out);
    std::fclose(felm);
    t_close_output_nolog(out);
    return 0;
}
