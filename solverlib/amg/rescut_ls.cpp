// The least-squares residual-cutting step: one bordered normal system of
// the stored products (sampled at the rows LSEL) fixes every combination
// coefficient, the new correction's included, so no step length follows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "amg_rescut.hpp"
#include "amg_ring.hpp"
#include "amg_work.hpp"
#include "kit_arrow.hpp"
#include "ns22_kernels.hpp"

// Combines a new correction with up to NRC - 1 earlier directions so that the residual shrinks in
// the least-squares sense over the sampled rows. rccoef_dns223 updates the products in DNRM,
// solves a scaled copy through slvflch_d and leaves the weights in COEF; nxtval_dns223 then
// applies them to DIR, X, ADIR and RSD. Both address the history through the ring slot JSLOT, and
// the second overwrites that slot with the combined direction.
void slvflch_d(double* A, int LDA, int N, int K)
{
    selka::kit::arrow_solve(A, static_cast<std::size_t>(LDA), N, K);
}

void rccoef_dns223(double* COEF, double* DNRM, const double* RSD, const double* ADIR, int NSEL,
                   int, int, int NRC, int NUSE, int JSLOT, const int* LSEL, int& IERR)
{
    std::vector<double> w;
    if (!amg_take(w, static_cast<std::int64_t>(NRC) * (static_cast<std::int64_t>(NRC) + 1))) {
        IERR = amg_err_alloc;
        amg_code_line("rccoef_dns223", IERR);
        return;
    }
    auto dn = [&](int i, int j) -> double& { return DNRM[at2(i, j, NRC)]; };
    auto adir = [&](int i, int s) { return ADIR[at2(i, s, NSEL)]; };
    auto dot = [&](int s, int u) {
        double d = 0.0;
        for (int i = 1; i <= NSEL; ++i)
            d += adir(i, s) * adir(i, u);
        return d;
    };
    for (int t = 1; t <= NUSE - 1; ++t)
        dn(t + 1, 1) = dn(1, t + 1) = 0.0;
    // nxtval_dns223 replaces a slot's product after its coefficients are solved, so the diagonal
    // left by the previous call no longer fits and is computed again from ADIR.
    const int s1 = ring_slot(JSLOT, 1, NRC);
    dn(1, 1) = dot(s1, s1);
    // Runs downwards so that each value moves one place only; upwards, dn(1, 1) would be copied
    // into every later diagonal entry.
    for (int t = NUSE - 1; t >= 1; --t)
        dn(t + 1, t + 1) = dn(t, t);
    for (int t = 0; t <= NUSE - 1; ++t)
        dn(1, t + 1) = dn(t + 1, 1) = dot(JSLOT, ring_slot(JSLOT, t, NRC));
    double rhs = 0.0;
    for (int i = 1; i <= NSEL; ++i)
        rhs += RSD[LSEL[i - 1] - 1] * adir(i, JSLOT);
    // The right-hand side sits in the column after the NUSE unknowns, column 4 for NUSE = 3. Only
    // its first row is set; the older rows keep what DNRM holds.
    dn(1, NUSE + 1) = rhs;

    std::copy(DNRM, DNRM + w.size(), w.begin());
    double wmax = 0.0;
    bool zero_pivot = false;
    for (int t = 1; t <= NUSE; ++t) {
        const double d = std::fabs(w[at2(t, t, NRC)]);
        if (std::isgreater(d, wmax))
            wmax = d;
        zero_pivot = zero_pivot || d == 0.0;
    }
    // Vanished products leave the system singular: the NaN coefficients
    // make the update report the step as failed (10100).
    if (zero_pivot || wmax == 0.0) {
        std::fill(COEF, COEF + NRC, std::numeric_limits<double>::quiet_NaN());
        return;
    }
    // A common factor leaves the solution unchanged: diagonals 4 and 2 become 1 and 0.5.
    const double scale = 1.0 / wmax;
    for (double& v : w)
        v *= scale;
    slvflch_d(w.data(), NRC, NUSE, NUSE + 1);
    for (int t = 1; t <= NRC; ++t)
        COEF[t - 1] = w[at2(t, NUSE + 1, NRC)];
}

void nxtval_dns223(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                   const double* COEF, double* RSD, double stot, double& Abrs, int NSEL,
                   int NDW, int ND, int, int, int NRC, int NUSE, int JSLOT, const int* LSEL,
                   const int* LNT, const int* LND, int& IERR)
{
    // A p is written whole before it is read.
    amg_raw<double> w;
    if (!amg_take_raw(w, std::max(NDW, ND))) {
        IERR = amg_err_alloc;
        amg_code_line("rcsor_dns22", IERR);
        return;
    }
    // Combined in place, so the slot holds the full step for later calls; COEF[0] must scale it
    // before the older terms are added.
    double* p = DIR + at2(1, JSLOT, NDW);
    // Each row takes the terms in the order t = 1, 2, ...
    for (int i = 0; i < ND; ++i)
        p[i] *= COEF[0];
    for (int t = 1; t <= NUSE - 1; ++t) {
        const double* older = ring_column(DIR, JSLOT, t, NRC, NDW);
        for (int i = 0; i < ND; ++i)
            p[i] += COEF[t] * older[i];
    }
    for (int i = 0; i < ND; ++i)
        X[i] += p[i];
    int md = ND, ms = 0;
    adot4_dns22(w.data(), p, AD, ALU, &md, &ND, &ms, &ms, LND, LNT);
    for (int i = 1; i <= NSEL; ++i)
        ADIR[at2(i, JSLOT, NSEL)] = w[LSEL[i - 1] - 1];
    double q = 0.0;
    for (int i = 0; i < ND; ++i) {
        RSD[i] -= w[i];
        q += RSD[i] * RSD[i];
    }
    // NaN coefficients arrive here through p and RSD; X is cleared and Abrs keeps its former
    // value.
    if (std::isnan(q)) {
        IERR = rescut_err_nan;
        amg_code_line("rcsor_dns22", IERR);
        std::fill(X, X + ND, 0.0);
        return;
    }
    Abrs = std::sqrt(std::fabs(q)) / stot;
}
