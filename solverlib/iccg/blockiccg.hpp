// Block ICCG driver: start vector, optional symmetric scaling by the
// diagonal, the transposed copy of the couplings between blocks (with the
// input rows it gives the products the whole matrix), the iteration, the
// undoing of the scaling and the time line.
//
// X [ND]          input/output: start vector (Lu0sw 1 zero, 2 B/AD, else as
//                 given), solution
// AD [ND], ALU [NS], B, P [ND]  input; with Lop1 3 scaled in place and
//                 scaled back before the return (B and P may be one array)
// LNT [NS], LND [ND]  the strict upper triangle's 1-based columns and counts
// MSTEP, Ganma    input/output (the iteration may change them)
// status          input 0; output the highest code of the solve
// fault           output: a floating-point fault the iteration met with the
//                 caller's traps armed (the arrays are back unscaled)
#pragma once

#include <cmath>

#include "biccg/biccg.hpp"

constexpr double iccg_scale_guard = 1e-300;
constexpr int iccg_code_large_start = 1090;

// Start vector and, for real systems, the checks 1070 and 1090.
template <class T>
void iccg_init(T* X, const T* AD, const T* B, int Lu0sw, int ND, int& status)
{
    if constexpr (!iccg_is_complex<T>) {
        for (int i = 0; i < ND; ++i) {
            if (AD[i] < 0.0) {
                status = iccg_code_negative_diagonal;
                iccg_log_line(" (iccg_init  ) W01070;");
                break;
            }
        }
    }
    if (Lu0sw == 1) {
        for (int i = 0; i < ND; ++i)
            X[i] = T{};
    } else if (Lu0sw == 2) {
        for (int i = 0; i < ND; ++i) {
            if constexpr (iccg_is_complex<T>)
                X[i] = iccg_div(B[i], AD[i]);
            else
                X[i] = (1.0 / AD[i]) * B[i];
        }
    } else if constexpr (!iccg_is_complex<T>) {
        double largest = 0.0;
        for (int i = 0; i < ND; ++i)
            largest = std::fmax(largest, std::fabs(X[i]));
        if (largest > 1e30) {
            status = iccg_code_large_start;
            iccg_log_line(" (iccg_init  ) W01090;u(i)>1.0d+30");
        }
    }
}

// The factor of row i for the scaled system, from its original diagonal a:
// 1 / sqrt|a| (real) or the principal root of 1 / a (complex); 1 for a
// diagonal below the guard.
inline double iccg_scale_factor(double a)
{
    return std::fabs(a) >= iccg_scale_guard ? std::sqrt(std::fabs(1.0 / a)) : 1.0;
}
inline iccg_cplx iccg_scale_factor(const iccg_cplx& a)
{
    return iccg_abs(a) >= iccg_scale_guard ? std::sqrt(iccg_div(iccg_cplx(1.0), a)) : iccg_cplx(1.0);
}

// Signs of the real scaling: a row with a negative diagonal is negated so
// that every scaled diagonal is +1. Only the upper triangle is stored, so
// that is sound only when all diagonals share one sign; with mixed signs
// the rows keep their sign (a negated row would need its mirrored entry
// negated as well, which the storage cannot hold).
inline bool iccg_mixed_signs(const double* diag, int ND)
{
    bool pos = false, neg = false;
    for (int i = 0; i < ND; ++i) {
        double r = std::fabs(diag[i]) >= iccg_scale_guard ? 1.0 / diag[i] : 1.0;
        (r < 0.0 ? neg : pos) = true;
    }
    return pos && neg;
}

// Applies the row factors f (and signs sg) to the system: AD = sg f f AD,
// X = X / f, B, P (and W) = sg f times, ALU(m) = sg(i) f(i) ALU(m) f(k).
// unscale uses the reciprocal factors. B and P are read before either is
// stored (they may be one array).
template <class T>
void iccg_apply_scaling(T* X, const T* ADSAVE, T* AD, T* ALU, T* B, T* P, T* W, const int* LNT,
                        const int* LND, int ND, bool unscale)
{
    bool signed_rows = false;
    if constexpr (!iccg_is_complex<T>)
        signed_rows = !iccg_mixed_signs(ADSAVE, ND);
    auto factor = [&](int i) {
        T f = iccg_scale_factor(ADSAVE[i]);
        return unscale ? iccg_div(T(1.0), f) : f;
    };
    auto sign = [&](int i) {
        if constexpr (!iccg_is_complex<T>)
            return signed_rows && std::fabs(ADSAVE[i]) >= iccg_scale_guard && ADSAVE[i] < 0.0 ? -1.0
                                                                                               : 1.0;
        else
            return 1.0;
    };
    long long m = 0;
    for (int i = 0; i < ND; ++i) {
        const T f = factor(i);
        const T sf = sign(i) * f;
        AD[i] = iccg_mul(sf, iccg_mul(f, AD[i]));
        X[i] = iccg_div(X[i], f);
        const T b = B[i];
        const T p = P[i];
        B[i] = iccg_mul(sf, b);
        P[i] = iccg_mul(sf, p);
        if (W != nullptr)
            W[i] = iccg_mul(sf, W[i]);
        for (int n = 0; n < LND[i]; ++n, ++m)
            ALU[m] = iccg_mul(iccg_mul(sf, ALU[m]), factor(LNT[m] - 1));
    }
}

// Keeps the caller's diagonal in ADSAVE and, with Lop1 3, scales.
template <class T>
void iccgset_dns22(T* X, T* ADSAVE, T* AD, T* ALU, T* B, T* P, const int* LNT, const int* LND,
                   int ND, int Lop1)
{
    for (int i = 0; i < ND; ++i)
        ADSAVE[i] = AD[i];
    if (Lop1 == 3)
        iccg_apply_scaling(X, ADSAVE, AD, ALU, B, P, static_cast<T*>(nullptr), LNT, LND, ND, false);
}

// Undoes the scaling: AD, ALU, B, P back to the caller's values (up to
// rounding), X the solution of the unscaled system, W scaled alike.
template <class T>
void iccgreset_dns22(T* X, T* ADSAVE, T* AD, T* ALU, T* B, T* P, const int* LNT, const int* LND,
                     int ND, int Lop1, T* W)
{
    for (int i = 0; i < ND; ++i)
        if (iccg_abs(AD[i]) < iccg_scale_guard)
            ADSAVE[i] = T(1.0);
    if (Lop1 == 3)
        iccg_apply_scaling(X, ADSAVE, AD, ALU, B, P, W, LNT, LND, ND, true);
}

// The transposed copy of the entries that couple a row to a row of an
// earlier block (blocks of iccg_block for `blocks` blocks): column k's
// entries (i, k), i before k's block, from TPTR[k] on (0-based), rows
// (1-based) ascending. mktrans_count fills TPTR [ND+1] and returns the
// count; mktrans fills TVAL/TCOL, with TPTR as its cursor (shifted back).
inline int mktrans_count(const int* LNT, const int* ROWPTR, int ND, int blocks, int* TPTR)
{
    for (int k = 0; k <= ND; ++k)
        TPTR[k] = 0;
    for (int i = 0; i < ND; ++i)
        for (int m = ROWPTR[i]; m < ROWPTR[i + 1]; ++m)
            if (i < iccg_block_start(LNT[m] - 1, ND, blocks))
                ++TPTR[LNT[m]];
    for (int k = 0; k < ND; ++k)
        TPTR[k + 1] += TPTR[k];
    return TPTR[ND];
}

template <class T>
void mktrans(const T* ALU, const int* LNT, const int* ROWPTR, int ND, int blocks, T* TVAL,
             int* TCOL, int* TPTR)
{
    for (int i = 0; i < ND; ++i) {
        for (int m = ROWPTR[i]; m < ROWPTR[i + 1]; ++m) {
            if (i >= iccg_block_start(LNT[m] - 1, ND, blocks))
                continue;
            const int q = TPTR[LNT[m] - 1]++;
            TCOL[q] = i + 1;
            TVAL[q] = ALU[m];
        }
    }
    for (int k = ND; k > 0; --k)
        TPTR[k] = TPTR[k - 1];
    TPTR[0] = 0;
}

template <class T>
void blockiccg(T* X, double& Abrs, int& Nstp, T* AD, T* ALU, T* B, T* P, const int* LNT,
               const int* LND, int ND, int NS, int& MSTEP, double EPS, int Lop1, int Lu0sw,
               double& Ganma, int& Colnum, int& status, trap_kind& fault)
{
    fault = trap_kind::none;
    const std::int32_t T0 = iccg_clock();
    Colnum = 0;
    int* ROWPTR = iccg_alloc<int>(static_cast<long long>(ND) + 1);
    T* ADSAVE = iccg_alloc<T>(ND);
    bool scaled = false;
    T* W = nullptr;
    if (ROWPTR == nullptr || ADSAVE == nullptr) {
        status = iccg_code_no_memory;
    } else {
        ROWPTR[0] = 0;
        for (int i = 0; i < ND; ++i)
            ROWPTR[i + 1] = ROWPTR[i] + LND[i];
        iccg_init(X, AD, B, Lu0sw, ND, status);
        iccgset_dns22(X, ADSAVE, AD, ALU, B, P, LNT, LND, ND, Lop1);
        scaled = true;
        // One block per thread; with one block every product entry is
        // inside it and no transposed copy is needed.
        const int blocks = iccg_thread_count();
        int* TPTR = nullptr;
        int* TCOL = nullptr;
        T* TVAL = nullptr;
        bool lower_ok = true;
        if (blocks > 1) {
            TPTR = iccg_alloc<int>(static_cast<long long>(ND) + 1);
            const int count = TPTR ? mktrans_count(LNT, ROWPTR, ND, blocks, TPTR) : 0;
            TCOL = iccg_alloc<int>(count);
            TVAL = iccg_alloc<T>(count);
            lower_ok = TPTR && TCOL && TVAL;
            if (lower_ok)
                mktrans(ALU, LNT, ROWPTR, ND, blocks, TVAL, TCOL, TPTR);
        }
        W = iccg_alloc<T>(ND);
        if (!lower_ok || !W) {
            status = iccg_code_no_memory;
        } else {
            biccg(AD, iccg_rows<T>{TVAL, TCOL, TPTR}, ALU, LNT, ROWPTR, ND, NS, blocks, X, B, W, P,
                  MSTEP, Nstp, Ganma, EPS, status, T0, Abrs, fault);
        }
    }
    // The caller's arrays come back unscaled on every path past the set-up.
    if (scaled)
        iccgreset_dns22(X, ADSAVE, AD, ALU, B, P, LNT, LND, ND, Lop1, W);
    iccg_log_free(": time=", iccg_elapsed(T0));
}
