// The solver inputs modelprep writes: text files and struct files, from the
// values the run has computed. Every output is created by mp_open_output (a
// result of the run, the system's reason when it cannot be created) and
// closed through the checked outputs of the common library: a write the
// disk did not take ends the run.
#pragma once

#include "mp_model.hpp"

// "t-dimension-data.txt", "ch-curr-data.txt", "g-celm-data.txt", "t-lcs-data.txt".
void mp_wr_first_texts(const mp_model& m);
// "bh-table-data.txt": one table per temperature column of every material
// found in "Prop.csv", in material-list order.
void mp_wr_bh(const mp_model& m);
// "t-cntl-data.txt", the twelve lines of the master control.
void mp_wr_cntl(const mp_model& m);
// "t-fixc-data.txt" and "t-node-data.txt".
void mp_wr_fixc(const mp_model& m);
void mp_wr_node(const mp_model& m);
// "t-felm-data.txt": the thermal elements of a thermal run, every element
// of an electromagnetic run, with their property numbers.
void mp_wr_felm(const mp_model& m);
// "t-prop-data.txt", "g-belm-data.txt" (no edge in electromagnetic mode).
void mp_wr_prop(const mp_model& m);
void mp_wr_belm(const mp_model& m);

// Thermal mode: "at-tfunc-data.txt".
void mp_wr_tfunc();
// Electromagnetic mode: "pw-cntl-data.txt", "pw-propev-data.txt",
// "pw-setsum-data.txt" (property lists of the thermal regions), "fort.15"
// and, when a region has its voltage flag, "t-volt-data.txt".
void mp_wr_pw_cntl(const mp_model& m);
void mp_wr_pw_propev();
void mp_wr_setsum(const mp_model& m);
void mp_wr_fort15(const mp_model& m);
bool mp_volt_written(const mp_model& m);
// A run that writes no circuit list removes modelprep's earlier one; a list
// of the user's stays, with a Note that the solvers will couple it.
void mp_drop_volt(const mp_model& m);
void mp_wr_volt(const mp_model& m);

// Struct files. Thermal mode: at step 0 "sc-npresl-struct.tmp" and
// "sc-nresl-struct-00000.tmp"; "sc-proptv-struct.tmp" and
// "sc-propsc-struct.tmp"; "sc-belm-struct.tmp". Electromagnetic mode:
// "as-propsg-struct.tmp".
void mp_wr_npresl(const mp_model& m);
void mp_wr_thermal_props(const mp_model& m);
void mp_wr_sc_belm(const mp_model& m);
void mp_wr_as_propsg(const mp_model& m);
