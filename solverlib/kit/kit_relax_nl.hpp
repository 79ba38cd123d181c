// Relaxation of matrices scaled to a unit diagonal, and the flagged-row
// variants; every argument by reference.
#pragma once

extern "C" {
// Declares sweeps that take no reciprocal diagonal: with a unit diagonal the correction is simply
// OMG times the residual, so B(i) = 10, a full row sum of 4 and OMG = 1.2 move X(i) by 7.2. The
// matrix and B must therefore be scaled beforehand. Four members share one parameter list through
// the macro, and the others add their own controls to it.
#define SELKA_KIT_NL(name, T)                                                                \
    void name(T* X, const T* A, const T* B, const T* OMG, const int* MD, const int* ND,      \
              const int* MS, const int* NS, const int* LND, const int* LNT, const int* NITR)
// No AD is passed because the unit diagonal is not stored; the row update has to subtract X(i)
// itself, or the residual would miss the diagonal term.
SELKA_KIT_NL(sorinnl_sns22, float);
SELKA_KIT_NL(sorinnl_dns22, double);
SELKA_KIT_NL(sorinnl_sns, float);
SELKA_KIT_NL(jacobiinnl_sns, float);
#undef SELKA_KIT_NL
void sorinfbnl_sns(float* X, const float* A, const float* B, const float* OMG, const int* MD,
                   const int* ND, const int* MS, const int* NS, const int* LND, const int* LNT,
                   const int* NITR, const int* IDIR);
// In the default build this member and sorinnlkn_sns carry a stopping value into the next call, so
// successive calls are not independent.
void sorinnlt_sns(float* X, const float* A, const float* B, const float* OMG, const float* EPSD,
                  const int* MD, const int* ND, const int* MS, const int* NS, const int* LND,
                  const int* LNT, const int* NITR);
void sorinnlkn_sns(float* X, const float* A, const float* B, const float* OMG, float* TOLR,
                   const float* FAC, const int* MD, const int* ND, const int* MS, const int* NS,
                   const int* LND, const int* LNT, const int* NITR);
void mgsorinnl_sns(float* X, const float* A, const float* B, const float* OMG, const int* LMG,
                   const int* LMGE, const int* MD, const int* ND, const int* MS, const int* NS,
                   const int* LND, const int* LNT, const int* NITR);
void mgsorinnl2_sns(float* X, const float* A, const float* B, const float* OMG, const int* LMG,
                    const int* LMGE, const int* MD, const int* ND, const int* MS, const int* NS,
                    const int* LND, const int* LNT, const int* NITR);
// Provides LMG and LMGE, which mgsorinnl_sns and mgsorinnl2_sns take as const input, so it has to
// run before them.
void ctlmg_sns(int* LMG, int* LMGE, const int* LND, const int* UNUSED1, const int* LNT,
               const int* UNUSED2, const int* ND, const int* UNUSED3, const int* NS,
               const int* NSTEP);
}
