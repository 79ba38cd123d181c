// Block ICCG iteration: preconditioned conjugate gradients (conjugate
// orthogonal for complex symmetric systems: bilinear products in the
// recurrence, Hermitian norms in the stop test) with the block incomplete
// factor of block_ic.hpp, its diagonal multiplied by gamma = 1 + shift, the
// shift fixed by Ganma > 0 or searched (Ganma 0 automatic, < 0 that step).
// One parallel region covers the factorisation and every step. Every loop
// runs over the preconditioner's blocks, one task per block, in the phases
// of iccg_team.hpp: three a step (the residual with (r, r) and the next
// z = M^-1 r with (r, z); the new direction; q = A p with (p, q)).
//
// AD [ND], LOWER            input: the diagonal and the couplings to earlier
//                           blocks (transposed copy) for the products
// ALU/LNT/ROWPTR            input: its strict upper triangle (the products
//                           and the blocks)
// blocks                    the preconditioner's blocks, one per thread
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

// The partial values of the region's phases, added block by block.
template <class T>
struct iccg_parts {
    double bb = 0.0;  // (P, P), Hermitian
    double rr = 0.0;  // (r, r), Hermitian
    T rz{};           // (r, z), bilinear
    iccg_parts& operator+=(const iccg_parts& o)
    {
        bb += o.bb;
        rr += o.rr;
        rz += o.rz;
        return *this;
    }
};

// A block's factorisation code as counts (1080 real part, 1070 imaginary).
inline iccg_cplx iccg_code_counts(int code)
{
    return {code == iccg_code_breakdown ? 1.0 : 0.0, code == iccg_code_negative_diagonal ? 1.0 : 0.0};
}

// The threads' codes combined: 1070 from any block wins, else 1080 from any.
inline int iccg_combine_codes(const iccg_cplx& counts, int mine)
{
    if (counts.imag() != 0.0)
        return iccg_code_negative_diagonal;
    if (counts.real() != 0.0)
        return iccg_code_breakdown;
    return mine;
}

template <class T>
void biccg(const T* AD, iccg_rows<T> LOWER, const T* ALU, const int* LNT, const int* ROWPTR,
           int ND, int NS, int blocks, T* X, const T* B, T* W, const T* P, int& MSTEP, int& Nstp,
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
    const int threads = blocks;
    iccg_team team(threads, iccg_spin_rounds_from_env());
    if (!team.ok()) {
        status = iccg_code_no_memory;
        return;
    }
    // Set before the region, so that no thread waits for the others to
    // start it (a late one's blocks are taken by the first ones).
    team.set_size(threads);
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

        // A runtime that gave fewer threads than asked (a thread limit):
        // the threads there are take every block.
        if (omp_get_num_threads() != threads) {
#pragma omp single
            team.set_threads(omp_get_num_threads());
        }
        {
            iccg_team& tm = team;
            const int n = tm.size();
            const int t = omp_get_thread_num();
            int mine = incoming;
            double gamma = gamma0, step = step0;

            // Every block factorised with the shift gamma into dd, ua, the
            // blocks' codes combined into mine.
            auto factor = [&](auto* dd, auto* ua) {
                const int before = mine;
                const iccg_cplx counts = tm.phase<iccg_cplx>(t, [&](int u) {
                    int s, e, st = before;
                    iccg_block(ND, n, u, s, e);
                    mkbu(AD, ALU, LNT, ROWPTR, dd, ua, UIA, UJA, s, e, gamma);
                    bic(AD, dd, UIA, UJA, ua, s, e, st);
                    return iccg_code_counts(st);
                });
                mine = iccg_combine_codes(counts, mine);
            };
            // Shift search (on the real parts; for a real T they are the
            // factor itself): every thread takes the same decisions from
            // the same combined codes.
            for (int retry = 0;;) {
                factor(RDD, RUA);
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
            if constexpr (cplx)
                factor(DD, UA);
            if (t == 0) {
                iccg_log_free(":     ganma=", gamma - 1.0);
                Ganma = gamma - 1.0;
                if (mine == iccg_code_breakdown)
                    iccg_log_code('W', iccg_code_breakdown);
            }

            // The factor's solve form, (P, P), r = B - A X with (r, r), and
            // the first z = M^-1 r with (r, z).
            const iccg_parts<T> start = tm.phase<iccg_parts<T>>(t, [&](int u) {
                int s, e;
                iccg_block(ND, n, u, s, e);
                iccg_parts<T> part;
                bic_solve_form(DD, UIA, UJA, UA, s, e);
                part.bb = pip_norm2(P, s, e + 1);
                pmvp(AD, LOWER, UPPER, s, e, X, W);
                for (int i = s; i <= e; ++i)
                    W[i] = B[i] - W[i];
                part.rr = pip_norm2(W, s, e + 1);
                part.rz = fbsub(UIA, UJA, UA, DD, s, e, zq, W);
                return part;
            });
            const double bb = start.bb;
            int mstep = mstep_in;
            if (bb < 1e-24) {
                mine = iccg_code_small_reference;
                mstep = 0;
                if (t == 0) {
                    MSTEP = 0;
                    iccg_log_code('E', iccg_code_small_reference);
                }
            }
            // A start vector that already solves the system ends here: its
            // first step would divide 0 by 0.
            bool done = mine < 9999 && start.rr == 0.0;
            const bool solved_at_start = done;

            // X lags one step behind: X_k = X_k-1 + alpha p_k is added with
            // the next direction (which reads p anyway) or after the loop.
            // The best iterate is copied only when it is about to be left
            // for a worse one.
            T rho = start.rz, rho_old{}, alpha{};
            int pending = 0;  // step whose update X still lacks, 0 none
            double my_best = 10000.0;
            int my_best_step = 0;
            auto add_pending = [&](int s, int e) {
                const bool keep = my_best_step == pending - 1;
                for (int i = s; i <= e; ++i) {
                    if (keep)
                        XBEST[i] = X[i];
                    X[i] += iccg_mul(alpha, p[i]);
                }
            };
            auto flush_pending = [&] {
                if (pending != 0)
                    tm.phase<double>(t, [&](int u) {
                        int s, e;
                        iccg_block(ND, n, u, s, e);
                        add_pending(s, e);
                        return 0.0;
                    });
                pending = 0;
            };
            for (int k = 1; k <= mstep && !done && mine < 9999; ++k) {
                const T beta = k == 1 ? T{} : iccg_div(rho, rho_old);
                tm.phase<double>(t, [&](int u) {
                    int s, e;
                    iccg_block(ND, n, u, s, e);
                    if (pending != 0)
                        add_pending(s, e);
                    for (int i = s; i <= e; ++i)
                        p[i] = k == 1 ? zq[i] : zq[i] + iccg_mul(beta, p[i]);
                    return 0.0;
                });
                pending = 0;
                const T pq = tm.phase<T>(t, [&](int u) {
                    int s, e;
                    iccg_block(ND, n, u, s, e);
                    return pmvp(AD, LOWER, UPPER, s, e, p, zq);
                });
                alpha = iccg_div(rho, pq);
                pending = k;
                // The residual, and already the next z (spent when this step
                // is the last).
                const iccg_parts<T> r = tm.phase<iccg_parts<T>>(t, [&](int u) {
                    int s, e;
                    iccg_block(ND, n, u, s, e);
                    iccg_parts<T> part;
                    for (int i = s; i <= e; ++i) {
                        W[i] -= iccg_mul(alpha, zq[i]);
                        part.rr += iccg_abs2(W[i]);
                    }
                    part.rz = fbsub(UIA, UJA, UA, DD, s, e, zq, W);
                    return part;
                });
                double res = std::sqrt(r.rr / bb);
                if (res == 0.0)
                    res = 1e-300;
                if (t == 0) {
                    iccg_log_step(k, iccg_elapsed(T0), std::log10(res));
                    Abrs = res;
                }
                if (res < EPS) {
                    if (t == 0)
                        Nstp = k;
                    done = true;
                }
                // A fault the caller armed ends the steps: the values are no
                // longer finite and the trap's path follows the region.
                // The last update sees the best before this step.
                if (done || (armed != 0 && !std::isfinite(res))) {
                    flush_pending();
                    break;
                }
                if (res < my_best) {
                    my_best = res;
                    my_best_step = k;
                }
                rho_old = rho;
                rho = r.rz;
            }
            flush_pending();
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
