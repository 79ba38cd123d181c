// Block incomplete Cholesky factor without fill-in, one block of
// consecutive rows s..e per thread (0-based, empty when e < s), every
// coupling between blocks dropped. M = (D + U)^T D^-1 (D + U) per block,
// U the strictly upper factor entries, D = diag(DD); no square roots.
// Each routine is entered by every thread of the region with its own block
// and ends with a barrier.
//
// Shared arrays (0-based): AD [ND] diagonal; ALU, LNT [NS] the strict upper
// triangle row after row, LNT 1-based columns; ROWPTR [ND+1] 0-based row
// starts. Factor: DD [ND] pivots; UA, UJA [NS] the block's entries placed
// from ROWPTR[s] on (1-based columns); UIA [ND+1] row starts, written for
// s..e only (row e has no entries).
#pragma once

#include "iccg_value.hpp"

constexpr double iccg_negligible = 1e-38;  // a row below it is skipped
constexpr double iccg_breakdown = 1e-8;    // a pivot below it breaks down
constexpr int iccg_code_breakdown = 1080;

// Extracts block s..e and multiplies its diagonal by gamma.
template <class T>
void mkbu(const T* AD, const T* ALU, const int* LNT, const int* ROWPTR, T* DD, T* UA, int* UIA,
          int* UJA, int s, int e, double gamma)
{
    if (e >= s) {
        for (int i = s; i <= e; ++i)
            DD[i] = gamma * AD[i];
        int pos = ROWPTR[s];
        UIA[s] = pos;
        for (int i = s; i < e; ++i) {
            for (int j = ROWPTR[i]; j < ROWPTR[i + 1]; ++j) {
                if (LNT[j] - 1 <= e) {
                    UJA[pos] = LNT[j];
                    UA[pos] = ALU[j];
                    ++pos;
                }
            }
            UIA[i + 1] = pos;
        }
    }
#pragma omp barrier
}

// Factorises block s..e in place. On a pivot below 1e-8 (of a row whose
// diagonal is not negligible) the row is completed, the later rows stay as
// they are, and status becomes 1080 when it is still 0.
template <class T>
void bic(const T* AD, T* DD, const int* UIA, const int* UJA, T* UA, int s, int e, int& status)
{
    int flag = 0;
    for (int i = s; i < e; ++i) {
        if (iccg_abs(AD[i]) < iccg_negligible || flag != 0)
            continue;
        const int end = UIA[i + 1];
        for (int j = UIA[i]; j < end; ++j) {
            const int k = UJA[j] - 1;
            DD[k] -= iccg_div(iccg_mul(UA[j], UA[j]), DD[i]);
            if (iccg_pivot_below(DD[k], iccg_breakdown) && iccg_abs(AD[k]) >= iccg_negligible)
                flag = iccg_code_breakdown;
            for (int m = UIA[i]; m < end; ++m) {
                const int c = UJA[m];
                if (c - 1 <= k)
                    continue;
                for (int l = UIA[k]; l < UIA[k + 1]; ++l) {
                    if (UJA[l] == c) {
                        UA[l] -= iccg_div(iccg_mul(UA[j], UA[m]), DD[i]);
                        break;
                    }
                }
            }
        }
    }
#pragma omp barrier
    if (flag != 0 && status == 0)
        status = flag;
}

// z = M^-1 r: every thread copies its share of r, then solves its block.
// A row whose pivot is below 1e-38 passes nothing on and is not divided.
template <class T>
void fbsub(const int* UIA, const int* UJA, const T* UA, int ND, const T* DD, int s, int e, T* z,
           const T* r)
{
#pragma omp for schedule(static)
    for (int i = 0; i < ND; ++i)
        z[i] = r[i];
    if (e >= s) {
        for (int i = s; i < e; ++i) {
            if (iccg_abs(DD[i]) < iccg_negligible)
                continue;
            for (int j = UIA[i]; j < UIA[i + 1]; ++j)
                z[UJA[j] - 1] -= iccg_div(iccg_mul(UA[j], z[i]), DD[i]);
        }
        if (iccg_abs(DD[e]) >= iccg_negligible)
            z[e] = iccg_div(z[e], DD[e]);
        for (int i = e - 1; i >= s; --i) {
            if (iccg_abs(DD[i]) < iccg_negligible)
                continue;
            T sum{};
            for (int j = UIA[i]; j < UIA[i + 1]; ++j)
                sum += iccg_mul(UA[j], z[UJA[j] - 1]);
            z[i] = iccg_div(z[i] - sum, DD[i]);
        }
    }
#pragma omp barrier
}
