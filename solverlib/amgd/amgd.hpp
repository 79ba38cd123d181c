// The call of the entries ORXAMG2D and ORXAMGD and the stages they run in
// the shell's frame: checks, the driver of one multi-variable solve.
#pragma once

struct amgd_call {
    double* X;          // [ND] start vector (read unless LU0SW is 1, 2, 3), solution
    double* Abrs;       // final residual measure
    int* Nstp;          // steps done
    double* AD;         // [ND] diagonal
    double* ALU;        // [NS] off-diagonal values, row after row
    double* B;          // [ND] right-hand side
    int* LNT;           // [NS] 1-based columns
    int* LND;           // [ND] off-diagonal count per row
    const int* LPV;     // [ND] variable number 1..NV
    const int* LPM;     // [ND] point number >= 1
    int ND, NS, NV, MSTEP;
    double EPS;
    int LEPSSW, LOP1, LU0SW;
    double RTO, OMG;
    double start, user0, kernel0;  // clocks at the start of the call
};

// Argument, value and structure checks in their order; stops after a
// group that raised above 999.
void amgd_check(const amgd_call& a);

// This build's default table of the 40 parameter slots.
void amgd_default_param(double* param, int MSTEP, int LOP1, int LU0SW, int LEPSSW, double RTO,
                        double OMG, double memlimit);

// The memory limit of a call in MB (slot 24) from the library's limit: a
// negative limit is the used memory plus its magnitude.
double amgd_memory_slot(double limit);
// The first parameter-file entry of slot 24, when negative, converted once
// by the same rule.
void amgd_convert_file_limit();

// The driver of one solve: grouping by variable, start vector, scaling,
// the level hierarchy, the iteration or the relaxation solver; X in the
// caller's order and the caller's arrays restored on every exit after the
// grouping. IERR: the highest code raised.
void RCAMGNI_DNS(double* X, double& Abrs, double* AD, double* ALU, double* B, double EPS,
                 double* param, int* LNT, int* LND, const int* LPV, const int* LPM, int ND,
                 int NS, int NV, int& Nstp, int& IERR);
// Releases what a solve cut short by a processor fault left held.
void rcamgni_release();
