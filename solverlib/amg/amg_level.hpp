// The coarse level store: levels 1..NLEV of single-precision matrices and
// the transfers to each level's finer level (level 0 is the caller's fine
// system and is not held here).
#pragma once

#include <vector>

struct amg_level {
    int ND = 0;   // unknowns
    int NS = 0;   // off-diagonal entries
    int NP = 0;   // prolongation entries
    int NR = 0;   // restriction entries
    std::vector<float> AD, ALU;          // [ND], [NS]
    std::vector<int> LND, LNT;           // [ND], [NS]
    std::vector<int> PN;                 // [ND of the finer level]
    std::vector<int> PC;                 // [NP]
    std::vector<float> PV;               // [NP]
    std::vector<int> RN;                 // [ND]
    std::vector<int> RC;                 // [NR]
    std::vector<float> RV;               // [NR]
    // Kept only when the set-up is asked to (checks of the hierarchy): the
    // coarse node of every node of the finer level and the two end nodes
    // of every unknown (edge) of this level.
    std::vector<int> AGG, EDGE_S, EDGE_E;
};

struct amg_store {
    int MMM = 0;                         // level slots
    int NLEV = 0;
    int NDSUM = 0, NSSUM = 0, NPSUM = 0, NRSUM = 0;
    std::vector<amg_level> level;        // slot L at level[L - 1]
};

// Forms the four sums over levels 1..NLEV.
void amg_store_sums(amg_store& s);
