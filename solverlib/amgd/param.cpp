// Default table of the parameter vector of the older build.
#include "amg_param.hpp"
#include "amgd.hpp"

void amgd_default_param(double* param, int MSTEP, int LOP1, int LU0SW, int LEPSSW, double RTO,
                        double OMG, double memlimit)
{
    static constexpr double constants[amg_nparam] = {
        1, 40, 0, 0, 0, 0, 500, 10000, 0, 0,         // 1-10
        1, 1, 1, 3e-05, 0, 0, 0, 0, 1, 0,            // 11-20
        8, -2, 5, 0, 6, 100, 1, 0.8, -5, 0,          // 21-30
        2, 2, 2, 13, 10, 0, 0, 0, 0, 0};             // 31-40
    for (int k = 0; k < amg_nparam; ++k)
        param[k] = constants[k];
    param[2] = MSTEP;
    param[3] = LOP1;
    param[4] = LU0SW;
    param[5] = LEPSSW;
    param[19] = RTO;
    param[23] = memlimit;
    param[29] = OMG;
}
