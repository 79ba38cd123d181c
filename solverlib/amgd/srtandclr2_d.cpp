// The older build's splitting: the signed strength rule for param(18) = 0
// and the coarse ratio taken as it stands.
#include "amg_split.hpp"
#include "amgd_numeric.hpp"

void SRTANDCLR2_DNS(const double* AD, double* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR)
{
    srtandclr2<double>("srtandclr2_dns", srtalu_dns, srtalu_abs_dns, false, AD, ALU, LND, LNT,
                       IA, ICF, ND, NSTMAX, NC, NSTR, param, IERR);
}

void SRTANDCLR2_SNS(const float* AD, float* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR)
{
    srtandclr2<float>("srtandclr2_sns", srtalu_sns, srtalu_abs_sns, false, AD, ALU, LND, LNT,
                      IA, ICF, ND, NSTMAX, NC, NSTR, param, IERR);
}
