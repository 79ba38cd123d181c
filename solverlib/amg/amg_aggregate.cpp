// Aggregation from the node prolongation, and the coarse edge capacity.
#include "amg_aggregate.hpp"

#include <algorithm>
#include <cmath>

#include "amg_work.hpp"

// Turns the packed prolongation rows into one coarse number per node. The cursor k moves only on
// rows with one entry, which keeps it in step with PC: PN = 1, 0, 1 with PC = 4, 2 and no
// neighbours at the middle node gives 4, 0, 2. On failure the earlier entries of MKAGG are already
// written.
bool amg_aggregate(const int* PN, const int* PC, const int* LNDX, int NDX, int* MKAGG,
                   const char* tag, int& IERR)
{
    int k = 0;
    for (int i = 0; i < NDX; ++i) {
        if (PN[i] == 1) {
            MKAGG[i] = PC[k++];
        } else if (PN[i] == 0 && LNDX[i] == 0) {
            MKAGG[i] = 0;
        } else {
            IERR = amg_err_aggregate;
            amg_code_line(tag, IERR, "node without one coarse node");
            return false;
        }
    }
    return true;
}

long long amg_mmsw(int ND, int NS, double p, bool floor_negative)
{
    long double v;
    if (floor_negative && p < 0) {
        long double extra = std::trunc(-static_cast<long double>(ND) * p);
        // With ND = 100 and NS = 500, p = -5 gives max(1500, 1000) = 1500 and p = -12 gives
        // max(1500, 1700) = 1700.
        v = std::max(15.0L * ND, NS + extra);
    } else if (floor_negative || p > 0) {
        v = std::trunc(NS + static_cast<long double>(ND) * p);
    } else {
        v = NS;
    }
    if (!(v >= 0))
        v = NS;     // a NaN slot keeps the plain room
    if (v > 2147483647.0L)
        v = 2147483647.0L;
    return static_cast<long long>(v);
}
