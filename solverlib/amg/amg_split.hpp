// The coarse/fine splitting of one level with its strength rules chosen by
// the caller: the single-strongest (or signed) rule for param(18) = 0, the
// magnitude rule for 1; the coarse ratio param(20) taken as it stands or
// scaled by the mean strong count.
#pragma once

#include <algorithm>
#include <cstdint>

#include "amg.hpp"

template <class V>
using strength_member = void (*)(AMG_SRTALU_ARGS(V));

template <class V>
void srtandclr2(const char* tag, strength_member<V> single, strength_member<V> magnitude,
                bool ratio_from_strong, const V* AD, V* ALU, const int* LND, int* LNT,
                const int* IA, int* ICF, int ND, int NSTMAX, int& NC, int* NSTR,
                const double* param, int& IERR)
{
    // The dependents lists hold one place per strong entry: the stored
    // entries always suffice, whatever room the caller names.
    std::int64_t stored = ND > 0 ? IA[ND] - 1 : 0;
    std::vector<int> IST, NST;
    if (!amg_take(IST, std::max<std::int64_t>({NSTMAX, stored, 0})) || !amg_take(NST, ND)) {
        IERR = amg_err_alloc;
        amg_code_line(tag, IERR);
        return;
    }
    // Any rule other than the magnitude rule is the single-strongest one
    // (the value the driver repairs to).
    strength_member<V> member = amg_param_int(param, 18) == 1 ? magnitude : single;
    member(param[27], AD, ALU, LND, IA, LNT, NSTR, IST.data(), NST.data(), ND, IERR);
    double RATIO = param[19];
    if (ratio_from_strong) {
        std::int64_t H = 0;
        for (int i = 0; i < ND; ++i)
            H += NSTR[i];
        RATIO = ND > 0 ? static_cast<double>(H) * param[19] / ND : 0.0;
    }
    if (IERR < amg_err_fatal)
        prclr(RATIO, ICF, LND, LNT, IA, NSTR, IST.data(), NST.data(), ND, IERR);
    if (IERR < amg_err_fatal)
        trclr(LND, LNT, IA, NSTR, ICF, ND, IERR);
    if (IERR < amg_err_fatal)
        NC = static_cast<int>(std::count_if(ICF, ICF + ND, [](int m) { return m > 0; }));
}

