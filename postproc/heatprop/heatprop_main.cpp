// heatprop: node temperatures of a thermal run to per-element conductivity,
// permeability, thermal conductivity and heat capacity from the tables of
// "heatprop.inp". No arguments; the log is "heatprop.log".
#include <cstdio>

#include "hp_steps.hpp"
#include "log_lines.hpp"

int main()
{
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
    return 0;
}
