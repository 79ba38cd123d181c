// The vector kernels and the block incomplete factor, in process.
#include <gtest/gtest.h>
#include <omp.h>

#include "biccg/block_ic.hpp"
#include "common/iccg_team.hpp"
#include "common/p-inner-product.hpp"
#include "common/p-matrix-vec-product.full.hpp"
#include "iccg_fixture.hpp"

using namespace iccg_test;

namespace {

// Block bounds as the iteration cuts them.
void bounds(int nd, int n, int t, int& s, int& e)
{
    const int c = nd / n;
    s = t * c;
    e = t == n - 1 ? nd - 1 : (t + 1) * c - 1;
}

// The factor of every block at `threads` threads, as the dense matrix
// M = (D + U)^T D^-1 (D + U), and the status of each thread.
template <class T>
std::vector<T> factor_dense(const upper<T>& m, int threads, double gamma, std::vector<int>& st,
                            std::vector<T>* dd_out = nullptr)
{
    const int nd = m.nd;
    std::vector<int> rowptr(nd + 1, 0);
    for (int i = 0; i < nd; ++i) rowptr[i + 1] = rowptr[i] + m.lnd[i];
    std::vector<T> dd(nd), ua(std::max(1, m.ns));
    std::vector<int> uia(nd + 1, -1), uja(std::max(1, m.ns));
    st.assign(threads, 0);
#pragma omp parallel num_threads(threads)
    {
        int s, e;
        bounds(nd, omp_get_num_threads(), omp_get_thread_num(), s, e);
        mkbu(m.ad.data(), m.alu.data(), m.lnt.data(), rowptr.data(), dd.data(), ua.data(),
             uia.data(), uja.data(), s, e, gamma);
        bic(m.ad.data(), dd.data(), uia.data(), uja.data(), ua.data(), s, e, st[omp_get_thread_num()]);
    }
    // D + U per block, then M.
    std::vector<T> du(static_cast<std::size_t>(nd) * nd, T{});
    for (int t = 0; t < threads; ++t) {
        int s, e;
        bounds(nd, threads, t, s, e);
        for (int i = s; i <= e; ++i) {
            du[i * nd + i] = dd[i];
            if (i < e)
                for (int j = uia[i]; j < uia[i + 1]; ++j) du[i * nd + uja[j] - 1] = ua[j];
        }
    }
    std::vector<T> mm(static_cast<std::size_t>(nd) * nd, T{});
    for (int i = 0; i < nd; ++i)
        for (int j = 0; j < nd; ++j)
            for (int k = 0; k < nd; ++k)
                mm[i * nd + j] += du[k * nd + i] * du[k * nd + j] / dd[k];
    if (dd_out) *dd_out = dd;
    return mm;
}

// A 2-D grid matrix with one missing diagonal link pattern (fill positions
// exist), real and complex (K + i w M with a lumped M).
std::vector<double> grid5() { return grid_matrix(4, 3, 1.0, 2.0); }

std::vector<cplx> grid5c()
{
    auto k = grid5();
    std::vector<cplx> a(k.size());
    const int n = 12;
    for (int i = 0; i < n * n; ++i) a[i] = k[i];
    for (int i = 0; i < n; ++i) a[i * n + i] += cplx(0.0, 0.7 + 0.1 * i);
    return a;
}

} // namespace

TEST(IccgKernels, InnerProductsAreBilinearAndHermitianAtAnyThreadCount)
{
    const std::vector<cplx> x = {{1, 2}, {3, -1}, {0, 1}};
    // sum x^2 = (1+2i)^2 + (3-i)^2 + (i)^2 = (-3+4i) + (8-6i) + (-1) = 4 - 2i
    // sum |x|^2 = 5 + 10 + 1 = 16
    // Seven threads: four blocks hold no row and add nothing.
    for (int threads : {1, 2, 4, 7}) {
        const std::vector<double> u = {1, 2, 3}, v = {4, 5, 6};
        iccg_team team(threads, 0);
        team.set_size(threads);
        std::vector<cplx> s(threads);
        std::vector<double> r(threads), h(threads);
#pragma omp parallel num_threads(threads)
        {
#pragma omp single
            team.set_threads(omp_get_num_threads());
            const int t = omp_get_thread_num();
            auto over_block = [&](auto f) {
                return [&, f](int b) {
                    int i0, e;
                    iccg_block(3, threads, b, i0, e);
                    return f(i0, e + 1);
                };
            };
            s[t] = team.phase<cplx>(t, over_block([&](int i0, int i1) { return pip(x.data(), x.data(), i0, i1); }));
            r[t] = team.phase<double>(t, over_block([&](int i0, int i1) { return pip(u.data(), v.data(), i0, i1); }));
            h[t] = team.phase<double>(t, over_block([&](int i0, int i1) { return pip_norm2(x.data(), i0, i1); }));
        }
        for (int t = 0; t < threads; ++t) {
            EXPECT_EQ(s[t], cplx(4, -2)) << threads;
            EXPECT_EQ(r[t], 32.0) << threads;
            EXPECT_EQ(h[t], 16.0) << threads;
        }
    }
    EXPECT_EQ(pip_rc(x.data(), x.data(), 3), cplx(16, 0));
    EXPECT_EQ(pip_rc(x.data(), x.data(), 0), cplx(0, 0));
}

TEST(IccgKernels, PhasesRunEveryBlockOnceAndAddInBlockOrder)
{
    // Parts whose sum depends on the order of the additions: every thread
    // gets the sum in block order in every phase, each block's task runs
    // exactly once a phase whichever thread takes it (a thread held off
    // its core loses its blocks to the others), and a phase's tasks see
    // what the tasks of the phase before wrote, whichever threads ran them.
    const int threads = 4, phases = 3000;
    const double parts[threads] = {1.0, 1e16, -1e16, 1.0};
    const double in_order = ((1.0 + 1e16) + -1e16) + 1.0;
    iccg_team team(threads, 0);
        team.set_size(threads);
    std::vector<int> wrong(threads, 0), runs(threads, 0), unseen(threads, 0);
    std::vector<long> data[2] = {std::vector<long>(threads, -1), std::vector<long>(threads, -1)};
#pragma omp parallel num_threads(threads)
    {
#pragma omp single
        team.set_threads(omp_get_num_threads());
        const int t = omp_get_thread_num();
        for (int ph = 0; ph < phases; ++ph) {
            const double scale = ph % 2 == 0 ? 1.0 : 2.0;
            const double a = team.phase<double>(t, [&](int b) {
                ++runs[b];
                data[ph % 2][b] = ph;
                if (ph > 0 && data[(ph + 1) % 2][(b + 1) % threads] != ph - 1)
                    ++unseen[b];
                return parts[b] * scale;
            });
            if (a != in_order * scale)
                ++wrong[t];
        }
    }
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(wrong[t], 0) << t;
        EXPECT_EQ(runs[t], phases) << t;
        EXPECT_EQ(unseen[t], 0) << t;
    }
}

TEST(IccgKernels, BlockStartOfEveryRowIsItsBlocksFirstRow)
{
    // The transposed copy keeps the couplings to earlier blocks by
    // iccg_block_start; the phases run the blocks of iccg_block: a row
    // placed in another block would lose or double its product entries.
    for (int nd = 1; nd <= 13; ++nd)
        for (int blocks = 1; blocks <= 7; ++blocks)
            for (int t = 0; t < blocks; ++t) {
                int s = 0, e = 0;
                iccg_block(nd, blocks, t, s, e);
                for (int k = s; k <= e; ++k)
                    EXPECT_EQ(iccg_block_start(k, nd, blocks), s)
                        << "nd " << nd << " blocks " << blocks << " row " << k;
            }
}

TEST(IccgKernels, WaitPolicyFromTheEnvironment)
{
    struct row { const char* policy; const char* spincount; long rounds; };
    for (row r : {row{nullptr, nullptr, iccg_default_spin}, row{"passive", nullptr, 0},
                  row{"PASSIVE", nullptr, 0}, row{"active", nullptr, -1},
                  row{"passive", "500", 500}, row{nullptr, "infinite", -1},
                  row{nullptr, "3k", 3000}, row{"active", "0", 0},
                  row{nullptr, "junk", iccg_default_spin}, row{"other", nullptr, iccg_default_spin}})
        EXPECT_EQ(iccg_spin_rounds(r.policy, r.spincount), r.rounds)
            << (r.policy ? r.policy : "-") << " " << (r.spincount ? r.spincount : "-");
}

TEST(IccgKernels, FullRowProductWithEmptyRowsAndSurplusThreads)
{
    // A = [[2,1,0],[1,3,0],[0,0,5]]: row 3 has no off-diagonal entries;
    // the upper part holds (1,2), the lower part its transposed copy.
    const std::vector<double> d = {2, 3, 5}, up = {1}, low = {1};
    const std::vector<int> upcol = {2}, upptr = {0, 1, 1, 1}, lowcol = {1}, lowptr = {0, 0, 1, 1};
    const iccg_rows<double> L{low.data(), lowcol.data(), lowptr.data()};
    const iccg_rows<double> U{up.data(), upcol.data(), upptr.data()};
    const std::vector<double> x = {1, -1, 2};
    for (int threads : {1, 5}) {
        std::vector<double> y(3, -9.0);
        iccg_team team(threads, 0);
        team.set_size(threads);
        double xy = 0.0;
#pragma omp parallel num_threads(threads)
        {
#pragma omp single
            team.set_threads(omp_get_num_threads());
            const int t = omp_get_thread_num();
            const double all = team.phase<double>(t, [&](int b) {
                int s, e;
                iccg_block(3, threads, b, s, e);
                return pmvp(d.data(), L, U, s, e, x.data(), y.data());
            });
            if (t == 0)
                xy = all;
        }
        EXPECT_EQ(y, (std::vector<double>{1, -2, 10})) << threads;
        EXPECT_EQ(xy, 1 + 2 + 20.0) << threads;
    }
}

// IC(0) reproduces A on A's pattern (fill positions are dropped); at t
// threads it does so within each block and is zero between blocks.
template <class T>
void check_ic0_pattern(const std::vector<T>& a, int n)
{
    auto m = to_upper(a, n);
    for (int threads : {1, 3}) {
        std::vector<int> st;
        auto mm = factor_dense(m, threads, 1.0, st);
        for (int s : st) EXPECT_EQ(s, 0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                int bi, bj, s, e;
                for (bi = 0; bi < threads; ++bi) { bounds(n, threads, bi, s, e); if (i >= s && i <= e) break; }
                for (bj = 0; bj < threads; ++bj) { bounds(n, threads, bj, s, e); if (j >= s && j <= e) break; }
                const T want = bi == bj ? a[i * n + j] : T{};
                if (a[i * n + j] != T{} || bi != bj) {
                    EXPECT_NEAR(std::abs(mm[i * n + j] - want), 0.0, 1e-12)
                        << "threads " << threads << " at " << i << "," << j;
                }
            }
    }
}

TEST(IccgKernels, BlockFactorMatchesTheMatrixOnItsPattern)
{
    check_ic0_pattern(grid5(), 12);
    check_ic0_pattern(grid5c(), 12);
}

TEST(IccgKernels, BreakdownSetsTheStatusOnceAndShiftCuresIt)
{
    // d2 = g - 4/g: below 1e-8 for g = 1, positive for g = 2.5.
    auto m = to_upper<double>({1, 2, 2, 1}, 2);
    std::vector<int> st;
    factor_dense(m, 1, 1.0, st);
    EXPECT_EQ(st[0], 1080);
    factor_dense(m, 1, 2.5, st);
    EXPECT_EQ(st[0], 0);
    // A status already set is kept.
    std::vector<int> rowptr = {0, 1, 1};
    std::vector<double> dd(2), ua(1);
    std::vector<int> uia(3), uja(1);
    int status = 1070;
    mkbu(m.ad.data(), m.alu.data(), m.lnt.data(), rowptr.data(), dd.data(), ua.data(), uia.data(),
         uja.data(), 0, 1, 1.0);
    bic(m.ad.data(), dd.data(), uia.data(), uja.data(), ua.data(), 0, 1, status);
    EXPECT_EQ(status, 1070);
    // A complex pivot with a large imaginary part and a negative real part
    // passes: the test is on the modulus.
    auto c = to_upper<cplx>({cplx(1, 0), cplx(2, 0), cplx(2, 0), cplx(1, 10)}, 2);
    std::vector<int> cst;
    factor_dense(c, 1, 1.0, cst);
    EXPECT_EQ(cst[0], 0);
}

TEST(IccgKernels, SolveOfOneRowBlocksZeroRowsAndEmptyBlocks)
{
    // Diagonal 4, 0 (a zero row), 2 and one coupling (1,3); at 3 threads
    // every block holds one row: z = r / (g AD), the zero row keeps r.
    auto m = to_upper<double>({4, 0, 1, 0, 0, 0, 1, 0, 2}, 3);
    std::vector<int> rowptr = {0, 1, 1, 1};
    const double gamma = 1.25;
    const std::vector<double> r = {5, 7, 5};
    for (int threads : {3, 6}) {
        std::vector<double> dd(3), ua(1), z(3, -1.0);
        std::vector<int> uia(4, -1), uja(1);
#pragma omp parallel num_threads(threads)
        {
            int s, e, st = 0;
            bounds(3, omp_get_num_threads(), omp_get_thread_num(), s, e);
            mkbu(m.ad.data(), m.alu.data(), m.lnt.data(), rowptr.data(), dd.data(), ua.data(),
                 uia.data(), uja.data(), s, e, gamma);
            bic(m.ad.data(), dd.data(), uia.data(), uja.data(), ua.data(), s, e, st);
            bic_solve_form(dd.data(), uia.data(), uja.data(), ua.data(), s, e);
            fbsub(uia.data(), uja.data(), ua.data(), dd.data(), s, e, z.data(), r.data());
        }
        if (threads == 3) {
            EXPECT_DOUBLE_EQ(z[0], 5 / 5.0);
            EXPECT_EQ(z[1], 7.0);
            EXPECT_DOUBLE_EQ(z[2], 5 / 2.5);
        } else {
            // Six threads: blocks 0..4 empty, the last holds rows 1..3 and
            // is solved whole: M = A with the diagonal times 1.25.
            // Rows 1 and 3: [[5, 1], [1, 2.5]] z = (5, 5), det 11.5.
            EXPECT_NEAR(z[0], 7.5 / 11.5, 1e-14);
            EXPECT_EQ(z[1], 7.0);
            EXPECT_NEAR(z[2], 20.0 / 11.5, 1e-14);
        }
    }
}
