// The node and edge coarsening of the multigrid set-up. Every routine
// numbers points, rows, columns and positions from 1; arrays are passed as
// pointers to their first element, scalars by reference, and the status
// travels in IERR (10000 or more: failure, see amg_work.hpp).
#pragma once

#include <vector>

#include "amg_level.hpp"
#include "amg_param.hpp"
#include "amg_work.hpp"

// Strength of connection: strong entries to the front of each row (ALU and
// LNT in place), NSTR[ND] strong counts, NST[ND] dependents counts and IST
// the dependents lists. THR above 1 is taken as 1.
#define AMG_SRTALU_ARGS(V)                                                           \
    double THR, const V *AD, V *ALU, const int *LND, const int *IA, int *LNT,       \
        int *NSTR, int *IST, int *NST, int ND, int &IERR
void srtalu_dns(AMG_SRTALU_ARGS(double));
void srtalu_sns(AMG_SRTALU_ARGS(float));
void srtalu_abs_dns(AMG_SRTALU_ARGS(double));
void srtalu_abs_sns(AMG_SRTALU_ARGS(float));
void srtalumx1_dns(AMG_SRTALU_ARGS(double));
void srtalumx1_sns(AMG_SRTALU_ARGS(float));
void srtalumx2_dns(AMG_SRTALU_ARGS(double));

// Colouring: first pass with the bucket list (ICF 1 C, -1 F, -2 undecided,
// 0 without strong entries; NST becomes the final measures), second pass.
void prclr(double RATIO, int* ICF, const int* LND, const int* LNT, const int* IA,
           const int* NSTR, const int* IST, int* NST, int ND, int& IERR);
void trclr(const int* LND, const int* LNT, const int* IA, const int* NSTR, int* ICF,
           int ND, int& IERR);

// Splitting of one level: strength sorting by param(18), prclr, trclr, NC.
void srtandclr2_dns(const double* AD, double* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR);
void srtandclr2_sns(const float* AD, float* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR);

// Interpolation Tcf (ITCF[NF+1], JTCF coarse numbers, TCFW weights) from the
// C-points to the F-points; ICF renumbered in place (C 1..NC, F -1..-NF).
void mktcf(const double* AD, const double* ALU, double* TCFW, double THLUMP, const int* LND,
           const int* LNT, const int* IA, int* JTCF, const int* NSTR, int* ITCF, int N, int NC,
           int& NF, int* ICF, int& IERR);
void mktcf_sns(const float* AD, const float* ALU, double* TCFW, double THLUMP, const int* LND,
               const int* LNT, const int* IA, int* JTCF, const int* NSTR, int* ITCF, int N,
               int NC, int& NF, int* ICF, int& IERR);
void mktcf_sm2(const double* AD, const double* ALU, double* TCFW, double THLUMP,
               const int* LND, const int* LNT, const int* IA, int* JTCF, const int* NSTR,
               int* ITCF, int N, int NC, int& NF, int* ICF, int& IERR);
void mktcf_sm2_sns(const float* AD, const float* ALU, double* TCFW, double THLUMP,
                   const int* LND, const int* LNT, const int* IA, int* JTCF, const int* NSTR,
                   int* ITCF, int N, int NC, int& NF, int* ICF, int& IERR);
void mktcf_sm(double* TCFW, double THLUMP, const int* LND, const int* LNT, const int* IA,
              int* JTCF, const int* NSTR, int* ITCF, int N, int NC, int& NF, int* ICF,
              int& IERR);
void mktcf_sm0(const int* LND, const int* LNT, const int* IA, int* ITCF, int N, int NC,
               int& NF, int* ICF, int& IERR);
// Transpose of Tcf: row ic of Tfc lists the points that interpolate from ic.
void mktfc(const double* TCFW, double* TFCW, const int* ITCF, int* ITFC, const int* JTCF,
           int* JTFC, int N, int NC, int NF, const int* ICF, int& IERR);

// Transfers of one coarsening step: P (PN per point, PC, PV) and R = P^T
// (RN per C-point, RC, RV). NP: room on entry (at least NC plus the strong
// counts of the F-points, else 11010), entries on return. SEL 2 classical,
// 1 equal weights, 0 (and any other value) none.
#define AMG_MKWGHT2_ARGS(V)                                                           \
    const V *AD, const V *ALU, float *PV, float *RV, const double *param, const int *LNT, \
        const int *LND, const int *IA, int *PC, int *PN, int *RC, int *RN, int *ICF,    \
        const int *NSTR, int N, int NC, int &NF, int unused, int &NP, int &NR, int SEL,  \
        int &IERR
void mkwght2_dns2(AMG_MKWGHT2_ARGS(double));
void mkwght2_sdns2(AMG_MKWGHT2_ARGS(float));

// Galerkin product ADC/ALUC/LNTC/LNDC = R A P in single precision; mmsw is
// the room of ALUC and LNTC (11000 when passed).
#define AMG_MKAC3_ARGS(V)                                                             \
    const V *AD, const V *ALU, float *ADC, float *ALUC, const float *PV, const float *RV, \
        const int *LND, const int *LNT, const int *IA, int *LNDC, int *LNTC, const int *PN, \
        const int *RN, const int *PC, const int *RC, int ND, int NC, int mmsw
void mkac3_sdns(AMG_MKAC3_ARGS(double), int& IERR);
void mkac3_sns(AMG_MKAC3_ARGS(float), int& IERR);
// The same product from the C-point/F-point map LCF (C > 0, F < 0, 0 none).
void mkac2_sdns(AMG_MKAC3_ARGS(double), const int* LCF, int& IERR);
void mkac2_sns(AMG_MKAC3_ARGS(float), const int* LCF, int& IERR);

// Edges of a node graph: LG2H[NNZ] the edge behind every entry, LH2GS and
// LH2GE the smaller and larger node of every edge. IERR: 20200, or 11050
// for an entry without its mirror.
void mkghrs(int* LG2H, int* LH2GS, int* LH2GE, const int* LND, const int* LNT, const int* IA,
            int N, int NNZ, int NEDGE, int& IERR);

// Edge transfers from an aggregation MKAGG of the nodes: +-1 prolongation
// and its transpose. mkwght_h2 reads the orientation of the fine edges.
#define AMG_MKWGHT_H_ARGS                                                             \
    float *PV, float *RV, int *PN, int *RN, int *PC, int *RC, const int *LNDX,          \
        const int *LNTX, const int *IA, const int *LNDXC, const int *LNTXC,            \
        const int *IAC, const int *MKAGG, const int *LG2H, const int *LH2GS,           \
        const int *LH2GE, const int *LG2HC, const int *LH2GSC, const int *LH2GEC,      \
        int NDX, int NSX, int NDXC, int NSXC, int ND, int NDC, int &NP, int &NR, int &IERR
void mkwght_h(AMG_MKWGHT_H_ARGS);
void mkwght_h2(AMG_MKWGHT_H_ARGS);

// One coarsening step of the edge hierarchy (the arrays grow to the sizes
// the step needs). AGG, when given, receives the coarse node of every node.
void amgsetupcore_hen_sdns2(
    const std::vector<float>& AD, const std::vector<float>& ALU, std::vector<float>& ADC,
    std::vector<float>& ALUC, std::vector<float>& PV, std::vector<float>& RV,
    const double* param, std::vector<float>& ADX, std::vector<float>& ALUX,
    std::vector<int>& LNDX, std::vector<int>& LNTX, const std::vector<int>& LNT,
    const std::vector<int>& LND, std::vector<int>& LNTC, std::vector<int>& LNDC,
    std::vector<int>& PC, std::vector<int>& PN, std::vector<int>& RC, std::vector<int>& RN,
    std::vector<int>* AGG, std::vector<int>& LG2H, std::vector<int>& LH2GS, std::vector<int>& LH2GE,
    int ND, int& NDC, int NS, int& NSC, int& NP, int& NR, int NDX, int& NDXC, int NSX,
    int& NSXC, int NV, int* LPVP, int& mmsw, int unused37, int& IERR);

// One coarsening step of a system grouped by variables (groups coarsened
// apart, one Galerkin product). NPCAP: room of PV, RV, PC, RC (11010).
void amgsetupcore_mlt_sdns2(const float* AD, float* ALU, float* ADC, float* ALUC, float* PV,
                            float* RV, const double* param, int* LNT, const int* LND,
                            int* LNTC, int* LNDC, int* PC, int* PN, int* RC, int* RN,
                            int* IMARK, int ND, int& NDC, int unused, int& NSC, int& NP,
                            int& NR, int NV, int* LPVP, int mmsw, int NPCAP, int& IERR);

// Regrouping of a multi-variable system by variable number LPV (1..NV);
// IERR 20200 when the work arrays cannot be had, 11050 for a variable
// number outside 1..NV (nothing moved then).
void reoder(double* AD, double* ALU, double* B, double* X, int* LNT, int* LND, int* LNEW,
            int* NDV, int* NDVP, int* NSV, int* NSVP, const int* LPV, int N, int NNZ, int NV,
            int& IERR);
// Running numbers that restart after every negative entry (IVAL there).
void sarchtanif(const double* V, int* IDX, int N, int IVAL);
// Exchanges IV1 and IV2 throughout IARR (IMAX bounds every value).
void chngvl(int* IARR, int IV1, int IV2, int IMAX, int N);
