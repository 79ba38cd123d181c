// The call of the entry ORXAMG4ED and the stages it runs in the shell's
// frame: checks, the node graph of the edge list, the driver.
#pragma once

struct orxamg4ed_call {
    double* X;          // [ND] start vector (read unless LU0SW is 1, 2, 3), solution
    double* Abrs;       // final residual measure
    int* Nstp;          // steps done
    double* AD;         // [ND] diagonal
    double* ALU;        // [NS] off-diagonal values, row after row
    double* B;          // [ND] right-hand side
    const int* LNT;     // [NS] 1-based columns
    const int* LND;     // [ND] off-diagonal count per row
    const int* LH2GS;   // [ND] start node of each unknown's edge
    const int* LH2GE;   // [ND] end node
    const float* ELEN;  // [ND] edge length, > 0
    int ND, NS, Nnode, MSTEP;
    double EPS;
    int LEPSSW, LOP1, LU0SW;
    double RTO, OMG;
    double start, user0, kernel0;  // clocks at the start of the call
};

// Argument, value and structure checks in their order; every failure is
// logged with its code. Stops after a stage that raised above 999.
void orxamg4ed_check(const orxamg4ed_call& a);

// The single-precision node graph of the edge list (every edge two entries,
// rows in increasing edge number): ADX[Nnode], LNDX[Nnode], ALUX, LNTX,
// LG2H[2 ND]. False (logged with 20200) when its storage cannot be had.
struct orxamg4ed_graph {
    float* ADX = nullptr;
    int* LNDX = nullptr;
    float* ALUX = nullptr;
    int* LNTX = nullptr;
    int* LG2H = nullptr;
};
bool orxamg4ed_node_graph(const orxamg4ed_call& a, orxamg4ed_graph& g);
