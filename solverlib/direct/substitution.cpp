// The unknowns the factorisation did not compute, from the caller's matrix
// with the current values of X: deferred core unknowns by a least-squares
// fit to their chosen equations, extracted unknowns each from its own.
#include <cstdio>

#include "factor_routines.hpp"
#include "orx_log.hpp"

namespace {

// Residual of equation r without unknown u, and the coefficient of u in it.
struct equation_part {
    double res = 0.0;
    double coef = 0.0;
};

equation_part without(const double* AD, const double* ALU, const double* X, const double* B,
                      const int* iptr, const int* LNT, int r, int u)
{
    equation_part q;
    q.res = B[r - 1];
    if (r == u)
        q.coef = AD[r - 1];
    else
        q.res -= AD[r - 1] * X[r - 1];
    bool found = r == u;
    for (int k = iptr[r - 1]; k < iptr[r]; ++k) {
        const int j = LNT[k - 1];
        if (j == u && !found) {
            q.coef = ALU[k - 1];
            found = true;
        } else {
            q.res -= ALU[k - 1] * X[j - 1];
        }
    }
    return q;
}

}  // namespace

void gaussleast(const double* AD, const double* ALU, double* X, const double* B,
                const int* pcol, const int* iptr, const int* LNT, const int* defptr,
                const int* deflist, int kfirst, int klast)
{
    for (int q = kfirst; q <= klast; ++q) {
        const int k = q - kfirst + 1;
        const int u = pcol[q - 1];
        double num = 0.0, den = 0.0;
        const int first = defptr[k - 1], count = defptr[k] - first;
        if (count == 1) {
            const equation_part e = without(AD, ALU, X, B, iptr, LNT, deflist[first - 1], u);
            num = e.res;
            den = e.coef;
        } else {
            for (int t = first; t < defptr[k]; ++t) {
                const equation_part e = without(AD, ALU, X, B, iptr, LNT, deflist[t - 1], u);
                num += e.coef * e.res;
                den += e.coef * e.coef;
            }
        }
        if (den != 0.0) {
            X[u - 1] = num / den;
        } else {
            // No equation holds the unknown: 0 rather than 0/0.
            X[u - 1] = 0.0;
            char line[111];
            std::snprintf(line, sizeof line, " deferred unknown %d without equation, set to 0", u);
            orx_dbg(line, 110);
        }
    }
}

void gauss_list21(const double* AD, const double* ALU, double* X, const double* B,
                  const int* prow, const int* pcol, const int* iptr, const int* LNT, int ntot,
                  int ND)
{
    for (int q = ntot + 1; q <= ND; ++q) {
        const int u = pcol[q - 1];
        const equation_part e = without(AD, ALU, X, B, iptr, LNT, prow[q - 1], u);
        X[u - 1] = e.res / e.coef;
    }
}
