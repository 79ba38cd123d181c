// The four sums of the coarse level store.
#include "amg_level.hpp"

void amg_store_sums(amg_store& s)
{
    s.NDSUM = s.NSSUM = s.NPSUM = s.NRSUM = 0;
    for (int L = 1; L <= s.NLEV; ++L) {
        const amg_level& v = s.level[L - 1];
        s.NDSUM += v.ND;
        s.NSSUM += v.NS;
        s.NPSUM += v.NP;
        s.NRSUM += v.NR;
    }
}
