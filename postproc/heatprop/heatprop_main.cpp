// heatprop: node temperatures of a thermal run to per-element conductivity,
// permeability, thermal conductivity and heat capacity from the tables of
// "heatprop.inp". No arguments; the log is "heatprop.log".
#include <cstdio>

#include "case_folder.hpp"
#include "hp_steps.hpp"
#include "log_lines.hpp"
#include "program_args.hpp"
#include "warning.hpp"
#include "written_files.hpp"

namespace {

const char* const usage =
    "Temperature-dependent element properties of the coupling loop: reads\n"
    "\"sc-nresl-struct.tmp\", \"heatprop.inp\", \"sc-felm-struct.tmp\" and\n"
    "\"sc-propsc-struct.tmp\" of the current folder, writes \"as-propsg-struct.tmp\",\n"
    "\"as-proptv-struct.tmp\", \"nsc-propsc-struct.tmp\", \"sc-proptv-struct.tmp\" and\n"
    "the log \"heatprop.log\".\n"
    "Takes no arguments. Files: postproc/heatprop/README.md.\n";

} // namespace

int main(int argc, char** argv)
{
    t_check_no_args(argc, argv, usage);
    t_hold_case_folder();
    // None of an earlier run's records may pass for this run's, whatever
    // ends it (its own log not opened included).
    for (const char* name : hp_outputs)
        t_remove_stale(name);
    FILE* log = t_open_log("heatprop.log");
    std::fputs("\n"
               "  heatprop  <heatprop> Oct.2006\n"
               "\n"
               "   Copyright (C) Pellam 2006. All rights reserved.\n"
               "\n"
               "\n",
               log);
    const std::vector<double> ndtemp = hp_rd_node_temps(log);
    hp_elements el;
    hp_rd_blocks(ndtemp, el, log);
    hp_wr_outputs(el, log);
    std::fputs("    === The end. ===\n", log);
    t_close_log(log);
    return t_run_status();
}
