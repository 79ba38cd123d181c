// One residual-cutting step: the correction in slot JSLOT is made
// A-orthogonal to the NUSE - 1 stored directions (coefficients from the
// stored products and their squared norms on DNRM's diagonal), then the
// solution moves along it by the step that minimises the residual norm.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "amg_rescut.hpp"
#include "amg_ring.hpp"
#include "amg_work.hpp"
#include "ns22_kernels.hpp"

namespace {

constexpr double quiet_nan = std::numeric_limits<double>::quiet_NaN();

// a / b, a NaN for b = 0 without raising the division trap.
inline double ratio(double a, double b)
{
    return b == 0.0 ? quiet_nan : a / b;
}

void coefficients(double* COEF, double* DNRM, const double* ADIR, int LDAP, int NRC, int NUSE,
                  int JSLOT)
{
    auto adir = [&](int i, int s) { return ADIR[at2(i, s, LDAP)]; };
    auto dn = [&](int i) -> double& { return DNRM[at2(i, i, NRC)]; };
    const int s1 = ring_slot(JSLOT, 1, NRC);
    double d = 0.0;
    for (int i = 1; i <= LDAP; ++i)
        d += adir(i, s1) * adir(i, s1);
    dn(1) = d;
    if (NUSE <= 1)
        return;
    for (int i = NUSE; i >= 2; --i)
        dn(i) = dn(i - 1);
    for (int t = 1; t <= NUSE - 1; ++t) {
        const int st = ring_slot(JSLOT, t, NRC);
        double c = 0.0;
        for (int i = 1; i <= LDAP; ++i)
            c += adir(i, JSLOT) * adir(i, st);
        COEF[t] = -ratio(c, dn(t + 1));
    }
}

// The update with the work vector W (at least ND long); DIR has LDP rows.
void update(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
            const double* COEF, double* RSD, double stot, double& Abrs, int LDAP, int LDP,
            int ND, int NRC, int NUSE, int JSLOT, int INTV, const int* LNT, const int* LND,
            double* W, const char* tag, int& IERR)
{
    double* p = DIR + at2(1, JSLOT, LDP);
    // Each row takes the terms in the order t = 1, 2, ...
    for (int t = 1; t <= NUSE - 1; ++t) {
        const double* older = ring_column(DIR, JSLOT, t, NRC, LDP);
        for (int i = 0; i < ND; ++i)
            p[i] += COEF[t] * older[i];
    }
    int md = ND, ms = 0;
    adot4_dns22(W, p, AD, ALU, &md, &ND, &ms, &ms, LND, LNT);
    for (int i = 1; i <= LDAP; ++i)
        ADIR[at2(i, JSLOT, LDAP)] = W[static_cast<std::size_t>(i - 1) * INTV];
    double rw = 0.0, ww = 0.0;
    for (int i = 0; i < ND; ++i) {
        rw += RSD[i] * W[i];
        ww += W[i] * W[i];
    }
    const double alpha = ratio(rw, ww);
    double q = 0.0;
    for (int i = 0; i < ND; ++i) {
        RSD[i] -= alpha * W[i];
        q += RSD[i] * RSD[i];
    }
    for (int i = 0; i < ND; ++i)
        X[i] += alpha * p[i];
    Abrs = q;
    if (std::isnan(q)) {
        IERR = rescut_err_nan;
        amg_code_line(tag, IERR);
        for (int i = 0; i < ND; ++i)
            X[i] = 0.0;
        return;
    }
    Abrs = std::sqrt(std::fabs(q)) / stot;
}

// The work vector: length n, and at least the ND rows of the product and
// the rows the copy into ADIR reads; 20200 with the tag's line.
bool take_w(std::vector<double>& w, int n, int ND, int LDAP, int INTV, const char* tag,
            int& IERR)
{
    const std::int64_t copied = (static_cast<std::int64_t>(LDAP) - 1) * INTV + 1;
    if (amg_take(w, std::max<std::int64_t>({n, ND, copied})))
        return true;
    IERR = amg_err_alloc;
    amg_code_line(tag, IERR);
    return false;
}

} // namespace

void rccoef_dns(double* COEF, double* DNRM, const double*, const double* ADIR, int LDAP, int,
                int, int NRC, int NUSE, int JSLOT, int, int&)
{
    coefficients(COEF, DNRM, ADIR, LDAP, NRC, NUSE, JSLOT);
}

void nxtval_dns22(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                  const double* COEF, double* RSD, double stot, double& Abrs, int LDAP, int LDP,
                  int ND, int, int, int NRC, int NUSE, int JSLOT, int INTV, const int* LNT,
                  const int* LND, int& IERR)
{
    std::vector<double> w;
    if (!take_w(w, LDP, ND, LDAP, INTV, "nxtval_dns22", IERR))
        return;
    update(X, DIR, ADIR, AD, ALU, COEF, RSD, stot, Abrs, LDAP, LDP, ND, NRC, NUSE, JSLOT, INTV,
           LNT, LND, w.data(), "nxtval_dns22", IERR);
}

void rescut_dns22(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                  double* COEF, double* DNRM, double* RSD, double stot, double& Abrs, int LDAP,
                  int ND, int, int NRC, int NUSE, int JSLOT, int INTV, const int* LNT,
                  const int* LND, int& IERR)
{
    std::vector<double> w;
    if (!take_w(w, ND, ND, LDAP, INTV, "rcsor_sns22", IERR))
        return;
    coefficients(COEF, DNRM, ADIR, LDAP, NRC, NUSE, JSLOT);
    update(X, DIR, ADIR, AD, ALU, COEF, RSD, stot, Abrs, LDAP, ND, ND, NRC, NUSE, JSLOT, INTV,
           LNT, LND, w.data(), "rcsor_sns22", IERR);
}

void nxtval2_dns22(double* X, double* DIR, double* ADIR, const double* AD, const double* ALU,
                   double* COEF, double* DNRM, double* RSD, double stot, double& Abrs, int LDAP,
                   int LDP, int ND, int, int, int NRC, int NUSE, int JSLOT, int INTV,
                   const int* LNT, const int* LND, int& IERR)
{
    coefficients(COEF, DNRM, ADIR, LDAP, NRC, NUSE, JSLOT);
    std::vector<double> w;
    if (!take_w(w, LDP, ND, LDAP, INTV, "rcsor_sns22", IERR))
        return;
    update(X, DIR, ADIR, AD, ALU, COEF, RSD, stot, Abrs, LDAP, LDP, ND, NRC, NUSE, JSLOT, INTV,
           LNT, LND, w.data(), "rcsor_sns22", IERR);
}
