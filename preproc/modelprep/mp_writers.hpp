// The solver inputs modelprep writes: text files and struct files.
#pragma once

#include <vector>

#include "mp_edges.hpp"
#include "mp_model.hpp"

// "t-dimension-data.txt", "ch-curr-data.txt", "g-celm-data.txt", "t-lcs-data.txt".
void mp_wr_first_texts(const mp_model& m);
// The twelve lines of "t-cntl-data.txt" to fp.
void mp_wr_cntl(const mp_model& m, FILE* fp);
// "t-fixc-data.txt" and "t-node-data.txt".
void mp_wr_fixc(const mp_model& m);
void mp_wr_node(const mp_model& m);
// "t-felm-data.txt" of a thermal run (the thermal elements); returns the
// heat-transfer boundary edges found on the way.
std::vector<mp_edge> mp_wr_felm_thermal(mp_model& m);
// "t-felm-data.txt" of an electromagnetic run: each element's property
// number from its temperature column, maxprp raised to the largest; returns
// per region the property numbers of its elements in order of first use.
std::vector<std::vector<int>> mp_wr_felm_em(mp_model& m);
// "t-prop-data.txt", "g-belm-data.txt" (edges empty in electromagnetic mode).
void mp_wr_prop(const mp_model& m);
void mp_wr_belm(const std::vector<mp_edge>& edges);

// Thermal mode: "at-tfunc-data.txt".
void mp_wr_tfunc();
// Electromagnetic mode: "pw-cntl-data.txt", "pw-propev-data.txt",
// "pw-setsum-data.txt" (property lists of the thermal regions), "fort.15"
// and, when a region has its voltage flag, "t-volt-data.txt".
void mp_wr_pw_cntl(const mp_model& m);
void mp_wr_pw_propev();
void mp_wr_setsum(const mp_model& m, const std::vector<std::vector<int>>& props);
void mp_wr_fort15(const mp_model& m);
void mp_wr_volt(const mp_model& m, const std::vector<std::vector<int>>& props);

// Struct files. Thermal mode: at step 0 "sc-npresl-struct.tmp" and
// "sc-nresl-struct-00000.tmp"; "sc-proptv-struct.tmp" and
// "sc-propsc-struct.tmp" with the heat sources of "pw-eresl-struct.tmp";
// "sc-belm-struct.tmp". Electromagnetic mode: "as-propsg-struct.tmp".
void mp_wr_npresl(const mp_model& m);
void mp_wr_thermal_props(const mp_model& m);
void mp_wr_sc_belm(const mp_model& m, const std::vector<mp_edge>& edges);
void mp_wr_as_propsg(const mp_model& m);
