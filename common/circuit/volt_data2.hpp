// Reading "t-volt-data2.tmp" piece by piece in file order. Every reader of
// the file (circmat, circvec, the circuit description of the solvers, the
// circuit solves) goes through these, so the checks and log lines are the
// same everywhere. Each number is checked before it is used as an index;
// every failure logs its lines and ends the run.
#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "circuit/volt_records.hpp"

inline constexpr const char* t_volt_data2_file = "t-volt-data2.tmp";

// The leading maxvlt, 1..1000000000.
int t_rd_volt2_maxvlt(FILE* fp, FILE* log);

// The four counts after maxvlt, each logged as circdrv logs it, then checked:
// nvoltg, nvoltv and nvoltm in 0..maxvlt, nvoltve in 0..nvoltv. The result
// carries maxvlt too.
t_volt2_counts t_rd_volt2_counts(FILE* fp, int maxvlt, FILE* log);

// Grad list after its heading: iu_grd[ngrad-1] = iug, iug in 0..nvoltg.
// iu_grd: output, maxvlt entries, or empty to read and drop.
void t_rd_volt2_grad_list(FILE* fp, const t_volt2_counts& n, std::span<int> iu_grd, FILE* log);

// Tables filled from the branch list; an empty span is not filled.
struct t_volt2_edge_tables {
    std::span<int> iu_vlt;          // maxvlt: iuv of branch b at b-1 (0..nvoltv)
    std::span<double> const_vlt;    // 7 * maxvlt: the constants of b from 7*(b-1)
    std::span<int> iconnec_vlt;     // 2 * maxvlt: the nodes of b at 2*(b-1), 0..maxvlt
};

// Branch list after its heading.
void t_rd_volt2_edge_list(FILE* fp, const t_volt2_counts& n, const t_volt2_edge_tables& out,
                          FILE* log);

// Node list after its heading: iu_vltm[node-1] = ium, ium in 0..nvoltm.
// iu_vltm: output, maxvlt entries, or empty to read and drop.
void t_rd_volt2_node_list(FILE* fp, const t_volt2_counts& n, std::span<int> iu_vltm, FILE* log);

// The diode part. The tables exist only when maxtdat_diod > 0.
struct t_volt_diode {
    int maxtdat_diod = 0;
    int itermax_diod = 0;
    double eps_diod = 0.0;
    std::vector<int> not_diod_vlt;      // maxvlt: table of branch b at b-1, 0 = no diode
    std::vector<int> isign_diod_vlt;    // maxvlt: direction of the diode of b
    std::vector<t_volt_vi> table_diod;  // maxvlt * maxtdat_diod: table t from (t-1)*maxtdat_diod
    std::vector<int> notable_diod;      // maxvlt: points of table t at t-1
};

// Reads the diode part after the node list: the head, and when maxtdat_diod
// is above 0 the diode branch list (table numbers 0..maxvlt) and the tables
// (point counts 2..maxtdat_diod), each list ended by its 0 within maxvlt
// records. Allocates the tables of d.
void t_rd_volt2_diode(FILE* fp, int maxvlt, t_volt_diode& d, FILE* log);
