// Block ICCG iteration: preconditioned conjugate gradients (conjugate
// orthogonal for complex symmetric systems: bilinear products in the
// recurrence, Hermitian norms in the stop test) with the block incomplete
// factor of block_ic.hpp, its diagonal multiplied by gamma = 1 + shift, the
// shift fixed by Ganma > 0 or searched (Ganma 0 automatic, < 0 that step).
// One parallel region covers the factorisation and every step.
//
// AD [ND], MVAL/MCOL/MPTR   input: the whole matrix for the products
// ALU/LNT/ROWPTR            input: its strict upper triangle (the blocks)
// X [ND]                    input/output: start vector, solution
// B, P [ND]                 input: right-hand side, reference of the stop test
// W [ND]                    output: the recurrence's residual
// MSTEP                     input/output: step limit (0 with 10200)
// Nstp, Abrs                output: steps done, last relative residual
// Ganma                     input/output: shift selector, the shift used
// status                    input/output: code pending from the set-up,
//                           result: 0, 1000, 1070, 1080, 1090, 10200, 20200
// T0                        clock count taken when the driver started
// fault                     output: a floating-point fault that a thread
//                           met while the caller's traps were armed
//                           (trap_kind::none otherwise)
//
// The caller's floating-point traps are armed on every thread of the
// region; the trap records the first fault there and lets its thread go on
// with a non-finite value (no jump leaves the region). Such a fault ends the
// steps once it reaches the residual and is handed back in `fault` for the
// trap's path after the region; any other fault in the region aborts.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <omp.h>

#include "biccg/block_ic.hpp"
#include "common/p-inner-product.hpp"
#include "common/p-matrix-vec-product.full.hpp"
#include "fp_env.hpp"
#include "iccg_log.hpp"
#include "orx_arena.hpp"
#include "trap.hpp"

constexpr int iccg_code_unconverged = 1000;
constexpr int iccg_code_negative_diagonal = 1070;
constexpr int iccg_code_small_reference = 10200;
constexpr int iccg_code_no_memory = 20200;
constexpr int iccg_max_shift_raises = 100;

template <class T>
T* iccg_alloc(long long n)
{
    return static_cast<T*>(orx_arena_alloc(static_cast<std::size_t>(n < 1 ? 1 : n), sizeof(T)));
}

// Combines the threads' factorisation codes: 1070 from any thread wins,
// else 1080 from any. Entered by every thread.
inline void iccg_combine_codes(int& mine, int& n1080, int& n1070)
{
#pragma omp barrier
#pragma omp single
    {
        n1080 = 0;
        n1070 = 0;
    }
#pragma omp critical(iccg_codes)
    {
        if (mine == iccg_code_breakdown)
            ++n1080;
        if (mine == iccg_code_negative_diagonal)
            ++n1070;
    }
#pragma omp barrier
    if (n1070 != 0)
        mine = iccg_code_negative_diagonal;
    else if (n1080 != 0)
        mine = iccg_code_breakdown;
}

// s = sum |v(i)|^2, entered by every thread: real systems share the sum;
// in complex ones every thread forms it whole in a value of its own and one
// thread stores it.
template <class T>
void iccg_norm2(const T* v, int n, double& s)
{
    if constexpr (iccg_is_complex<T>) {
        const iccg_cplx local = pip_rc(v, v, n);
#pragma omp single
        s = local.real();
    } else {
#pragma omp single
        s = 0.0;
        pip(v, v, n, s);
    }
}

template <class T>
void biccg(const T* AD, const T* MVAL, const int* MCOL, const int* MPTR, const T* ALU,
           const int* LNT, const int* ROWPTR, int ND, int NS, T* X, const T* B, T* W, const T* P,
           int& MSTEP, int& Nstp, double& Ganma, double EPS, int& status, int T0, double& Abrs,
           trap_kind& fault)
{
    constexpr bool cplx = iccg_is_complex<T>;
    fault = trap_kind::none;
    T* p = iccg_alloc<T>(ND);
    T* q = iccg_alloc<T>(ND);
    T* DD = iccg_alloc<T>(ND);
    T* UA = iccg_alloc<T>(NS);
    T* z = iccg_alloc<T>(ND);
    int* UJA = iccg_alloc<int>(NS);
    int* UIA = iccg_alloc<int>(static_cast<long long>(ND) + 1);
    if (!p || !q || !DD || !UA || !z || !UJA || !UIA) {
        status = iccg_code_no_memory;
        return;
    }
    // The shift search of the complex iteration factorises the real parts.
    double* RAD = nullptr;
    double* RALU = nullptr;
    double* RDD = nullptr;
    double* RUA = nullptr;
    if constexpr (cplx) {
        RAD = iccg_alloc<double>(ND);
        RALU = iccg_alloc<double>(NS);
        RDD = iccg_alloc<double>(ND);
        RUA = iccg_alloc<double>(NS);
        if (!RAD || !RALU || !RDD || !RUA) {
            status = iccg_code_no_memory;
            return;
        }
        for (int i = 0; i < ND; ++i)
            RAD[i] = AD[i].real();
        for (int j = 0; j < NS; ++j)
            RALU[j] = ALU[j].real();
    }
    double best = 10000.0;
    bool improved = false;
    T* XBEST = iccg_alloc<T>(ND);
    if (!XBEST) {
        status = iccg_code_no_memory;
        return;
    }

    const double G = Ganma;
    double gamma = 1.0;
    double step = 0.0;
    if (G > 0.0) {
        gamma = 1.0 + G;
    } else if (G == 0.0) {
        step = 0.01;
        iccg_log_free(": automatic ganma select");
    } else {
        step = -G;
        iccg_log_free(": ganma select");
    }

    const int incoming = status;
    // The caller's traps hold on every thread while the library's trap is
    // installed; without it the region runs masked (values go non-finite).
    const int armed =
        trap_installed() ? trap_fp_enabled() & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) : 0;
    int region_status = incoming;
    bool converged = false;
    int n1080 = 0, n1070 = 0;
    double bb = 0.0, rr = 0.0;
    T rho{}, rho_old{}, beta{}, pq{}, alpha{};
    int* BSTART = nullptr;
    int* BEND = nullptr;
    const int maxthreads = omp_get_max_threads();
    BSTART = iccg_alloc<int>(maxthreads);
    BEND = iccg_alloc<int>(maxthreads);
    if (!BSTART || !BEND) {
        status = iccg_code_no_memory;
        return;
    }

    trap_region_begin();
#pragma omp parallel num_threads(maxthreads)
    {
        std::fenv_t saved_env;
        std::fegetenv(&saved_env);
        trap_fp_reset();
        if (armed != 0)
            feenableexcept(armed);

        const int n = omp_get_num_threads();
        const int t = omp_get_thread_num();
        int mine = incoming;
#pragma omp single
        {
            const int c = ND / n;
            for (int u = 0; u < n; ++u) {
                BSTART[u] = u * c;
                BEND[u] = (u + 1) * c - 1;
            }
            BEND[n - 1] = ND - 1;
        }
        const int s = BSTART[t];
        const int e = BEND[t];

        // Shift search.
        for (int retry = 0;;) {
            if constexpr (cplx) {
                mkbu(RAD, RALU, LNT, ROWPTR, RDD, RUA, UIA, UJA, s, e, gamma);
                bic(RAD, RDD, UIA, UJA, RUA, s, e, mine);
            } else {
                mkbu(AD, ALU, LNT, ROWPTR, DD, UA, UIA, UJA, s, e, gamma);
                bic(AD, DD, UIA, UJA, UA, s, e, mine);
            }
            iccg_combine_codes(mine, n1080, n1070);
            if (mine == iccg_code_negative_diagonal) {
                mine = incoming;
                break;
            }
            if (mine != iccg_code_breakdown || step == 0.0)
                break;
#pragma omp barrier
#pragma omp single
            {
                if (gamma >= 1.1 && G == 0.0)
                    step = 0.1;
                gamma += step;
            }
            if (++retry > iccg_max_shift_raises)
                break;
            mine = incoming;
        }
        if constexpr (cplx) {
            mkbu(AD, ALU, LNT, ROWPTR, DD, UA, UIA, UJA, s, e, gamma);
            bic(AD, DD, UIA, UJA, UA, s, e, mine);
            iccg_combine_codes(mine, n1080, n1070);
        }
#pragma omp single
        {
            iccg_log_free(":     ganma=", gamma - 1.0);
            Ganma = gamma - 1.0;
            if (mine == iccg_code_breakdown)
                iccg_log_code('W', iccg_code_breakdown);
            bb = 0.0;
        }
        iccg_norm2(P, ND, bb);
        if (bb < 1e-24) {
            mine = iccg_code_small_reference;
#pragma omp single
            {
                MSTEP = 0;
                iccg_log_code('E', iccg_code_small_reference);
            }
        }
        pmvp(AD, MVAL, MCOL, MPTR, ND, X, W);
#pragma omp for schedule(static)
        for (int i = 0; i < ND; ++i)
            W[i] = B[i] - W[i];

        // A start vector that already solves the system ends here: its
        // first step would divide 0 by 0.
        if (mine < 9999) {
            iccg_norm2(W, ND, rr);
#pragma omp single
            converged = rr == 0.0;
        }

        const int mstep = MSTEP;
        for (int k = 1; k <= mstep && !converged && mine < 9999; ++k) {
            fbsub(UIA, UJA, UA, ND, DD, s, e, z, W);
#pragma omp single
            {
                rho_old = rho;
                rho = T{};
            }
            pip(W, z, ND, rho);
            if (k == 1) {
#pragma omp for schedule(static)
                for (int i = 0; i < ND; ++i)
                    p[i] = z[i];
            } else {
#pragma omp single
                beta = iccg_div(rho, rho_old);
#pragma omp for schedule(static)
                for (int i = 0; i < ND; ++i)
                    p[i] = z[i] + iccg_mul(beta, p[i]);
            }
            pmvp(AD, MVAL, MCOL, MPTR, ND, p, q);
#pragma omp single
            pq = T{};
            pip(p, q, ND, pq);
#pragma omp single
            alpha = iccg_div(rho, pq);
#pragma omp for schedule(static)
            for (int i = 0; i < ND; ++i) {
                W[i] -= iccg_mul(alpha, q[i]);
                X[i] += iccg_mul(alpha, p[i]);
            }
            iccg_norm2(W, ND, rr);
            double res = std::sqrt(rr / bb);
            if (res == 0.0)
                res = 1e-300;
#pragma omp single
            {
                iccg_log_step(k, iccg_elapsed(T0), std::log10(res));
                Abrs = res;
                improved = res < best;
                if (improved)
                    best = res;
            }
            // Work-shared: a copy by one thread would serialise every step.
            if (improved) {
#pragma omp for schedule(static)
                for (int i = 0; i < ND; ++i)
                    XBEST[i] = X[i];
            }
            if (res < EPS) {
#pragma omp single
                Nstp = k;
                break;
            }
            // A fault the caller armed ends the steps: the values are no
            // longer finite and the trap's path follows the region.
            if (armed != 0 && !std::isfinite(res))
                break;
        }
#pragma omp barrier
#pragma omp single
        region_status = mine;
        trap_fp_reset();
        std::fesetenv(&saved_env);
    }
    fault = trap_region_end();

    status = region_status;
    if (fault != trap_kind::none)
        return;
    if (!converged && status < 9999 && Nstp == 0) {
        // Without convergence the best iterate is returned, also after a
        // code pending from the set-up or a breakdown (the higher code stays).
        Nstp = MSTEP;
        if (status == 0)
            status = iccg_code_unconverged;
        iccg_log_code('W', iccg_code_unconverged);
        if (Abrs > best)
            std::memcpy(static_cast<void*>(X), XBEST, sizeof(T) * static_cast<std::size_t>(ND));
    }
}
