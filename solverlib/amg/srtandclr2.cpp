// Coarse/fine splitting of one level: strength sorting, the two colouring
// passes and the count of C-points.
#include "amg_split.hpp"

void srtandclr2_dns(const double* AD, double* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR)
{
    srtandclr2<double>("srtandclr2_dns", srtalumx2_dns, srtalu_abs_dns, true, AD, ALU, LND,
                       LNT, IA, ICF, ND, NSTMAX, NC, NSTR, param, IERR);
}

void srtandclr2_sns(const float* AD, float* ALU, const int* LND, int* LNT, const int* IA,
                    int* ICF, int ND, int NSTMAX, int& NC, int* NSTR, const double* param,
                    int& IERR)
{
    srtandclr2<float>("srtandclr2_sns", srtalumx1_sns, srtalu_abs_sns, false, AD, ALU, LND,
                      LNT, IA, ICF, ND, NSTMAX, NC, NSTR, param, IERR);
}
