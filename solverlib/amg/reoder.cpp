// Small routines for systems grouped by variables: regrouping by variable
// number, running numbers between negative entries, exchange of two values.
#include <cmath>
#include <cstdint>

#include "amg.hpp"

// Regroups a sparse system in place by variable number; two independent helpers work on integer
// index arrays. reoder derives the new order from LPV, then moves the vectors, the matrix rows and
// finally the row counts. The rows must move before LND is permuted, because their old starts are
// summed from the old counts. Both error returns come before any array of the caller is written.
void reoder(double* AD, double* ALU, double* B, double* X, int* LNT, int* LND, int* LNEW,
            int* NDV, int* NDVP, int* NSV, int* NSVP, const int* LPV, int N, int NNZ, int NV,
            int& IERR)
{
    for (int i = 0; i < N; ++i)
        if (LPV[i] < 1 || LPV[i] > NV) {
            IERR = amg_err_graph;
            amg_code_line("reoder", IERR, "variable number out of range");
            return;
        }
    std::vector<double> dbuf, vbuf;
    std::vector<int> start, cbuf, inverse;
    if (!amg_take(dbuf, N) || !amg_take(vbuf, NNZ) || !amg_take(start, N + 1LL) ||
        !amg_take(cbuf, NNZ) || !amg_take(inverse, N)) {
        IERR = amg_err_alloc;
        amg_code_line("reoder", IERR);
        return;
    }
    NDVP[NV] = N + 1;
    int m = 0;
    for (int v = 1; v <= NV; ++v) {
        NDVP[v - 1] = m + 1;
        // Ascending i keeps the old order within a variable: LPV = 2, 1, 2, 1 gives LNEW = 3, 1,
        // 4, 2 and NDVP = 1, 3, 5.
        for (int i = 1; i <= N; ++i)
            if (LPV[i - 1] == v) {
                LNEW[i - 1] = ++m;
                inverse[m - 1] = i;
            }
    }
    for (int v = 0; v < NV; ++v)
        NDV[v] = NDVP[v + 1] - NDVP[v];
    for (double* a : {AD, B, X}) {
        for (int k = 0; k < N; ++k)
            dbuf[k] = a[inverse[k] - 1];
        for (int k = 0; k < N; ++k)
            a[k] = dbuf[k];
    }
    start[0] = 1;
    for (int i = 0; i < N; ++i)
        start[i + 1] = start[i] + LND[i];
    int t = 0;
    for (int k = 0; k < N; ++k) {
        int r = inverse[k];
        for (int p = start[r - 1]; p < start[r]; ++p) {
            vbuf[t] = ALU[p - 1];
            // Columns are renumbered but not sorted; entries keep their order within the row.
            cbuf[t++] = LNEW[LNT[p - 1] - 1];
        }
    }
    for (int p = 0; p < t; ++p) {
        ALU[p] = vbuf[p];
        LNT[p] = cbuf[p];
    }
    // The old row starts are spent: they take the new row counts.
    for (int k = 0; k < N; ++k)
        start[k] = LND[inverse[k] - 1];
    for (int k = 0; k < N; ++k)
        LND[k] = start[k];
    NSVP[0] = 1;
    for (int v = 1; v <= NV; ++v) {
        int s = 0;
        for (int k = NDVP[v - 1]; k < NDVP[v]; ++k)
            s += LND[k - 1];
        NSV[v - 1] = s;
        NSVP[v] = NSVP[v - 1] + s;
    }
}

// Zero and NaN count as not negative. V = 5, 0, -1, 3 with IVAL = 9 gives 1, 2, 9, 1.
void sarchtanif(const double* V, int* IDX, int N, int IVAL)
{
    int counter = 1;
    for (int i = 0; i < N; ++i) {
        if (!(V[i] < 0)) {
            IDX[i] = counter++;
        } else {
            IDX[i] = IVAL;
            counter = 1;
        }
    }
}

// IMAX + 1 marks the old IV1 entries until the second pass, so that value must not occur in IARR
// beforehand. Swapping 1 and 2 with IMAX = 3 takes 1, 2, 3 through 4, 1, 3 to 2, 1, 3.
void chngvl(int* IARR, int IV1, int IV2, int IMAX, int N)
{
    for (int i = 0; i < N; ++i) {
        if (IARR[i] == IV1)
            IARR[i] = IMAX + 1;
        if (IARR[i] == IV2)
            IARR[i] = IV1;
    }
    for (int i = 0; i < N; ++i)
        if (IARR[i] == IMAX + 1)
            IARR[i] = IV2;
}
