// Default table of the parameter vector of the older build: the shared
// table with three slots of its own.
#include "amg_param.hpp"
#include "amgd.hpp"

void amgd_default_param(double* param, int MSTEP, int LOP1, int LU0SW, int LEPSSW, double RTO,
                        double OMG, double memlimit)
{
    amg_default_param(param, MSTEP, LOP1, LU0SW, LEPSSW, RTO, OMG, memlimit);
    param[20] = 8;     // slot 21
    param[28] = -5;    // slot 29
    param[34] = 10;    // slot 35
}
