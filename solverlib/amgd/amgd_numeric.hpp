// The numeric routines of the older build that differ from the shared
// ones: its splitting, its coarsening steps (the first from the
// double-precision fine matrix), its cycle, its residual-cutting iteration
// and the repairs of the parameter slots the driver reads.
#pragma once

#include "amg_level.hpp"
#include "amg_work.hpp"

// Splitting of one level: the signed strength sort for param(18) = 0, the
// magnitude sort for 1, the coarse ratio param(20) as it stands.
void SRTANDCLR2_DNS(const double* AD, double* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR);
void SRTANDCLR2_SNS(const float* AD, float* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR);

// The level work of the set-up: one coarse level's matrix (mmsw entries,
// 11000 beyond) and transfers (room entries each, 11010 beyond) as a
// coarsening step writes them. Made once for the first level (n its fine
// rows bound every later level) and reused for every further one; its
// entries are never cleared, every step writes what it reads.
struct amgd_level_work {
    amg_raw<float> AD, ALU, PV, RV;
    amg_raw<int> LND, LNT, PC, RC, PN, RN, IMARK;
    long long mmsw = 0, room = 0;
};
// The four transfer lists (re)made with room entries, their entries
// dropped; the matrix lists with mmsw entries and the row lists with n.
// false: a request failed (nothing logged).
bool amgd_work_room(amgd_level_work& w, long long room);
bool amgd_work_matrix(amgd_level_work& w, int n, long long mmsw);

// One coarse level c of the level above it (n rows, grouped by variable:
// LPVP the first row of each group, the coarse groups' first rows on
// return; ALU and LNT reordered within each group), made in w and kept in
// c's own lists cut to their sizes. The double form builds the first level
// from the fine matrix. Any code of 10000 or more, the splitting's
// included, leaves c empty.
void amgd_coarsen(const double* AD, double* ALU, int* LNT, const int* LND, int n, int NV,
                  int* LPVP, const double* param, amgd_level_work& w, amg_level& c, int& IERR);
void amgd_coarsen(const float* AD, float* ALU, int* LNT, const int* LND, int n, int NV,
                  int* LPVP, const double* param, amgd_level_work& w, amg_level& c, int& IERR);
// Rooms of the first level from param(21) and param(29), logged.
long long amgd_level1_mmsw(int ND, int NS, const double* param);
long long amgd_level1_room(int ND, const double* param);

// One V-cycle with forward sweeps on every level (arguments of the shared
// amgslv_dns22).
void AMGSLV_DNS22(double* X, float* XC, const double* B, float* BC, const double* AD,
                  const float* DINV, const float* DINVC, const double* ALU, const amg_store& st,
                  int LPRESW, int MPOST, int NLEV, const int* LNT, const int* LND, int ND,
                  const int* LVST, const double* param, int& IERR);

// Residual cutting over the cycle: each step's correction joins a ring of
// mrc stored corrections whose least-squares combination (sampled every
// lg-th row) updates X; stalled steps raise the smoothing until param(34).
// Abrs: the measure of param(6) (LEPSSW 1 to 5) for the X returned; Nstp
// the steps made; lrtrn 0, 1000 (step limit), 1001 (smoothing limit), 1010,
// 1100 or a code of 10000 or more.
void RCAMGSOLVE_DNS22(double* X, double& Abrs, const double* AD, const float* DINV,
                      const double* ALU, const double* B, const amg_store& st, double EPS,
                      const double* param, double setup_time, const int* LNT, const int* LND,
                      int ND, int NS, int M, int& Nstp, int& lrtrn);

// Slots that bound, size or index the solve, repaired in place with a
// warning line each (codes 1015, 1020, 1200, 1300); IERR raised.
void amgd_repair_params(double* param, int& IERR);
