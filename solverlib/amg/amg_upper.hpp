// The names under which the older library build calls the shared
// strength sorting, colouring and interpolation routines.
#pragma once

#include "amg.hpp"

inline void SRTALU_DNS(AMG_SRTALU_ARGS(double))
{
    srtalu_dns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
inline void SRTALU_SNS(AMG_SRTALU_ARGS(float))
{
    srtalu_sns(THR, AD, ALU, LND, IA, LNT, NSTR, IST, NST, ND, IERR);
}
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

inline void PRCLR(double RATIO, int* ICF, const int* LND, const int* LNT, const int* IA,
                  const int* NSTR, const int* IST, int* NST, int ND, int& IERR)
{
    prclr(RATIO, ICF, LND, LNT, IA, NSTR, IST, NST, ND, IERR);
}
inline void TRCLR(const int* LND, const int* LNT, const int* IA, const int* NSTR, int* ICF,
                  int ND, int& IERR)
{
    trclr(LND, LNT, IA, NSTR, ICF, ND, IERR);
}

inline void MKTCF(const double* AD, const double* ALU, double* TCFW, double THLUMP,
                  const int* LND, const int* LNT, const int* IA, int* JTCF, const int* NSTR,
                  int* ITCF, int N, int NC, int& NF, int* ICF, int& IERR)
{
    mktcf(AD, ALU, TCFW, THLUMP, LND, LNT, IA, JTCF, NSTR, ITCF, N, NC, NF, ICF, IERR);
}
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
inline void MKTCF_SM0(const int* LND, const int* LNT, const int* IA, int* ITCF, int N, int NC,
                      int& NF, int* ICF, int& IERR)
{
    mktcf_sm0(LND, LNT, IA, ITCF, N, NC, NF, ICF, IERR);
}
inline void MKTFC(const double* TCFW, double* TFCW, const int* ITCF, int* ITFC,
                  const int* JTCF, int* JTFC, int N, int NC, int NF, const int* ICF, int& IERR)
{
    mktfc(TCFW, TFCW, ITCF, ITFC, JTCF, JTFC, N, NC, NF, ICF, IERR);
}
