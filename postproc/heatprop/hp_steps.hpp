// heatprop's working storage and steps.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "felm_struct.hpp"
#include "log_lines.hpp"

// Node and element numbers index the tables directly and stay below this.
inline constexpr std::int32_t hp_max_number = 5000000;
inline constexpr int hp_max_blocks = 500;
inline constexpr int hp_max_rows = 500;

// The outputs in the order they are written.
inline constexpr const char* hp_outputs[] = {"as-propsg-struct.tmp", "as-proptv-struct.tmp",
                                             "nsc-propsc-struct.tmp", "sc-proptv-struct.tmp"};

// The per-element values by element number; the tables grow to the largest
// number met, not to the limit.
struct hp_elements {
    std::vector<std::int32_t> sigflg;   // 1: the element's property is listed
    std::vector<double> elsg, elmu, elkk, elcc;
};

// One property block's table, rows 1 to n (index 0 unused).
struct hp_table {
    int n = 0;
    std::vector<double> tabtemp, tabsigma, tabmu, tabkk, tabcc;
};

// Temperatures by node number from "sc-nresl-struct.tmp".
std::vector<double> hp_rd_node_temps(FILE* log);
// Reads every block of "heatprop.inp" and looks up the elements of each.
void hp_rd_blocks(const std::vector<double>& ndtemp, hp_elements& el, FILE* log);
// Writes the four output files for the flagged elements.
void hp_wr_outputs(const hp_elements& el, FILE* log);

// Calls fn(rec) for each record of the open "sc-felm-struct.tmp" up to its
// end record (at most hp_max_number records).
template <class Fn>
void hp_for_each_felm(FILE* fp, FILE* log, Fn fn)
{
    for (std::int32_t count = 0; count < hp_max_number; ++count) {
        sc_felm rec;
        if (!t_read_sc_felm(fp, rec))
            t_fail_struct_io(log, "sc-felm-struct.tmp", "r");
        if (rec.noe == 0)
            return;
        fn(rec);
    }
}
