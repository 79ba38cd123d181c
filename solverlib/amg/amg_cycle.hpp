// The multigrid cycle and its kernels: relaxation sweeps, residual
// restriction, interpolation and correction scaling on one level (the fine
// level in double precision, the coarse levels, whose names carry a 4, in
// single precision), the V-cycle over the coarse level store, the level
// data set-up of the fine system and the conjugate-gradient iteration that
// the cycle preconditions. Arrays are pointers to entry 1; row i of a matrix
// owns the LND(i) entries after those of rows 1..i-1 (a count of 0 or less:
// none). Transfers add into their target, they never clear it.
#pragma once

#include "amg_level.hpp"

// Sweeps: MSW repetitions of X(i) += (DINV(i) r(i)) OMG, r the row residual
// with the current X; sweep/sweep4 forward, sweeps/sweep4s forward then
// backward (rows N..1, entries reversed). MSW < 1: nothing.
void sweep(const double* AD, const double* ALU, double* X, const double* B, const float* DINV,
           const int* LNT, const int* LND, int N, int MSW, double OMG);
void sweeps(const double* AD, const double* ALU, double* X, const double* B, const float* DINV,
            const int* LNT, const int* LND, int N, int MSW, double OMG);
void sweep4(const float* AD, const float* ALU, float* X, const float* B, const float* DINV,
            const int* LNT, const int* LND, int N, int MSW, double OMG);
void sweep4s(const float* AD, const float* ALU, float* X, const float* B, const float* DINV,
             const int* LNT, const int* LND, int N, int MSW, double OMG);

// RF[NDF] = B - A X (restr rounds to float after every term, restr4 once per
// row), then BC(j) += sum of RV(e) RF(RC(e)) over coarse row j's RN(j) entries.
void restr(const float* RV, const double* AD, const double* ALU, const double* X, float* BC,
           const double* B, float* RF, const int* RC, const int* RN, const int* LNT,
           const int* LND, int NDC, int NDF);
void restr4(const float* RV, const float* AD, const float* ALU, const float* X, float* BC,
            const float* B, float* RF, const int* RC, const int* RN, const int* LNT,
            const int* LND, int NDC, int NDF);
// BC(j) += sum of RV(e) VF(RC(e)); restr1 rounds after every entry. NDF is
// not read.
void restr1(const float* RV, float* BC, const double* VF, const int* RC, const int* RN, int NDC,
            int NDF);
void restr14(const float* RV, float* BC, const float* VF, const int* RC, const int* RN, int NDC,
             int NDF);

// XF(i) += sum of PV(e) XC(PC(e)) over finer row i's PN(i) entries.
void intpl(const float* PV, double* XF, const float* XC, const int* PC, const int* PN, int NDF);
void intpl4(const float* PV, float* XF, const float* XC, const int* PC, const int* PN, int NDF);

// ALPHA = (x.b)/(x.Ax), 1 when x.Ax is exactly 0; X scaled by ALPHA.
void scal4(const float* AD, const float* ALU, float* X, const float* B, const int* LNT,
           const int* LND, int N, double& ALPHA);

// What one cycle did on each level (tests): sweeps before the restriction,
// whether a residual (not the right-hand side) was restricted, sweeps after
// the correction, scaling, and the coarsest-level solves. Index 0 is the
// fine level; every field adds up over the cycles until cleared.
constexpr int amg_cycle_levels = 64;
struct amg_cycle_count {
    int pre[amg_cycle_levels] = {};
    int residual[amg_cycle_levels] = {};
    int post[amg_cycle_levels] = {};
    int scaled[amg_cycle_levels] = {};
    int solved = 0;
    int cycles = 0;
};
// Counts every later cycle into c (nullptr: stop counting).
void amg_cycle_count_into(amg_cycle_count* c);

// One V-cycle on the fine system (X, B, AD, ALU, LNT, LND, ND; DINV its
// smoother weights) over levels 1..NLEV of st. XC, BC, DINVC: NDSUM floats,
// level k's segment at LVST[k-1] (1-based). X, XC and BC must hold zeros.
// param(30) is the relaxation factor, param(35) the size limit of the
// coarsest-level solve. IERR is written only on failure (20200, or the
// coarsest solver's code of 10000 or more).
void amgslv_dns22(double* X, float* XC, const double* B, float* BC, const double* AD,
                  const float* DINV, const float* DINVC, const double* ALU, const amg_store& st,
                  int LPRESW, int MPOST, int NLEV, const int* LNT, const int* LND, int ND,
                  const int* LVST, const double* param, int& IERR);

// The same cycle with the smoother chosen: forward sweeps only (the older
// build) or forward then backward.
enum class amg_smooth { forward, symmetric };
void amgslv_cycle(amg_smooth kind, double* X, float* XC, const double* B, float* BC,
                  const double* AD, const float* DINV, const float* DINVC, const double* ALU,
                  const amg_store& st, int LPRESW, int MPOST, int NLEV, const int* LNT,
                  const int* LND, int ND, const int* LVST, const double* param, int& IERR);

// Makes every diagonal entry positive (whole rows negated), rejects
// |AD(i)| < 1e-100 (IERR 10000, " (rcamg_dns22) E10000; too small ad") and
// scales by mode: 2 rows by 1/AD, 3 symmetric by 1/sqrt(AD) (X divided
// too), otherwise none. DINV[ND]: 1/AD in mode 1, 1.0 in modes 2 and 3.
void amgset_dns22(double* X, float* DINV, double* AD, double* ALU, double* B, const int* LNT,
                  const int* LND, int ND, int NS, int mode, int& IERR);

// Conjugate gradients preconditioned by one cycle per step, on the fine
// system and the hierarchy st (NLEV >= 1 levels). Abrs: ||b - Ax|| / ||b||
// (sqrt(ND) for a vanishing b); Nstp the steps done; setup_time the CPU
// seconds spent before. param(1) = 1: step limit param(3), LPRESW param(32),
// MPOST param(31); otherwise 1000, 2, 2. param(6) chooses the start measure.
// IERR: untouched when nothing is raised, else the last code raised.
void rcamgsolve_dns22(double* X, double& Abrs, const double* AD, const float* DINV,
                      const double* ALU, const double* B, const amg_store& st, double EPS,
                      const double* param, double setup_time, const int* LNT, const int* LND,
                      int ND, int NS, int NLEV, int& Nstp, int& IERR);

// Start measures of the iteration: stotl2 = ||b|| (sqrt(ND) below 1e-12),
// the reference stots and the measure Abrs chosen by param(6), rnrm2 =
// ||b - Ax|| / stotl2. R[ND] receives b - Ax.
void mknrlms(double& stotl2, double& stots, double& rnrm2, double& Abrs, double* R,
             const double* X, const double* AD, const double* ALU, const double* B,
             const int* LNT, const int* LND, int ND, const double* param, int& IERR);

// The driver of one solve: start vector (param(5)), level data set-up
// (param(4)), parameter repairs, the edge hierarchy from the node graph,
// then the multigrid iteration (ND > param(7) with coarse levels) or the
// residual-cutting relaxation solver (ND <= param(8)); the caller's AD, ALU
// and B come back restored (up to rounding) in scaling modes 2 and 3 on
// every exit after the set-up. IERR: 0 on entry, the last code on return;
// a solve that ends with Abrs above EPS (or NaN) gives at least 1000.
void rcamgyon_dns(double* X, double& Abrs, double* AD, double* ALU, double* B, double EPS,
                  double* param, const int* LNT, const int* LND, int ND, int NS, int Nnode,
                  int& Nstp, const int* LH2GS, const int* LH2GE, const float* ADX,
                  const float* ALUX, const int* LNTX, const int* LNDX, const int* LG2H,
                  int& IERR);
// Releases what a solve cut short by a processor fault left held: the
// coarse level store and work arrays of the driver, the direct solver's
// factorisation.
void rcamgyon_release();

// CPU seconds of the process.
double amg_cpu_seconds();
// The start vector of LU0SW = 3 draws from this generator: private to the
// library, never reseeded, so successive calls continue one sequence.
double amg_uniform();
