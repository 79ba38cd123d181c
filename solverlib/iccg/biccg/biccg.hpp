// Block ICCG iteration: preconditioned conjugate gradients (conjugate
// orthogonal for complex symmetric systems: bilinear products in the
// recurrence, Hermitian norms in the stop test) with the block incomplete
// factor of block_ic.hpp, its diagonal multiplied by gamma = 1 + shift, the
// shift fixed by Ganma > 0 or searched (Ganma 0 automatic, < 0 that step).
// One parallel region covers the factorisation and every step; every thread
// works on the rows of its own block in every loop, and the threads meet at
// four barriers a step (after (r, z), after the new direction, after
// (p, q), after (r, r)), each of the team of iccg_team.hpp.
//
// AD [ND], LOWER            input: the diagonal and the lower part of the
//                           whole matrix (transposed copy) for the products
// ALU/LNT/ROWPTR            input: its strict upper triangle (the upper
//                           part of the products and the blocks)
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
#include <memory>
#include <new>

#include <omp.h>

#include "biccg/block_ic.hpp"
#include "common/p-inner-product.hpp"
#include "common/iccg_team.hpp"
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
inline int iccg_combine_codes(iccg_team& team, int t, int mine)
{
    const iccg_cplx counts = team.sum(
        t, iccg_cplx(mine == iccg_code_breakdown ? 1.0 : 0.0,
                     mine == iccg_code_negative_diagonal ? 1.0 : 0.0));
    if (counts.imag() != 0.0)
        return iccg_code_negative_diagonal;
    if (counts.real() != 0.0)
        return iccg_code_breakdown;
    return mine;
}

template <class T>
void biccg(const T* AD, iccg_rows<T> LOWER, const T* ALU, const int* LNT, const int* ROWPTR,
           int ND, int NS, T* X, const T* B, T* W, const T* P, int& MSTEP, int& Nstp,
           double& Ganma, double EPS, int& status, int T0, double& Abrs, trap_kind& fault)
{
    constexpr bool cplx = iccg_is_complex<T>;
    fault = trap_kind::none;
    T* p = iccg_alloc<T>(ND);
    // z = M^-1 r and q = A p share one vector: z is spent on the new
    // direction before q is formed, q on the residual before the next z.
    T* zq = iccg_alloc<T>(ND);
    T* DD = iccg_alloc<T>(ND);
    T* UA = iccg_alloc<T>(NS);
    int* UJA = iccg_alloc<int>(NS);
    int* UIA = iccg_alloc<int>(static_cast<long long>(ND) + 1);
    T* XBEST = iccg_alloc<T>(ND);
    if (!p || !zq || !DD || !UA || !UJA || !UIA || !XBEST) {
        status = iccg_code_no_memory;
        return;
    }
    // The shift search of the complex iteration factorises the real parts,
    // in the storage of the complex factor.
    double* RDD = reinterpret_cast<double*>(DD);
    double* RUA = reinterpret_cast<double*>(UA);
    const iccg_rows<T> UPPER{ALU, LNT, ROWPTR};

    const double G = Ganma;
    double gamma0 = 1.0;
    double step0 = 0.0;
    if (G > 0.0) {
        gamma0 = 1.0 + G;
    } else if (G == 0.0) {
        step0 = 0.01;
        iccg_log_free(": automatic ganma select");
    } else {
        step0 = -G;
        iccg_log_free(": ganma select");
    }

    const int incoming = status;
    const int mstep_in = MSTEP;
    // The caller's traps hold on every thread while the library's trap is
    // installed; without it the region runs masked (values go non-finite).
    const int armed =
        trap_installed() ? trap_fp_enabled() & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) : 0;
    const int threads = iccg_thread_count();
    iccg_team team(threads, iccg_spin_rounds_from_env());
    if (!team.ok()) {
        status = iccg_code_no_memory;
        return;
    }
    // Written by thread 0 at the end of the region.
    int region_status = incoming;
    bool converged = false;
    double best = 10000.0;
    int best_step = 0;

    trap_region_begin();
#pragma omp parallel num_threads(threads)
    {
        std::fenv_t saved_env;
        std::fegetenv(&saved_env);
        trap_fp_reset();
        if (armed != 0)
            feenableexcept(armed);

#pragma omp single
        team.set_size(omp_get_num_threads());
        {
            iccg_team& tm = team;
            const int t = omp_get_thread_num();
            int s = 0, e = -1;
            iccg_block(ND, tm.size(), t, s, e);
            int mine = incoming;
            double gamma = gamma0, step = step0;

            // Shift search.
            for (int retry = 0;;) {
                if constexpr (cplx) {
                    mkbu(AD, ALU, LNT, ROWPTR, RDD, RUA, UIA, UJA, s, e, gamma);
                    bic(AD, RDD, UIA, UJA, RUA, s, e, mine);
                } else {
                    mkbu(AD, ALU, LNT, ROWPTR, DD, UA, UIA, UJA, s, e, gamma);
                    bic(AD, DD, UIA, UJA, UA, s, e, mine);
                }
                mine = iccg_combine_codes(tm, t, mine);
                if (mine == iccg_code_negative_diagonal) {
                    mine = incoming;
                    break;
                }
                if (mine != iccg_code_breakdown || step == 0.0)
                    break;
                if (gamma >= 1.1 && G == 0.0)
                    step = 0.1;
                gamma += step;
                if (++retry > iccg_max_shift_raises)
                    break;
                mine = incoming;
            }
            if constexpr (cplx) {
                mkbu(AD, ALU, LNT, ROWPTR, DD, UA, UIA, UJA, s, e, gamma);
                bic(AD, DD, UIA, UJA, UA, s, e, mine);
                mine = iccg_combine_codes(tm, t, mine);
            }
            if (t == 0) {
                iccg_log_free(":     ganma=", gamma - 1.0);
                Ganma = gamma - 1.0;
                if (mine == iccg_code_breakdown)
                    iccg_log_code('W', iccg_code_breakdown);
            }
            bic_solve_form(DD, UIA, UA, s, e);

            const double bb = tm.sum(t, pip_norm2(P, s, e + 1));
            int mstep = mstep_in;
            if (bb < 1e-24) {
                mine = iccg_code_small_reference;
                mstep = 0;
                if (t == 0) {
                    MSTEP = 0;
                    iccg_log_code('E', iccg_code_small_reference);
                }
            }
            pmvp(AD, LOWER, UPPER, s, e + 1, X, W);
            for (int i = s; i <= e; ++i)
                W[i] = B[i] - W[i];

            // A start vector that already solves the system ends here: its
            // first step would divide 0 by 0.
            bool done = false;
            if (mine < 9999)
                done = tm.sum(t, pip_norm2(W, s, e + 1)) == 0.0;
            const bool solved_at_start = done;

            // X lags one step behind: X_k = X_k-1 + alpha p_k is added with
            // the next direction (which reads p anyway) or after the loop.
            // The best iterate is copied only when it is about to be left
            // for a worse one.
            T rho{}, rho_old{}, alpha{};
            int pending = 0;  // step whose update X still lacks, 0 none
            double my_best = 10000.0;
            int my_best_step = 0;
            auto add_pending = [&](int i) {
                if (my_best_step == pending - 1)
                    XBEST[i] = X[i];
                X[i] += iccg_mul(alpha, p[i]);
            };
            int k = 1;
            for (; k <= mstep && !done && mine < 9999; ++k) {
                rho_old = rho;
                rho = tm.sum(t, fbsub(UIA, UJA, UA, DD, s, e, zq, W));
                if (k == 1) {
                    for (int i = s; i <= e; ++i)
                        p[i] = zq[i];
                } else {
                    const T beta = iccg_div(rho, rho_old);
                    for (int i = s; i <= e; ++i) {
                        add_pending(i);
                        p[i] = zq[i] + iccg_mul(beta, p[i]);
                    }
                    pending = 0;
                }
                tm.barrier();
                const T pq = tm.sum(t, pmvp(AD, LOWER, UPPER, s, e + 1, p, zq));
                alpha = iccg_div(rho, pq);
                pending = k;
                double rr = 0.0;
                for (int i = s; i <= e; ++i) {
                    W[i] -= iccg_mul(alpha, zq[i]);
                    rr += iccg_abs2(W[i]);
                }
                rr = tm.sum(t, rr);
                double res = std::sqrt(rr / bb);
                if (res == 0.0)
                    res = 1e-300;
                if (t == 0) {
                    iccg_log_step(k, iccg_elapsed(T0), std::log10(res));
                    Abrs = res;
                }
                // The pending update must see the best before this step.
                const bool improved = res < my_best;
                if (res < EPS) {
                    if (t == 0)
                        Nstp = k;
                    done = true;
                }
                // A fault the caller armed ends the steps: the values are no
                // longer finite and the trap's path follows the region.
                if (done || (armed != 0 && !std::isfinite(res))) {
                    for (int i = s; i <= e; ++i)
                        add_pending(i);
                    pending = 0;
                }
                if (improved) {
                    my_best = res;
                    my_best_step = k;
                }
                if (done || pending == 0)
                    break;
            }
            if (pending != 0)
                for (int i = s; i <= e; ++i)
                    add_pending(i);
            if (t == 0) {
                region_status = mine;
                converged = solved_at_start;
                best = my_best;
                best_step = my_best_step;
            }
        }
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
        if (Abrs > best && best_step > 0)
            std::memcpy(static_cast<void*>(X), XBEST, sizeof(T) * static_cast<std::size_t>(ND));
    }
}
