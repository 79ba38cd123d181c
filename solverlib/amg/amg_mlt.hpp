// One coarsening step of a system grouped by variables, with the routines
// it runs chosen by the caller: the two library builds split, weight and
// multiply with routines of their own, and the older one builds its first
// level from the double-precision fine matrix.
#pragma once

#include "amg.hpp"

template <class V>
struct amg_mlt_form {
    const char* tag;   // of the step's own code lines
    void (*split)(const V* AD, V* ALU, const int* LND, int* LNT, const int* IA, int* ICF,
                  int ND, int NSTMAX, int& NC, int* NSTR, const double* param, int& IERR);
    void (*weights)(AMG_MKWGHT2_ARGS(V));
    // The Galerkin product; LCF is the point numbering of the level.
    void (*product)(AMG_MKAC3_ARGS(V), const int* LCF, int& IERR);
    // The line of an exhausted transfer room (nullptr: the step's code line).
    void (*room_line)(long long needed, long long room);
    // printf form of a group's line (NV >= 2): group, rows, coarse rows,
    // entries, interpolation entries.
    const char* group_line;
};

// The group lines of the two builds: numbers right-aligned, or with
// leading zeros (the older build).
constexpr const char* amg_group_line_blank = "    iv=%3d  ndf=%8d  ndc=%8d  nsf=%8d  nscfc=%8d";
constexpr const char* amg_group_line_zero =
    "    iv=%3.3d  ndf=%8.8d  ndc=%8.8d  nsf=%8.8d  nscfc=%8.8d";

// AD, ALU, LNT, LND: the level (ALU and LNT reordered within each group);
// ADC, ALUC, LNTC, LNDC the coarse level (mmsw its room, 11000); PV, RV,
// PC, RC the transfers of NPCAP entries (11010), PN, RN their counts;
// IMARK the point numbering; LPVP the first rows of the groups, the coarse
// groups' first rows on return.
template <class V>
void amgsetupcore_mlt(const amg_mlt_form<V>& form, const V* AD, V* ALU, float* ADC,
                      float* ALUC, float* PV, float* RV, const double* param, int* LNT,
                      const int* LND, int* LNTC, int* LNDC, int* PC, int* PN, int* RC, int* RN,
                      int* IMARK, int ND, int& NDC, int& NSC, int& NP, int& NR, int NV,
                      int* LPVP, int mmsw, int NPCAP, int& IERR);

extern template void amgsetupcore_mlt<float>(const amg_mlt_form<float>&, const float*, float*,
                                             float*, float*, float*, float*, const double*,
                                             int*, const int*, int*, int*, int*, int*, int*,
                                             int*, int*, int, int&, int&, int&, int&, int,
                                             int*, int, int, int&);
extern template void amgsetupcore_mlt<double>(const amg_mlt_form<double>&, const double*,
                                              double*, float*, float*, float*, float*,
                                              const double*, int*, const int*, int*, int*,
                                              int*, int*, int*, int*, int*, int, int&, int&,
                                              int&, int&, int, int*, int, int, int&);
