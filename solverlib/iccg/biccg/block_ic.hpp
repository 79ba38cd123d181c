// Block incomplete Cholesky factor without fill-in, one block of
// consecutive rows s..e per thread (0-based, empty when e < s), every
// coupling between blocks dropped. M = (D + U)^T D^-1 (D + U) per block,
// U the strictly upper factor entries, D = diag(DD); no square roots.
// Each routine works on its own block only and synchronises nothing: the
// caller's barrier follows where another thread reads the block.
//
// Shared arrays (0-based): AD [ND] diagonal; ALU, LNT [NS] the strict upper
// triangle row after row, LNT 1-based columns; ROWPTR [ND+1] 0-based row
// starts. Factor: DD [ND] pivots; UA, UJA [NS] the block's entries placed
// from ROWPTR[s] on (1-based columns); UIA [ND+1] row starts, written for
// s..e only (row e has no entries).
#pragma once

#include <utility>

#include "iccg_value.hpp"

constexpr double iccg_negligible = 1e-38;  // a row below it is skipped
constexpr double iccg_breakdown = 1e-8;    // a pivot below it breaks down
constexpr int iccg_code_breakdown = 1080;

// Extracts block s..e and multiplies its diagonal by gamma. S is the
// matrix's value type, T the factor's: zcgsolv's shift search factorises
// the real parts of its complex matrix.
template <class S, class T>
void mkbu(const S* AD, const S* ALU, const int* LNT, const int* ROWPTR, T* DD, T* UA, int* UIA,
          int* UJA, int s, int e, double gamma)
{
    if (e < s)
        return;
    for (int i = s; i <= e; ++i)
        DD[i] = gamma * iccg_as<T>(AD[i]);
    int pos = ROWPTR[s];
    UIA[s] = pos;
    for (int i = s; i < e; ++i) {
        for (int j = ROWPTR[i]; j < ROWPTR[i + 1]; ++j) {
            if (LNT[j] - 1 <= e) {
                UJA[pos] = LNT[j];
                UA[pos] = iccg_as<T>(ALU[j]);
                ++pos;
            }
        }
        UIA[i + 1] = pos;
    }
}

// Factorises block s..e in place. On a pivot below 1e-8 (of a row whose
// diagonal is not negligible) the row is completed, the later rows stay as
// they are, and status becomes 1080 when it is still 0.
template <class S, class T>
void bic(const S* AD, T* DD, const int* UIA, const int* UJA, T* UA, int s, int e, int& status)
{
    int flag = 0;
    for (int i = s; i < e; ++i) {
        if (iccg_abs(iccg_as<T>(AD[i])) < iccg_negligible || flag != 0)
            continue;
        const int end = UIA[i + 1];
        for (int j = UIA[i]; j < end; ++j) {
            const int k = UJA[j] - 1;
            DD[k] -= iccg_div(iccg_mul(UA[j], UA[j]), DD[i]);
            if (iccg_pivot_below(DD[k], iccg_breakdown) && iccg_abs(iccg_as<T>(AD[k])) >= iccg_negligible)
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
    if (flag != 0 && status == 0)
        status = flag;
}

// Turns block s..e of the factor into the form the solve uses: row i's
// entries divided by its pivot (D^-1 U), DD the reciprocal pivots, UJA
// 0-based; the entry coupling row i to row i + 1, where there is one,
// moved to the front of its row (the solve passes its value in a
// register). A row whose pivot is below 1e-38 passes nothing on and is not
// divided: its entries become 0 and its DD 1.
template <class T>
void bic_solve_form(T* DD, const int* UIA, int* UJA, T* UA, int s, int e)
{
    for (int i = s; i <= e; ++i) {
        const bool skip = iccg_abs(DD[i]) < iccg_negligible;
        if (i < e) {
            for (int j = UIA[i]; j < UIA[i + 1]; ++j) {
                UA[j] = skip ? T{} : iccg_div(UA[j], DD[i]);
                --UJA[j];
                if (UJA[j] == i + 1 && j != UIA[i]) {
                    std::swap(UA[j], UA[UIA[i]]);
                    std::swap(UJA[j], UJA[UIA[i]]);
                }
            }
        }
        DD[i] = skip ? T(1.0) : iccg_div(T(1.0), DD[i]);
    }
}

// z = M^-1 r on block s..e with the factor in solve form; returns the
// block's part of the bilinear (r, z), added as the rows are finished
// (descending). The copy of r into z runs ahead of the forward sweep's
// updates, so z is written once while it is still in cache; the coupling
// to the next row (first in its row) passes in a register both ways, which
// keeps the row-to-row chain off the memory round trip.
template <class T>
T fbsub(const int* UIA, const int* UJA, const T* UA, const T* DI, int s, int e, T* z, const T* r)
{
    if (e < s)
        return T{};
    int ahead = s;  // z[s .. ahead-1] hold r and the updates so far
    T carry{};      // row i-1's update of z[i], the last one it gets
    for (int i = s; i < e; ++i) {
        if (ahead == i) {
            z[i] = r[i];
            ++ahead;
        }
        const T zi = z[i] - carry;
        carry = T{};
        int j = UIA[i];
        const int end = UIA[i + 1];
        if (j < end && UJA[j] == i + 1)
            carry = iccg_mul(UA[j++], zi);
        for (; j < end; ++j) {
            const int k = UJA[j];
            for (; ahead <= k; ++ahead)
                z[ahead] = r[ahead];
            z[k] -= iccg_mul(UA[j], zi);
        }
        z[i] = zi;
    }
    for (; ahead <= e; ++ahead)
        z[ahead] = r[ahead];
    T znext = iccg_mul(z[e] - carry, DI[e]);
    z[e] = znext;
    T rz = iccg_mul(r[e], znext);
    for (int i = e - 1; i >= s; --i) {
        T sum{};
        int j = UIA[i];
        const int end = UIA[i + 1];
        if (j < end && UJA[j] == i + 1)
            sum += iccg_mul(UA[j++], znext);
        for (; j < end; ++j)
            sum += iccg_mul(UA[j], z[UJA[j]]);
        znext = iccg_mul(z[i], DI[i]) - sum;
        z[i] = znext;
        rz += iccg_mul(r[i], znext);
    }
    return rz;
}
