// The parameter vector of one attempt: 40 doubles, slot k at param[k - 1].
#pragma once

constexpr int amg_nparam = 40;

// Writes the default table: the constants of the library and the entry's
// arguments in their slots (3 MSTEP, 4 LOP1, 5 LU0SW, 6 LEPSSW, 20 RTO,
// 30 OMG) and the memory limit in slot 24.
void amg_default_param(double* param, int MSTEP, int LOP1, int LU0SW, int LEPSSW,
                       double RTO, double OMG, double memlimit);
