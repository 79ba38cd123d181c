// The circuit description as circdrv holds it between reading
// "t-volt-data.txt" and writing the circuit files. Numbers are 1-based:
// entry k of a table belongs to number k+1; every table starts zero-filled.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <vector>

#include "circ_frame.hpp"
#include "circuit/volt_records.hpp"

struct circdrv_tables {
    circ_cntl cc;               // from "t-cntl-data.txt"
    int maxvlt = 0;             // highest group, branch, node and table number
    int maxtdat_diod = 0;       // points per diode table, 0 = no diode tables
    int itermax_diod = 0;
    double eps_diod = 0.0;

    // per property up to the highest property number read (nprp), and per
    // property and branch (nprp * maxvlt, property-major, index t_volt_pb):
    // sized by the model, not by the limit maxprp
    std::vector<int> iswvlt_prp;            // -1 grad-phi, 1 branch-driven, 0 none
    std::vector<int> ngrad_prp;
    std::vector<int> iswjh_prp;             // 1 or 2; 0 = branch not listed
    std::vector<t_volt_nvect> nvect_prp;
    std::vector<int> line_prp;              // its property line of t-volt-data.txt

    // per branch (maxvlt)
    std::vector<double> const_vlt;          // 7 per branch, phase in radians
    std::vector<int> iconnec_vlt;           // 2 per branch: first, second node
    std::vector<int> iref_vlt;              // 1 when some property lists it
    std::vector<int> idef_vlt;              // 1 when its data lines were read
    std::vector<int> line_def_vlt;          // the line of its record, 0 none
    std::vector<int> line_ref_vlt;          // the first line that lists it, 0 none
    std::vector<int> iu_vlt;
    std::vector<int> not_diod_vlt;          // only when maxtdat_diod > 0
    std::vector<int> isign_diod_vlt;        // only when maxtdat_diod > 0

    // per grad group (maxvlt)
    std::vector<int> iref_grd;
    std::vector<int> iu_grd;

    // per circuit node (maxvlt)
    std::vector<int> nref_vltm;             // branch ends at the node
    std::vector<int> iu_vltm;

    // per diode table (maxvlt), only when maxtdat_diod > 0
    std::vector<t_volt_vi> table_diod;      // maxtdat_diod points per table
    std::vector<int> notable_diod;

    // lines of "t-volt-data.txt" read so far, and the branch section's
    // first and end lines, for the errors found after the file is read
    int lines_read = 0;
    int branch_first_line = 0;
    int branch_end_line = 0;
};

// Allocates the branch tables for maxvlt and maxtdat_diod and empties the
// property tables; a failure logs "      Error. Can't allocate (<table>)."
// and ends the run.
void circdrv_alloc_tables(circdrv_tables& t, FILE* log);

// Grows the property tables (zero-filled) to hold property nop, with the
// failure of circdrv_alloc_tables.
void circdrv_grow_props(circdrv_tables& t, int nop, FILE* log);

// The highest property number the tables hold.
inline int circdrv_nprp(const circdrv_tables& t)
{
    return static_cast<int>(t.iswvlt_prp.size());
}

// Reads "t-volt-data.txt" from `in` into t (t.cc already set): the header,
// the property section with the branch lists, the branch section and the
// diode tables; checks everything and ends the run on the first error.
void circdrv_rd_volt_data(circdrv_tables& t, FILE* in, FILE* log);

// Notes each coupled property that no element of "t-felms-struct.tmp"
// has, when that file is in the folder.
void circdrv_note_unused_props(const circdrv_tables& t, FILE* log);

// Numbers the unknowns (grad groups, coupled branches, other branches,
// nodes) into iu_grd, iu_vlt and iu_vltm and returns the counts.
t_volt2_counts circdrv_set_unknowns(circdrv_tables& t, FILE* log);

// Writers of the three circuit files; the caller opens and closes each.
void circdrv_wr_volt_data1(const circdrv_tables& t, FILE* fp, FILE* log);
void circdrv_wr_volt_data2(const circdrv_tables& t, const t_volt2_counts& n, FILE* fp,
                           FILE* log);

// Initial capacitor charges by branch unknown: entry iuv-1 is the sixth
// constant of the branch numbered iuv (nvoltv entries).
std::vector<double> circdrv_set_chg0(const circdrv_tables& t, const t_volt2_counts& n, FILE* log);
void circdrv_wr_voltp_solution(const t_volt2_counts& n, std::span<const double> chg0_vlt, FILE* fp,
                               FILE* log);

inline std::size_t circdrv_at(int number, int width = 1)
{
    return static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(width);
}
