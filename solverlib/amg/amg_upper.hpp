// The names under which the older library build calls the shared
// strength sorting, colouring and interpolation routines.
#pragma once

#include "amg.hpp"
#include "amg_cycle.hpp"

// Forwards upper-case calls to the lower-case routines by inline functions without state or checks
// of their own; MKWGHT2_DNS2 is a plain declaration instead. Scalars taken by reference, such as
// IERR, NF and ALPHA, are written straight into the caller's variables. In the set-up of a level
// the strength sorting fills the lists that the colouring reads, the transfer weights follow from
// the colouring, and the product forms the coarse matrix. The sweeps and transfers at the end then
// work on the finished levels.
inline void SRTALU_DNS(AMG_SRTALU_ARGS(double))
{
    srtalu_dns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
// IST needs one place per strong entry and NST one per row: srtandclr2 takes max(NSTMAX, IA[ND] -
// 1, 0) and ND of them. With IA[ND] = 13 there are 12 stored entries, so it takes 12 places even
// when NSTMAX is 5.
inline void SRTALU_SNS(AMG_SRTALU_ARGS(float))
{
    srtalu_sns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
// The signature has the shape of strength_member<double>, so srtandclr2 can be handed this name as
// one of its rules.
inline void SRTALU_ABS_DNS(AMG_SRTALU_ARGS(double))
{
    srtalu_abs_dns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
inline void SRTALU_ABS_SNS(AMG_SRTALU_ARGS(float))
{
    srtalu_abs_sns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
inline void SRTALUMX1_DNS(AMG_SRTALU_ARGS(double))
{
    srtalumx1_dns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
inline void SRTALUMX1_SNS(AMG_SRTALU_ARGS(float))
{
    srtalumx1_sns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
inline void SRTALUMX2_DNS(AMG_SRTALU_ARGS(double))
{
    srtalumx2_dns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}

// The older build's transfers of its double-precision first level: the
// same routine under its own tag.
void MKWGHT2_DNS2(AMG_MKWGHT2_ARGS(double));
// The parameter names, unused included, come from AMG_MKWGHT2_ARGS, so renaming one in the macro
// breaks this call.
inline void MKWGHT2_SDNS2(AMG_MKWGHT2_ARGS(float))
{
    mkwght2_sdns2(AD, ALU, PV, RV, param, LNT, LND, IA, PC, PN, RC, RN, ICF, NSTR, N, NC, NF,
                  unused, NP, NR, SEL, IERR);
}
// The counts PN, RN stand before PC, RC here, while mkwght2_sdns2 takes PC, PN, RC, RN. All are
// integer pointers, so a swapped pair can compile and spoil the product.
inline void MKAC2_SDNS(AMG_MKAC3_ARGS(double), const int* LCF, int& IERR)
{
    mkac2_sdns(AD, ALU, ADC, ALUC, PV, RV, LND, LNT, IA, LNDC, LNTC, PN, RN, PC, RC, ND, NC,
               mmsw, LCF, IERR);
}
// LCF and IERR follow the macro's list so that the signature fits amg_mlt_form<float>::product, as
// MKAC2_SDNS fits the double form.
inline void MKAC2_SNS(AMG_MKAC3_ARGS(float), const int* LCF, int& IERR)
{
    mkac2_sns(AD, ALU, ADC, ALUC, PV, RV, LND, LNT, IA, LNDC, LNTC, PN, RN, PC, RC, ND, NC,
              mmsw, LCF, IERR);
}
// The matrix, both vectors, LNT and LND are passed writable, only LPV is const: a caller that
// still needs the old order must keep its own copy.
inline void REODER(double* AD, double* ALU, double* B, double* X, int* LNT, int* LND,
                   int* LNEW, int* NDV, int* NDVP, int* NSV, int* NSVP, const int* LPV, int N,
                   int NNZ, int NV, int& IERR)
{
    reoder(AD, ALU, B, X, LNT, LND, LNEW, NDV, NDVP, NSV, NSVP, LPV, N, NNZ, NV, IERR);
}

// A strength routine must have filled NSTR, IST and NST first; NST is writable here, so do not
// rely on its contents afterwards. srtandclr2 may scale RATIO by the mean strong count: 300 strong
// entries over 100 rows with param(20) = 0.5 give 1.5.
inline void PRCLR(double RATIO, int* ICF, const int* LND, const int* LNT, const int* IA,
                  const int* NSTR, const int* IST, int* NST, int ND, int& IERR)
{
    prclr(RATIO, ICF, LND, LNT, IA, NSTR, IST, NST, ND, IERR);
}
// Runs after prclr on the same ICF, which it may change in place; srtandclr2 therefore counts the
// positive marks as NC only after this call.
inline void TRCLR(const int* LND, const int* LNT, const int* IA, const int* NSTR, int* ICF,
                  int ND, int& IERR)
{
    trclr(LND, LNT, IA, NSTR, ICF, ND, IERR);
}

// NC goes in by value while NF comes back by reference. ICF is writable, so a count of its marks
// taken before the call need not hold after it.
inline void MKTCF(const double* AD, const double* ALU, double* TCFW, double THLUMP,
                  const int* LND, const int* LNT, const int* IA, int* JTCF, const int* NSTR,
                  int* ITCF, int N, int NC, int& NF, int* ICF, int& IERR)
{
    mktcf(AD, ALU, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF, IERR);
}
// The matrix is single precision but TCFW stays double, the type mktfc reads.
inline void MKTCF_SNS(const float* AD, const float* ALU, double* TCFW, double THLUMP,
                      const int* LND, const int* LNT, const int* IA, int* JTCF,
                      const int* NSTR, int* ITCF, int N, int NC, int& NF, int* ICF, int& IERR)
{
    mktcf_sns(AD, ALU, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF, IERR);
}
inline void MKTCF_SM(double* TCFW, double THLUMP, const int* LND, const int* LNT, const int* IA,
                     int* JTCF, const int* NSTR, int* ITCF, int N, int NC, int& NF, int* ICF,
                     int& IERR)
{
    mktcf_sm(TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF, IERR);
}
// Takes neither TCFW nor JTCF, so its result alone cannot supply mktfc, which reads both.
inline void MKTCF_SM0(const int* LND, const int* LNT, const int* IA, int* ITCF, int N, int NC,
                      int& NF, int* ICF, int& IERR)
{
    mktcf_sm0(LND, LNT, IA, ITCF, N, NC, NF, ICF, IERR);
}
// TCFW, ITCF and JTCF must be complete before this call; they are only read, and the results go to
// the separate arrays TFCW, ITFC and JTFC.
inline void MKTFC(const double* TCFW, double* TFCW, const int* ITCF, int* ITFC,
                  const int* JTCF, int* JTFC, int N, int NC, int NF, const int* ICF, int& IERR)
{
    mktfc(TCFW, TFCW, ITCF, ITFC, JTCF, JTFC, N, NC, NF, ICF, IERR);
}

// Smoothers and transfers of one level.
inline void SWEEP(const double* AD, const double* ALU, double* X, const double* B,
                  const float* DINV, const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    // LNT comes before LND here, the reverse of prclr and trclr; both are const int pointers, so
    // the compiler does not catch an exchange.
    sweep(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG);
}
inline void SWEEPS(const double* AD, const double* ALU, double* X, const double* B,
                   const float* DINV, const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    sweeps(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG);
}
inline void SWEEP4(const float* AD, const float* ALU, float* X, const float* B,
                   const float* DINV, const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    sweep4(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG);
}
inline void SWEEP4S(const float* AD, const float* ALU, float* X, const float* B,
                    const float* DINV, const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    sweep4s(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG);
}
// X and B are double while BC is float: the coarse right-hand side leaves the double-precision
// level in single precision.
inline void RESTR(const float* RV, const double* AD, const double* ALU, const double* X,
                  float* BC, const double* B, float* RF, const int* RC, const int* RN,
                  const int* LNT, const int* LND, int NDC, int NDF)
{
    restr(RV, AD, ALU, X, BC, B, RF, RC, RN, LNT, LND, NDC, NDF);
}
inline void RESTR4(const float* RV, const float* AD, const float* ALU, const float* X,
                   float* BC, const float* B, float* RF, const int* RC, const int* RN,
                   const int* LNT, const int* LND, int NDC, int NDF)
{
    restr4(RV, AD, ALU, X, BC, B, RF, RC, RN, LNT, LND, NDC, NDF);
}
// Takes a ready fine vector VF in place of the matrix, X and B, and so needs no RF.
inline void RESTR1(const float* RV, float* BC, const double* VF, const int* RC, const int* RN,
                   int NDC, int NDF)
{
    restr1(RV, BC, VF, RC, RN, NDC, NDF);
}
inline void RESTR14(const float* RV, float* BC, const float* VF, const int* RC, const int* RN,
                    int NDC, int NDF)
{
    restr14(RV, BC, VF, RC, RN, NDC, NDF);
}
// The counterpart of restr in precision: float coarse values XC go into the double fine vector XF.
inline void INTPL(const float* PV, double* XF, const float* XC, const int* PC, const int* PN,
                  int NDF)
{
    intpl(PV, XF, XC, PC, PN, NDF);
}
inline void INTPL4(const float* PV, float* XF, const float* XC, const int* PC, const int* PN,
                   int NDF)
{
    intpl4(PV, XF, XC, PC, PN, NDF);
}
inline void SCAL4(const float* AD, const float* ALU, float* X, const float* B, const int* LNT,
                  const int* LND, int N, double& ALPHA)
{
    scal4(AD, ALU, X, B, LNT, LND, N, ALPHA);
}
