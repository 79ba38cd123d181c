// The edge-element set-up: the hierarchy of coarse edge levels built from a
// coarsening of the node graph, as the driver hands it over.
#pragma once

#include "amg_level.hpp"

struct amg_setup {
    // The fine edge system in row storage (level 0).
    int ND = 0, NS = 0;
    const double* AD = nullptr;
    const double* ALU = nullptr;
    const int* LND = nullptr;
    const int* LNT = nullptr;
    // The mesh: end nodes of every edge, and the node graph of the entry
    // (LG2H the edge behind every node-graph entry).
    int Nnode = 0;
    const int* LH2GS = nullptr;
    const int* LH2GE = nullptr;
    const float* ADX = nullptr;
    const float* ALUX = nullptr;
    const int* LNTX = nullptr;
    const int* LNDX = nullptr;
    const int* LG2H = nullptr;
    double* param = nullptr;   // 40 slots; param(19) may be repaired
    int IERR = 0;
    int range[2] = {1, 1};     // unknowns of the coarsest level: range[0]..range[1]-1
    bool keep_maps = false;    // keep AGG, EDGE_S, EDGE_E in every level
    amg_store store;
};

// Builds store (NLEV, the levels, the four sums); IERR 10000 or more on
// failure, 1046 when the level slots ran out.
void amgsetup_dns2(amg_setup& s);
