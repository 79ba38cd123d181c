// The older build's V-cycle: the shared cycle with forward sweeps.
#include "amg_cycle.hpp"
#include "amgd_numeric.hpp"

// Fixes the smoothing direction to forward and hands everything else unchanged to the shared
// cycle, so results and IERR are exactly what amgslv_cycle leaves in the caller's arguments.
void AMGSLV_DNS22(double* X, float* XC, const double* B, float* BC, const double* AD,
                  const float* DINV, const float* DINVC, const double* ALU, const amg_store& st,
                  int LPRESW, int MPOST, int NLEV, const int* LNT, const int* LND, int ND,
                  const int* LVST, const double* param, int& IERR)
{
    amgslv_cycle(amg_smooth::forward, X, XC, B, BC, AD, DINV, DINVC, ALU, st, LPRESW, MPOST,
                 NLEV, LNT, LND, ND, LVST, param, IERR);
}
