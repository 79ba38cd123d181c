// Column-weighted Gauss-Seidel and symmetric SOR sweeps.
#include <vector>

#include "amg_tgs.hpp"
#include "amg_work.hpp"

void tgs_setup_dns22(const double* AD, const double* ALU, double* COLW, const int* LNT,
                     const int* LND, int N, int, int)
{
    // Scattering the squares row by row adds each column's values in the
    // order of their rows, as a transposed copy would, without the copy.
    for (int i = 0; i < N; ++i)
        COLW[i] = AD[i] * AD[i];
    int pos = 0;
    for (int i = 0; i < N; ++i)
        for (int m = 0; m < LND[i]; ++m, ++pos)
            COLW[LNT[pos] - 1] += ALU[pos] * ALU[pos];
    for (int i = 0; i < N; ++i)
        COLW[i] = 1.0 / COLW[i];
}

void tigscorin_dns22(double* X, const double* AD, const double* ALU, const double* B,
                     const double* COLW, int N, int, const int* LND, const int* LNT, int NSWEEP)
{
    for (int s = 0; s < NSWEEP; ++s) {
        int pos = 0;
        for (int i = 0; i < N; ++i) {
            double r = B[i] - AD[i] * X[i];
            for (int m = 0; m < LND[i]; ++m, ++pos)
                r -= ALU[pos] * X[LNT[pos] - 1];
            X[i] += r * AD[i] * COLW[i];
        }
    }
}

namespace {

// One pass of ssorin_dns222: the rows in `order`, each with the entries on
// its side of the diagonal (upper: column >= i, else column <= i).
void ssor_pass(double* X, const double* AD, const double* ALU, const double* RDIAG,
               const double* B, double OMG, int N, const int* IA, const int* LNT,
               std::vector<double>& t, bool forward)
{
    t.assign(B, B + N);
    for (int step = 0; step < N; ++step) {
        const int i = forward ? step : N - 1 - step;
        const int row = i + 1;
        double v = t[i] - AD[i] * X[i];
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k)
            if (forward ? LNT[k] >= row : LNT[k] <= row)
                v -= ALU[k] * X[LNT[k] - 1];
        X[i] += v * OMG * RDIAG[i];
        for (int k = IA[i] - 1; k < IA[i + 1] - 1; ++k)
            if (forward ? LNT[k] >= row : LNT[k] <= row)
                t[LNT[k] - 1] -= ALU[k] * X[i];
    }
}

} // namespace

void ssorin_dns222(double* X, const double* AD, const double* ALU, const double* RDIAG,
                   const double* B, double OMG, int, int N, int, int, const int* IA,
                   const int* LNT, int NSWEEP)
{
    for (int i = 0; i < N; ++i)
        X[i] = 0.0;
    std::vector<double> t;
    if (!amg_take(t, N)) {
        amg_code_line("ssorin_dns222", amg_err_alloc);
        return;
    }
    for (int s = 0; s < NSWEEP; ++s) {
        ssor_pass(X, AD, ALU, RDIAG, B, OMG, N, IA, LNT, t, true);
        ssor_pass(X, AD, ALU, RDIAG, B, OMG, N, IA, LNT, t, false);
    }
}
