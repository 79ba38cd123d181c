// Relaxation sweeps of one level: X(i) += (DINV(i) r) OMG with the row
// residual r of the current X, accumulated in double precision and stored
// once in the precision of X. A row with DINV(i) = 0 stays as it is.
#include "amg_cycle.hpp"

namespace {

// Relaxes the rows in place, each one using the values already updated before it, so the row order
// affects the result. relax walks the rows, row_residual evaluates one of them, and the four entry
// points choose only the precision and whether a backward pass follows each forward one. Rows have
// no start array: a running position locates them, and the backward pass needs the end position
// that the forward pass leaves.
template <class V>
double row_residual(const V* AD, const V* ALU, const V* X, const V* B, const int* LNT, int i,
                    int first, int count, int dir)
{
    double r = static_cast<double>(B[i]) - static_cast<double>(AD[i]) * static_cast<double>(X[i]);
    for (int m = 0, e = first; m < count; ++m, e += dir)
        r -= static_cast<double>(ALU[e]) * static_cast<double>(X[LNT[e] - 1]);
    return r;
}

template <class V>
void relax(const V* AD, const V* ALU, V* X, const V* B, const float* DINV, const int* LNT,
           const int* LND, int N, int MSW, double OMG, bool symmetric)
{
    if (MSW < 1)
        return;
    for (int rep = 0; rep < MSW; ++rep) {
        int pos = 0;
        for (int i = 0; i < N; ++i) {
            // A negative count is taken as 0; both passes must clamp alike for the position to
            // match.
            const int n = LND[i] > 0 ? LND[i] : 0;
            const double r = row_residual(AD, ALU, X, B, LNT, i, pos, n, 1);
            X[i] = static_cast<V>(X[i] + (DINV[i] * r) * OMG);
            pos += n;
        }
        if (!symmetric)
            continue;
        // With rows of 2 and 3 entries pos starts at 5: the last row reads entries 4, 3, 2, then
        // pos is 2 and the first row reads 1, 0.
        for (int i = N - 1; i >= 0; --i) {
            const int n = LND[i] > 0 ? LND[i] : 0;
            const double r = row_residual(AD, ALU, X, B, LNT, i, pos - 1, n, -1);
            X[i] = static_cast<V>(X[i] + (DINV[i] * r) * OMG);
            pos -= n;
        }
    }
}

} // namespace

void sweep(const double* AD, const double* ALU, double* X, const double* B, const float* DINV,
           const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    relax(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG, false);
}

void sweeps(const double* AD, const double* ALU, double* X, const double* B, const float* DINV,
            const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    relax(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG, true);
}

void sweep4(const float* AD, const float* ALU, float* X, const float* B, const float* DINV,
            const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    relax(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG, false);
}

void sweep4s(const float* AD, const float* ALU, float* X, const float* B, const float* DINV,
             const int* LNT, const int* LND, int N, int MSW, double OMG)
{
    relax(AD, ALU, X, B, DINV, LNT, LND, N, MSW, OMG, true);
}
