// Numeric factorisation: L and U rebuilt from the delivered segments
// against the permuted matrix, the pivot rules of one front, delays up the
// tree and deferral, and the triangular solve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "direct_fixture.hpp"
#include "factor_saved.hpp"

using namespace direct_test;

namespace {

struct factor_case {
    const char* name;
    int nx, ny, leaf;  // leaf 0: one block
    double shift, c;
    bool dominant;
};

// A random sparse perturbation that keeps the grid pattern.
std::vector<double> perturbed(std::vector<double> a, int n, unsigned seed)
{
    for (int i = 0; i < n * n; ++i)
        if (a[i] != 0.0 && i / n != i % n) {
            seed = seed * 1103515245u + 12345u;
            a[i] *= 0.5 + static_cast<double>((seed >> 8) % 1000) / 1000.0;
        }
    return a;
}

}  // namespace

TEST(DirectFactor, DeliveredFactorsRebuildThePermutedMatrix)
{
    const factor_case cases[] = {
        {"one block", 8, 8, 0, 0.5, 0.0, true},
        {"grid tree", 12, 12, 6, 0.5, 0.0, true},
        {"unsymmetric tree", 11, 13, 5, 0.2, 0.4, true},
        {"weak diagonal tree", 10, 10, 4, -3.9, 0.3, false},
        {"indefinite one block", 7, 7, 0, -2.0, 0.2, false},
    };
    for (const factor_case& fc : cases) {
        SCOPED_TRACE(fc.name);
        const int n = fc.nx * fc.ny;
        const csr m = to_csr(perturbed(grid_dense(fc.nx, fc.ny, fc.shift, fc.c), n, 7), n);
        const block_tree t = fc.leaf == 0 ? one_block_tree(n) : grid_tree(fc.nx, fc.ny, fc.leaf);
        const factor_result r = factorise(m, t);
        ASSERT_EQ(r.ierr, 0);
        EXPECT_LE(factor_error(m, r), 1e-6);
        if (fc.dominant) {
            // Strictly dominant rows: every diagonal is taken where it stands.
            EXPECT_EQ(r.nact, n);
            EXPECT_EQ(r.perm, t.perm);
            EXPECT_EQ(r.perm2, t.perm);
        } else {
            EXPECT_GE(r.nact, n - 4);
            EXPECT_NE(r.perm2, t.perm);  // pivots were exchanged
        }
        // Stored values within the counts of stage 1.
        EXPECT_LE(r.Lpos.back() - 1, r.kinf[1]);
        EXPECT_LE(r.Upos.back() - 1, r.kinf[3]);
    }
}

TEST(DirectFactor, ZeroRowIsDelayedToTheRootAndDeferred)
{
    // Leaves {1} and {2}, root {3}; row 1 is zero in its explicit entries.
    csr m;
    m.n = 3;
    m.ia = {1, 3, 5, 8};
    m.ja = {1, 3, 2, 3, 1, 2, 3};
    m.a = {0.0, 0.0, 4.0, 1.0, 1.0, 1.0, 4.0};
    const block_tree t = two_leaves_tree({1, 2, 3});
    const factor_result r = factorise(m, t);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(r.kinf[4], 1);
    EXPECT_EQ(r.nact, 2);
    EXPECT_EQ(r.perm[2], 1);
    EXPECT_EQ(r.perm2[2], 1);
    // The root took row 3 with its largest column (3) after vertex 2.
    EXPECT_EQ(r.perm[0], 2);
    EXPECT_EQ(r.perm[1], 3);
    EXPECT_EQ(r.perm2[1], 3);
    EXPECT_FLOAT_EQ(r.Diag[1], 4.0f - 0.25f);
    EXPECT_LE(factor_error(m, r), 1e-7);
}

TEST(DirectFactor, NothingEliminatedDeliversEmptyFactors)
{
    const int n = 4;
    csr m = to_csr(std::vector<double>(n * n, 0.0), n);
    const factor_result r = factorise(m, one_block_tree(n), false);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(r.nact, 0);
    EXPECT_EQ(r.Lptr, std::vector<int>{1});
    EXPECT_EQ(r.Uptr, std::vector<int>{1});
    EXPECT_TRUE(r.Lval.empty());
    EXPECT_TRUE(r.Uval.empty());
    // Deferred in reverse order at the highest positions.
    EXPECT_EQ(r.perm, (std::vector<int>{4, 3, 2, 1}));
}

namespace {

// Row and column lists 1..n, the fully summed ones as perm and perm2.
void front_lists(int nrows, int ncols, int nc, std::vector<int>& rows, std::vector<int>& cols,
                 std::vector<int>& perm, std::vector<int>& perm2)
{
    for (int r = 1; r <= nrows; ++r)
        rows.push_back(r);
    for (int c = 1; c <= ncols; ++c)
        cols.push_back(c);
    perm.assign(rows.begin(), rows.begin() + nc);
    perm2.assign(cols.begin(), cols.begin() + nc);
}

// One front eliminated on its own (nrows x ncols, nc fully summed).
struct front_run {
    std::vector<double> F;
    std::vector<unsigned char> on;
    std::vector<int> rows, cols, perm, perm2, packr, packc, work;
    std::vector<double> s;
    std::vector<float> Diag;
    int q = 0;

    // Flags from the values (absent where 0.0) unless given.
    front_run(int nrows, int ncols, int nc, std::vector<double> values,
              std::vector<unsigned char> flags = {})
        : F(std::move(values)), on(std::move(flags)), packr(nrows), packc(ncols),
          work(ncols + nc), Diag(nc, -7.0f)
    {
        if (on.empty())
            for (double v : F)
                on.push_back(v != 0.0);
        front_lists(nrows, ncols, nc, rows, cols, perm, perm2);
        for (int r = 0; r < nrows; ++r) {
            double m = 0.0;
            for (int c = 0; c < ncols; ++c)
                m = std::max(m, std::fabs(F[r * ncols + c]));
            s.push_back(m);
        }
        factor_saved& fs = dir_factor_saved();
        fs.L.clear();
        fs.U.clear();
        front_block b{F.data(), on.data(), nrows, ncols, nc, rows.data(), cols.data(),
                      perm.data(), perm2.data(), 0, s.data(), work.data()};
        q = dir_eliminate_front(b, packr.data(), packc.data(), Diag.data(), fs);
    }
};

// The elimination of one front step by step as the rules state it: after
// each pivot every row below is updated over the pivot row's present
// columns; then the segments, the pivots and the contribution block.
struct plain_front {
    std::vector<double> F;
    std::vector<unsigned char> on;
    std::vector<int> rows, cols, perm, perm2, packr, packc;
    std::vector<float> Diag, Lval, Uval;
    std::vector<int> Lseg, Useg;  // line, first, last of each segment
    int q = 0;

    plain_front(const front_run& in, int nrows, int ncols, int nc, std::vector<double> values,
                std::vector<unsigned char> flags)
        : F(std::move(values)), on(std::move(flags)), packr(nrows), packc(ncols), Diag(nc, -7.0f)
    {
        const double tol = 1e-16;
        auto f = [&](int r, int c) -> double& { return F[(r - 1) * ncols + c - 1]; };
        auto o = [&](int r, int c) -> unsigned char& { return on[(r - 1) * ncols + c - 1]; };
        front_lists(nrows, ncols, nc, rows, cols, perm, perm2);
        const std::vector<double>& scale = in.s;  // by row vertex, as given
        int k = 1;
        for (; k <= nc; ++k) {
            int rp = 0, cp = 0;
            double best = 0.0;
            for (int r = k; r <= nc; ++r) {
                double a = std::fabs(f(r, k)), m;
                int cr = k;
                for (int c = k + 1; c <= nc; ++c)
                    if (std::fabs(f(r, c)) > a) {
                        a = std::fabs(f(r, c));
                        cr = c;
                    }
                m = a;
                for (int c = nc + 1; c <= ncols; ++c)
                    m = std::max(m, std::fabs(f(r, c)));
                if (m < tol * scale[rows[r - 1] - 1])
                    continue;
                if (a / m > 0.9) {
                    rp = r;
                    cp = cr;
                    break;
                }
                if (a / m > 1e-6 && a / m > best) {
                    best = a / m;
                    rp = r;
                    cp = cr;
                }
            }
            if (rp == 0)
                break;
            for (int c = 1; c <= ncols; ++c) {
                std::swap(f(k, c), f(rp, c));
                std::swap(o(k, c), o(rp, c));
            }
            std::swap(perm[k - 1], perm[rp - 1]);
            std::swap(rows[k - 1], rows[rp - 1]);
            for (int r = 1; r <= nrows; ++r) {
                std::swap(f(r, k), f(r, cp));
                std::swap(o(r, k), o(r, cp));
            }
            std::swap(perm2[k - 1], perm2[cp - 1]);
            std::swap(cols[k - 1], cols[cp - 1]);
            packr[k - 1] = perm[k - 1];
            packc[k - 1] = perm2[k - 1];
            const double inv = 1.0 / f(k, k);
            for (int c = k + 1; c <= ncols; ++c) {
                f(k, c) *= inv;
                o(k, c) = std::fabs(f(k, c)) > tol;
                if (!o(k, c))
                    f(k, c) = 0.0;
            }
            for (int r = k + 1; r <= nrows; ++r) {
                const double l = f(r, k);
                if (!(std::fabs(l) > tol * scale[rows[r - 1] - 1])) {
                    f(r, k) = 0.0;
                    o(r, k) = 0;
                    continue;
                }
                o(r, k) = 1;
                for (int c = k + 1; c <= ncols; ++c)
                    if (o(k, c)) {
                        f(r, c) -= l * f(k, c);
                        o(r, c) = 1;
                    }
            }
        }
        q = k - 1;
        if (q == 0)
            return;
        // Line i of L (by rows) or U (by columns): from its first present
        // value among the pivots before it.
        auto store = [&](int n, const std::vector<int>& line, bool by_rows,
                         std::vector<int>& seg, std::vector<float>& val) {
            for (int i = 2; i <= n; ++i) {
                const int t = std::min(i - 1, q);
                auto at = [&](int j) {
                    return by_rows ? std::make_pair(i, j) : std::make_pair(j, i);
                };
                int j1 = 1;
                while (j1 <= t && !o(at(j1).first, at(j1).second))
                    ++j1;
                if (j1 > t)
                    continue;
                seg.insert(seg.end(), {line[i - 1], j1, t});
                for (int j = j1; j <= t; ++j)
                    val.push_back(static_cast<float>(f(at(j).first, at(j).second)));
            }
        };
        store(nrows, rows, true, Lseg, Lval);
        store(ncols, cols, false, Useg, Uval);
        for (int i = 1; i <= q; ++i)
            Diag[i - 1] = static_cast<float>(f(i, i));
        std::vector<double> cb;
        std::vector<unsigned char> cbon;
        for (int r = q + 1; r <= nrows; ++r)
            for (int c = q + 1; c <= ncols; ++c) {
                cb.push_back(f(r, c));
                cbon.push_back(o(r, c));
            }
        std::copy(cb.begin(), cb.end(), F.begin());
        std::copy(cbon.begin(), cbon.end(), on.begin());
        rows.erase(rows.begin(), rows.begin() + q);
        cols.erase(cols.begin(), cols.begin() + q);
    }
};

std::vector<int> saved_segments(const factor_half& h)
{
    std::vector<int> v;
    for (std::int64_t t = 0; t < h.nseg; ++t)
        v.insert(v.end(), {h.line[t], h.from[t], h.to[t]});
    return v;
}

}  // namespace

TEST(DirectFrontElimination, SameFrontAsStepByStep)
{
    // Random fronts with absent values and present zeros, rows that need
    // exchanges, rows and columns that are delayed, more or fewer rows and
    // columns beyond the fully summed ones, against the elimination done
    // step by step: the same pivots, segments, values and contribution
    // block, to the bit.
    unsigned seed = 5;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 100000) / 100000.0;
    };
    for (int n = 0; n < 120; ++n) {
        dir_use_sse2_kernels(n % 2 == 1);
        const int nc = 1 + n / 2 % 9;
        const int nrows = nc + static_cast<int>(next() * 13);
        const int ncols = nc + static_cast<int>(next() * 13);
        const double present = n % 3 == 0 ? 0.3 : 0.9, weak = n % 4 == 0 ? 0.0 : 3.0;
        SCOPED_TRACE(testing::Message() << "case " << n << ": " << nrows << " x " << ncols
                                        << ", " << nc << " fully summed"
                                        << (n % 2 == 1 ? ", 16-byte vectors" : ""));
        std::vector<double> v(nrows * ncols, 0.0);
        std::vector<unsigned char> fl(v.size(), 0);
        for (int i = 0; i < nrows * ncols; ++i) {
            if (next() < present) {
                fl[i] = 1;
                v[i] = next() < 0.05 ? 0.0 : next() - 0.5;
            }
            if (i / ncols == i % ncols && i / ncols < nc && n % 5 != 1) {
                fl[i] = 1;
                v[i] += weak;  // a strong diagonal takes its pivots in place
            }
        }
        if (n % 7 == 3)  // a zero row among the fully summed ones
            for (int c = 0; c < ncols; ++c)
                v[(nc / 2) * ncols + c] = 0.0;
        const front_run fr(nrows, ncols, nc, v, fl);
        const plain_front pf(fr, nrows, ncols, nc, v, fl);
        ASSERT_EQ(fr.q, pf.q);
        const int cb = (nrows - fr.q) * (ncols - fr.q);
        for (int i = 0; i < cb; ++i) {
            ASSERT_EQ(std::memcmp(&fr.F[i], &pf.F[i], sizeof(double)), 0) << i;
            ASSERT_EQ(fr.on[i], pf.on[i]) << i;
        }
        EXPECT_EQ(std::vector<int>(fr.rows.begin(), fr.rows.begin() + nrows - fr.q), pf.rows);
        EXPECT_EQ(std::vector<int>(fr.cols.begin(), fr.cols.begin() + ncols - fr.q), pf.cols);
        EXPECT_EQ(fr.perm, pf.perm);
        EXPECT_EQ(fr.perm2, pf.perm2);
        EXPECT_EQ(std::vector<int>(fr.packr.begin(), fr.packr.begin() + fr.q),
                  std::vector<int>(pf.packr.begin(), pf.packr.begin() + pf.q));
        EXPECT_EQ(std::vector<int>(fr.packc.begin(), fr.packc.begin() + fr.q),
                  std::vector<int>(pf.packc.begin(), pf.packc.begin() + pf.q));
        EXPECT_EQ(fr.Diag, pf.Diag);
        const factor_saved& fs = dir_factor_saved();
        EXPECT_EQ(saved_segments(fs.L), pf.Lseg);
        EXPECT_EQ(saved_segments(fs.U), pf.Useg);
        EXPECT_EQ(std::vector<float>(fs.L.val.data(), fs.L.val.data() + fs.L.nval), pf.Lval);
        EXPECT_EQ(std::vector<float>(fs.U.val.data(), fs.U.val.data() + fs.U.nval), pf.Uval);
    }
    dir_use_sse2_kernels(false);
}

TEST(DirectFrontPivoting, ChoiceOfPivotRowAndColumn)
{
    struct pivot_case {
        const char* name;
        std::vector<double> front;  // 3 x 3, two fully summed
        int q, row1, col1;          // pivots taken, first pivot's row and column
    };
    const pivot_case cases[] = {
        // Dominant diagonal: taken where it stands.
        {"diagonal above 0.9", {4, 1, 1, 1, 4, 1, 1, 1, 4}, 2, 1, 1},
        // Both rows have ratio 0.5: the earlier row wins, at its largest column.
        {"equal ratios", {0, 0.5, 1, 0.5, 0, 1, 1, 1, 1}, 2, 1, 2},
        // Equal maxima inside a row: the lower column.
        {"equal maxima", {0.3, 0.3, 1, 0.2, 0.1, 1, 1, 1, 1}, 2, 1, 1},
        // Row 1 below the threshold ratio, row 2 status 1: row 2 is the pivot.
        {"status 1 after status 0", {1e-7, 0, 1, 0, 0.5, 1, 1, 1, 1}, 1, 2, 2},
        // Row 2 ratio 0.5 beats row 1 ratio 0.2.
        {"best ratio", {0.2, 0, 1, 0.5, 0, 1, 1, 1, 1}, 1, 2, 1},
        // Largest values outside the summed part only: nothing eliminated.
        {"all passed over", {1e-7, 0, 1, 0, 1e-8, 1, 1, 1, 1}, 0, 0, 0},
    };
    for (const pivot_case& pc : cases) {
        SCOPED_TRACE(pc.name);
        front_run fr(3, 3, 2, pc.front);
        ASSERT_EQ(fr.q, pc.q);
        if (pc.q == 0) {
            // The front is its own contribution block; Diag untouched.
            for (std::size_t i = 0; i < pc.front.size(); ++i)
                EXPECT_EQ(fr.F[i], pc.front[i]);
            EXPECT_EQ(fr.Diag[0], -7.0f);
            EXPECT_EQ(dir_factor_saved().L.nseg + dir_factor_saved().U.nseg, 0);
            continue;
        }
        EXPECT_EQ(fr.packr[0], pc.row1);
        EXPECT_EQ(fr.packc[0], pc.col1);
        EXPECT_EQ(fr.perm[0], pc.row1);
        EXPECT_EQ(fr.perm2[0], pc.col1);
    }
}

TEST(DirectFrontPivoting, DropThresholdsOfPivotRowAndMultipliers)
{
    // Pivot 1 with scaled row values 1e-16 (dropped) and 2e-16 (kept);
    // multipliers against a row scale of 1: 1e-16 dropped, 3e-16 kept.
    front_run fr(3, 3, 1, {1, 1e-16, 2e-16, 1e-16, 1, 0, 3e-16, 0, 1});
    ASSERT_EQ(fr.q, 1);
    // Contribution block of rows 2, 3 and columns 2, 3 at the front's start.
    EXPECT_EQ(fr.on[0], 1);
    EXPECT_EQ(fr.F[0], 1.0);  // row 2 not updated: its multiplier dropped
    EXPECT_EQ(fr.F[1], 0.0);
    EXPECT_EQ(fr.F[2], 0.0);  // row 3, column 2: pivot-row value absent, no fill
    EXPECT_EQ(fr.on[2], 0);
    EXPECT_DOUBLE_EQ(fr.F[3], 1.0 - 3e-16 * 2e-16);
    const factor_saved& fs = dir_factor_saved();
    // L: only row 3 has a segment (row 2's multiplier is an absent zero).
    ASSERT_EQ(fs.L.nseg, 1);
    EXPECT_EQ(fs.L.line[0], 3);
    EXPECT_FLOAT_EQ(fs.L.val[0], 3e-16f);
    // U: only column 3 (column 2's value was dropped).
    ASSERT_EQ(fs.U.nseg, 1);
    EXPECT_EQ(fs.U.line[0], 3);
    EXPECT_FLOAT_EQ(fs.U.val[0], 2e-16f);
}

TEST(DirectFrontUpdate, EveryRowGetsTheValuesOfTheRule)
{
    // The rows below pivot 2 of fronts with absent values, against the rule
    // applied value by value: a multiplier at or below 1e-16 times its row's
    // scale (or NaN) becomes an absent zero, any other is marked present and
    // subtracts its multiple of the pivot row's present values (their flags
    // are merged at the end of the block). Widths around the vector
    // lengths, pivot rows with most and with few values present, and
    // multipliers that are not finite.
    const double inf = std::numeric_limits<double>::infinity();
    const double special[] = {1e-17, -1e-16, std::nan(""), inf, -inf, 3e-16};
    unsigned seed = 11;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 100000) / 100000.0;
    };
    const int nrows = 12, k = 2;
    for (bool sse2 : {false, true}) {
        dir_use_sse2_kernels(sse2);
        for (int ncols = 3; ncols <= 75; ncols += 4) {
            for (double present : {0.95, 0.1}) {
                SCOPED_TRACE(testing::Message()
                             << "ncols " << ncols << " present " << present
                             << (sse2 ? ", 16-byte vectors" : ""));
                std::vector<double> F(nrows * ncols, 0.0);
                std::vector<unsigned char> on(F.size(), 0);
                for (std::size_t i = 0; i < F.size(); ++i)
                    if (next() < (i / ncols == k - 1 ? present : 0.7)) {
                        F[i] = next() - 0.5;
                        on[i] = 1;
                    }
                for (int t = 0; t < 6; ++t) {  // multipliers of rows 3..8
                    F[(k + t) * ncols + k - 1] = special[t];
                    on[(k + t) * ncols + k - 1] = 1;
                }
                std::vector<int> rows(nrows), live;
                std::vector<double> scale(nrows, 1.0);
                for (int r = 0; r < nrows; ++r)
                    rows[r] = r + 1;
                for (int c = k; c < ncols; ++c)
                    if (on[(k - 1) * ncols + c])
                        live.push_back(c);
                std::vector<double> G = F;
                std::vector<unsigned char> gon = on;
                for (int r = k; r < nrows; ++r) {
                    double& lambda = G[r * ncols + k - 1];
                    if (!(std::fabs(lambda) > 1e-16 * scale[r])) {
                        lambda = 0.0;
                        gon[r * ncols + k - 1] = 0;
                        continue;
                    }
                    gon[r * ncols + k - 1] = 1;
                    for (int c : live)
                        G[r * ncols + c] -= lambda * G[(k - 1) * ncols + c];
                }
                dir_update_below_pivot({F.data(), on.data(), nrows, ncols, k, rows.data(),
                                        scale.data(), live.data(),
                                        static_cast<int>(live.size())});
                EXPECT_EQ(on, gon);
                for (std::size_t i = 0; i < F.size(); ++i)
                    ASSERT_EQ(std::memcmp(&F[i], &G[i], sizeof(double)), 0)
                        << "row " << i / ncols + 1 << " column " << i % ncols + 1 << ": " << F[i]
                        << " instead of " << G[i];
            }
        }
    }
    dir_use_sse2_kernels(false);
}

TEST(DirectFrontUpdate, LaterRowsGetThePivotsOneAfterTheOther)
{
    // Rows below the fully summed ones updated by all q pivots at the end,
    // against the rule applied pivot after pivot: the same drop tests and
    // values, with pivot rows of most and of few values present (one after
    // the other, so pairs of dense pivots and single ones alternate) and
    // multipliers that are not finite at either pivot of a pair.
    const double inf = std::numeric_limits<double>::infinity();
    unsigned seed = 23;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 100000) / 100000.0;
    };
    const int q = 7, nrows = q + 11;
    for (bool sse2 : {false, true}) {
        dir_use_sse2_kernels(sse2);
        for (int ncols = q + 1; ncols <= q + 40; ncols += 3) {
            SCOPED_TRACE(testing::Message()
                         << "ncols " << ncols << (sse2 ? ", 16-byte vectors" : ""));
            std::vector<double> F(nrows * ncols, 0.0);
            std::vector<unsigned char> on(F.size(), 0);
            std::vector<int> nlive(q, 0), rows(nrows), live(ncols);
            std::vector<double> scale(nrows, 1.0);
            for (int r = 0; r < nrows; ++r) {
                rows[r] = r + 1;
                const double present = r < q && (r / 2) % 2 == 1 ? 0.1 : 0.9;
                for (int c = r < q ? r + 1 : 0; c < ncols; ++c)
                    if (next() < present) {
                        F[r * ncols + c] = next() - 0.5;
                        on[r * ncols + c] = 1;
                        nlive[r < q ? r : 0] += r < q;
                    }
            }
            const double special[] = {inf, -inf, std::nan(""), 1e-17};
            for (int t = 0; t < 4; ++t) {
                F[(q + t) * ncols + 2 * t] = special[t];      // at the first of a pair
                F[(q + 4 + t) * ncols + 2 * t + 1] = special[t];  // at the second
            }
            std::vector<double> G = F;
            for (int r = q; r < nrows; ++r)
                for (int j = 0; j < q; ++j) {
                    double& l = G[r * ncols + j];
                    if (!(std::fabs(l) > 1e-16)) {
                        l = 0.0;
                        continue;
                    }
                    for (int c = j + 1; c < ncols; ++c)
                        if (on[j * ncols + c])
                            G[r * ncols + c] -= l * G[j * ncols + c];
                }
            dir_update_by_pivots({F.data(), on.data(), ncols, q + 1, nrows, q, rows.data(),
                                  scale.data(), nlive.data(), live.data()});
            for (std::size_t i = 0; i < F.size(); ++i) {
                ASSERT_EQ(std::memcmp(&F[i], &G[i], sizeof(double)), 0)
                    << "row " << i / ncols + 1 << " column " << i % ncols + 1 << ": " << F[i]
                    << " instead of " << G[i];
                if (i / ncols >= q && i % ncols < q) {  // multipliers' flags
                    ASSERT_EQ(on[i], G[i] != 0.0) << i;
                }
            }
        }
    }
    dir_use_sse2_kernels(false);
}

TEST(DirectTriangularSolve, SweepsOfTheDeliveredLayout)
{
    // n = 0 leaves w alone; no segments divide by the pivots.
    std::vector<double> w = {3.0, -8.0, 5.0};
    const std::vector<int> one = {1, 1, 1, 1};
    const std::vector<int> none = {1};
    solvelu21(nullptr, nullptr, nullptr, w.data(), one.data(), nullptr, nullptr, none.data(),
              one.data(), nullptr, nullptr, none.data(), 0);
    EXPECT_EQ(w, (std::vector<double>{3.0, -8.0, 5.0}));
    const std::vector<float> diag = {2.0f, -4.0f, 0.5f};
    solvelu21(nullptr, nullptr, diag.data(), w.data(), one.data(), nullptr, nullptr, none.data(),
              one.data(), nullptr, nullptr, none.data(), 3);
    EXPECT_EQ(w, (std::vector<double>{1.5, 2.0, 10.0}));

    // A dense factor of order 20 (long segments through the unrolled loops)
    // against the dense solve of the permuted matrix.
    const int n = 20;
    std::vector<double> a(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i * n + j] = i == j ? 30.0 : std::sin(1.0 + i * 7 + j * 3);
    const csr m = to_csr(a, n);
    const factor_result r = factorise(m, one_block_tree(n));
    ASSERT_EQ(r.nact, n);
    std::vector<double> b(n), pa(n * n);
    for (int i = 0; i < n; ++i) {
        b[i] = std::cos(i * 0.3);
        for (int j = 0; j < n; ++j)
            pa[i * n + j] = a[(r.perm[i] - 1) * n + (r.perm2[j] - 1)];
    }
    std::vector<double> x = b;
    solvelu21(r.Lval.data(), r.Uval.data(), r.Diag.data(), x.data(), r.Lptr.data(),
              r.Lfirst.data(), r.Llast.data(), r.Lpos.data(), r.Uptr.data(), r.Ufirst.data(),
              r.Ulast.data(), r.Upos.data(), n);
    EXPECT_LE(rel_error(x, dense_solve(pa, n, b)), 1e-6);
}
