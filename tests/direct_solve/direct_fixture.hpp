// Shared set-up of the direct-solver tests: matrices in complete-row
// storage, a dense LU reference, a nested-dissection block tree of a grid
// in level-group numbering, and the factorisation run stage by stage.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../shell/shell_fixture.hpp"
#include "direct_solver.hpp"
#include "factor_routines.hpp"
#include "../support/dense_solve.hpp"

namespace direct_test {

using shell_test::ns22;
using shell_test::to_ns22;

using test_support::dense_solve;

// A x - b through the row storage.
inline std::vector<double> residual(const ns22& m, const std::vector<double>& x,
                                    const std::vector<double>& b)
{
    std::vector<double> r(m.nd);
    int k = 0;
    for (int i = 0; i < m.nd; ++i) {
        double s = m.ad[i] * x[i];
        for (int t = 0; t < m.lnd[i]; ++t, ++k)
            s += m.alu[k] * x[m.lnt[k] - 1];
        r[i] = s - b[i];
    }
    return r;
}

inline double norm2(const std::vector<double>& v)
{
    double s = 0.0;
    for (double x : v)
        s += x * x;
    return std::sqrt(s);
}

inline double rel_error(const std::vector<double>& x, const std::vector<double>& ref)
{
    std::vector<double> d(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        d[i] = x[i] - ref[i];
    return norm2(d) / norm2(ref);
}

// Five-point operator of an nx x ny grid, vertex y*nx + x, densely: 4 + shift
// on the diagonal, -1 - c to the left and below, -1 + c to the right and above.
inline std::vector<double> grid_dense(int nx, int ny, double shift, double c = 0.0)
{
    const int n = nx * ny;
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const int p = y * nx + x;
            a[p * n + p] = 4.0 + shift;
            if (x > 0) a[p * n + p - 1] = -1.0 - c;
            if (x + 1 < nx) a[p * n + p + 1] = -1.0 + c;
            if (y > 0) a[p * n + p - nx] = -1.0 - c;
            if (y + 1 < ny) a[p * n + p + nx] = -1.0 + c;
        }
    return a;
}

// The same operator straight into row storage (for grids too big for dense).
inline ns22 grid_rows(int nx, int ny, double shift)
{
    ns22 m;
    m.nd = nx * ny;
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const int p = y * nx + x;
            m.ad.push_back(4.0 + shift);
            int count = 0;
            auto add = [&](int q) {
                m.alu.push_back(-1.0);
                m.lnt.push_back(q + 1);
                ++count;
            };
            if (y + 1 < ny) add(p + nx);
            if (x + 1 < nx) add(p + 1);
            if (x > 0) add(p - 1);
            if (y > 0) add(p - nx);
            m.lnd.push_back(count);
        }
    m.ns = static_cast<int>(m.alu.size());
    return m;
}

// Compressed rows with the diagonal, 1-based, from a dense matrix (the
// entries that are not zero, plus every diagonal).
struct csr {
    int n = 0;
    std::vector<int> ia, ja;
    std::vector<double> a;
};

inline csr to_csr(const std::vector<double>& dense, int n)
{
    csr m;
    m.n = n;
    m.ia.push_back(1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            if (dense[i * n + j] != 0.0 || i == j) {
                m.ja.push_back(j + 1);
                m.a.push_back(dense[i * n + j]);
            }
        m.ia.push_back(static_cast<int>(m.ja.size()) + 1);
    }
    return m;
}

// A block tree in level-group numbering (deepest group first).
struct block_tree {
    int ntot = 0, nparts = 0, nlev = 0;
    std::vector<int> perm, blkf, blkl, blkp, blklist, lev;
};

inline block_tree one_block_tree(int n)
{
    block_tree t;
    t.ntot = n;
    t.nparts = t.nlev = 1;
    for (int p = 1; p <= n; ++p)
        t.perm.push_back(p);
    t.blkf = {1};
    t.blkl = {n};
    t.blkp = {1, 1};
    t.lev = {1, 2};
    return t;
}

// Two leaves of one position each under a root of one: positions 1, 2 in
// group 1, position 3 in group 2.
inline block_tree two_leaves_tree(std::vector<int> perm)
{
    block_tree t;
    t.ntot = 3;
    t.nparts = 3;
    t.nlev = 2;
    t.perm = std::move(perm);
    t.blkf = {1, 2, 3};
    t.blkl = {1, 2, 3};
    t.blkp = {1, 1, 1, 3};
    t.blklist = {1, 2};
    t.lev = {1, 3, 4};
    return t;
}

// Nested dissection of an nx x ny grid by line separators, leaves of at
// most `leaf` vertices.
inline block_tree grid_tree(int nx, int ny, int leaf)
{
    struct node {
        std::vector<int> verts, kids;
        int depth;
    };
    std::vector<node> nodes;  // post-order
    std::function<int(int, int, int, int, int)> rec = [&](int x0, int x1, int y0, int y1,
                                                          int depth) -> int {
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0)
            return -1;
        node nd;
        nd.depth = depth;
        if (w * h <= leaf) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    nd.verts.push_back(y * nx + x + 1);
        } else if (w >= h) {
            const int xm = (x0 + x1) / 2;
            for (int k : {rec(x0, xm, y0, y1, depth + 1), rec(xm + 1, x1, y0, y1, depth + 1)})
                if (k >= 0)
                    nd.kids.push_back(k);
            for (int y = y0; y < y1; ++y)
                nd.verts.push_back(y * nx + xm + 1);
        } else {
            const int ym = (y0 + y1) / 2;
            for (int k : {rec(x0, x1, y0, ym, depth + 1), rec(x0, x1, ym + 1, y1, depth + 1)})
                if (k >= 0)
                    nd.kids.push_back(k);
            for (int x = x0; x < x1; ++x)
                nd.verts.push_back(ym * nx + x + 1);
        }
        nodes.push_back(nd);
        return static_cast<int>(nodes.size()) - 1;
    };
    rec(0, nx, 0, ny, 1);
    block_tree t;
    t.ntot = nx * ny;
    t.nparts = static_cast<int>(nodes.size());
    for (const node& nd : nodes)
        t.nlev = std::max(t.nlev, nd.depth);
    std::vector<int> order(t.nparts), newnum(t.nparts);
    for (int k = 0; k < t.nparts; ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return nodes[a].depth > nodes[b].depth; });
    for (int j = 0; j < t.nparts; ++j)
        newnum[order[j]] = j + 1;
    t.blkp.push_back(1);
    int g = 0;
    for (int j = 0; j < t.nparts; ++j) {
        const node& nd = nodes[order[j]];
        while (g < t.nlev + 1 - nd.depth) {
            t.lev.push_back(j + 1);
            ++g;
        }
        t.blkf.push_back(static_cast<int>(t.perm.size()) + 1);
        for (int v : nd.verts)
            t.perm.push_back(v);
        t.blkl.push_back(static_cast<int>(t.perm.size()));
        for (int k : nd.kids)
            t.blklist.push_back(newnum[k]);
        t.blkp.push_back(static_cast<int>(t.blklist.size()) + 1);
    }
    t.lev.push_back(t.nparts + 1);
    return t;
}

// The delivered factor of one factorisation.
struct factor_result {
    int ntot = 0, nact = 0, ierr = 0;
    std::int64_t kinf[9] = {};
    std::vector<int> perm, perm2, Lptr, Lfirst, Llast, Lpos, Uptr, Ufirst, Ulast, Upos;
    std::vector<float> Diag, Lval, Uval;
};

// Symbolic counts, stage 1 and the delivery, sized as the driver sizes them.
inline factor_result factorise(const csr& m, block_tree t, bool symbolic = true)
{
    factor_result r;
    r.ntot = m.n;
    if (symbolic)
        symb_razl_20(t.lev.data(), t.perm.data(), t.perm.data(), m.ia.data(), m.ja.data(),
                     t.blkf.data(), t.blkl.data(), t.nparts, t.nlev, t.blkp.data(),
                     t.blklist.data(), r.kinf, m.n, r.ierr);
    else {
        const std::int64_t n = m.n;
        r.kinf[2] = r.kinf[3] = 1 + n * (n - 1) / 2;
        r.kinf[4] = r.kinf[5] = n;
        r.kinf[6] = r.kinf[7] = n + 1;
        r.kinf[8] = n * n + 1;
    }
    r.perm = t.perm;
    r.perm2 = t.perm;
    r.Diag.assign(m.n, 0.0f);
    auto stage = [&](int k) {
        factor_test_21(t.lev.data(), r.perm.data(), r.perm2.data(), r.Diag.data(), r.Lval.data(),
                       r.Lptr.data(), r.Lfirst.data(), r.Llast.data(), r.Lpos.data(),
                       r.Uval.data(), r.Uptr.data(), r.Ufirst.data(), r.Ulast.data(),
                       r.Upos.data(), m.ia.data(), m.ja.data(), m.a.data(), t.blkf.data(),
                       t.blkl.data(), t.nparts, t.nlev, t.blkp.data(), t.blklist.data(), r.kinf,
                       m.n, k, r.ierr);
    };
    stage(1);
    r.nact = static_cast<int>(m.n - r.kinf[4]);
    // One half: pointers, bounds, values, each sized from the stage before.
    auto half = [&](int first_stage, std::vector<int>& ptr, std::vector<int>& from,
                    std::vector<int>& to, std::vector<int>& pos, std::vector<float>& val) {
        ptr.assign(r.nact + 1, 0);
        stage(first_stage);
        const int segments = ptr[r.nact] - 1;
        from.assign(segments, 0);
        to.assign(segments, 0);
        pos.assign(segments + 1, 0);
        stage(first_stage + 1);
        val.assign(pos[segments] - 1, 0.0f);
        stage(first_stage + 2);
    };
    half(2, r.Lptr, r.Lfirst, r.Llast, r.Lpos, r.Lval);
    half(5, r.Uptr, r.Ufirst, r.Ulast, r.Upos, r.Uval);
    return r;
}

// Dense L (with the pivots) and U (unit diagonal) of order nact.
inline void dense_factors(const factor_result& r, std::vector<double>& L, std::vector<double>& U)
{
    const int n = r.nact;
    L.assign(static_cast<std::size_t>(n) * n, 0.0);
    U.assign(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 1; i <= n; ++i) {
        L[(i - 1) * n + (i - 1)] = r.Diag[i - 1];
        U[(i - 1) * n + (i - 1)] = 1.0;
        for (int s = r.Lptr[i - 1]; s < r.Lptr[i]; ++s)
            for (int c = r.Lfirst[s - 1]; c <= r.Llast[s - 1]; ++c)
                L[(i - 1) * n + (c - 1)] = r.Lval[r.Lpos[s - 1] - 1 + c - r.Lfirst[s - 1]];
        for (int s = r.Uptr[i - 1]; s < r.Uptr[i]; ++s)
            for (int q = r.Ufirst[s - 1]; q <= r.Ulast[s - 1]; ++q)
                U[(q - 1) * n + (i - 1)] = r.Uval[r.Upos[s - 1] - 1 + q - r.Ufirst[s - 1]];
    }
}

// || P A Q - L U ||_F / || A ||_F over the factorised positions.
inline double factor_error(const csr& m, const factor_result& r)
{
    const int n = r.nact, nn = m.n;
    std::vector<double> A(static_cast<std::size_t>(nn) * nn, 0.0), L, U;
    for (int i = 1; i <= nn; ++i)
        for (int e = m.ia[i - 1]; e < m.ia[i]; ++e)
            A[(i - 1) * nn + (m.ja[e - 1] - 1)] += m.a[e - 1];
    dense_factors(r, L, U);
    double err = 0.0, norm = 0.0;
    for (double v : A)
        norm += v * v;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double lu = 0.0;
            for (int k = 0; k <= std::min(i, j); ++k)
                lu += L[i * n + k] * U[k * n + j];
            const double d = A[(r.perm[i] - 1) * nn + (r.perm2[j] - 1)] - lu;
            err += d * d;
        }
    return std::sqrt(err / norm);
}

// The log of the shell, written to a file of the work folder.
struct captured_log {
    selka_test::WorkFolder wf;
    captured_log() { shell_test::reset_shell(wf.file("direct.log").string()); }
    ~captured_log() { shell_test::reset_shell(); }
    std::string text()
    {
        ORX_LOGCLOSE();
        return wf.exists("direct.log") ? wf.read("direct.log") : std::string();
    }
};

}  // namespace direct_test
