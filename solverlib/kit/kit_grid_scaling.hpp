// Preparation of the grid form 1 (single precision): symmetric and row
// scaling by the diagonal, and the scan of coupled points with a proposal
// of blocks. Every argument by reference.
#pragma once

extern "C" {
#define SELKA_KIT_GRID7(T)                                                                    \
    T *AC, T *AW, T *AE, T *AS, T *AN, T *AB, T *AT
#define SELKA_KIT_GRID_SIZES                                                                  \
    const int *MDI, const int *MDJ, const int *MDK, const int *NI, const int *NJ, const int *NK
// D^-1/2 A D^-1/2 y = D^-1/2 b; S = sqrt(AC), x = y / S.
void scldatsym_sst(float* S, SELKA_KIT_GRID7(float), float* B, SELKA_KIT_GRID_SIZES);
// D^-1 A x = D^-1 b; AC becomes 1 / AC.
void scldatasym_sst(SELKA_KIT_GRID7(float), float* B, SELKA_KIT_GRID_SIZES);
// CNT[NJ x NK] and LST[NI x NJ x NK] of the coupled points; blocks LG* of
// length NG* (about 15 blocks); prints the two lines of the proposal.
void scanmtx_sst(const float* AW, const float* AE, const float* AS, const float* AN,
                 const float* AB, const float* AT, int* CNT, int* LST, SELKA_KIT_GRID_SIZES,
                 int* LGI, int* LGJ, int* LGK, int* NGI, int* NGJ, int* NGK);
#undef SELKA_KIT_GRID7
#undef SELKA_KIT_GRID_SIZES
}
