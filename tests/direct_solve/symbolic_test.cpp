// Symbolic counts: the one-block formulas, the three-vertex path, and the
// bound on the exact fill of an elimination-graph reference.
#include <gtest/gtest.h>

#include "direct_fixture.hpp"

using namespace direct_test;

namespace {

// Exact entries strictly below the diagonal of L when the symmetric
// pattern of m is eliminated in the order perm.
std::int64_t exact_lower_count(const csr& m, const std::vector<int>& perm)
{
    const int n = m.n;
    std::vector<int> pos(n);
    for (int p = 0; p < n; ++p)
        pos[perm[p] - 1] = p;
    std::vector<char> g(static_cast<std::size_t>(n) * n, 0);
    for (int i = 1; i <= n; ++i)
        for (int e = m.ia[i - 1]; e < m.ia[i]; ++e) {
            const int a = pos[i - 1], b = pos[m.ja[e - 1] - 1];
            g[a * n + b] = g[b * n + a] = 1;
        }
    std::int64_t count = 0;
    for (int k = 0; k < n; ++k) {
        std::vector<int> up;
        for (int i = k + 1; i < n; ++i)
            if (g[i * n + k])
                up.push_back(i);
        count += static_cast<std::int64_t>(up.size());
        for (int a : up)
            for (int b : up)
                g[a * n + b] = 1;
    }
    return count;
}

std::int64_t run_symbolic(const csr& m, const block_tree& t, std::int64_t* kinf)
{
    int ierr = 0;
    symb_razl_20(t.lev.data(), t.perm.data(), t.perm.data(), m.ia.data(), m.ja.data(),
                 t.blkf.data(), t.blkl.data(), t.nparts, t.nlev, t.blkp.data(),
                 t.blklist.data(), kinf, m.n, ierr);
    return ierr;
}

}  // namespace

TEST(DirectSymbolic, OneBlockCountsFollowTheDenseFormulas)
{
    const int n = 7;
    const csr m = to_csr(grid_dense(7, 1, 0.0), n);
    std::int64_t kinf[9] = {};
    ASSERT_EQ(run_symbolic(m, one_block_tree(n), kinf), 0);
    EXPECT_EQ(kinf[2], 1 + n * (n - 1) / 2);
    EXPECT_EQ(kinf[3], 1 + n * (n - 1) / 2);
    EXPECT_EQ(kinf[4], n);
    EXPECT_EQ(kinf[5], n);
    EXPECT_EQ(kinf[6], n + 1);
    EXPECT_EQ(kinf[7], n + 1);
    EXPECT_EQ(kinf[8], n * n + 1);
}

TEST(DirectSymbolic, PathOfThreeVerticesInTwoGroups)
{
    // Path 1-2-3 ordered (3, 1, 2): positions 1 and 2 leaves, 3 the root.
    csr m;
    m.n = 3;
    m.ia = {1, 3, 6, 8};
    m.ja = {1, 2, 1, 2, 3, 2, 3};
    m.a.assign(7, 1.0);
    const block_tree t = two_leaves_tree({3, 1, 2});
    std::int64_t kinf[9] = {};
    ASSERT_EQ(run_symbolic(m, t, kinf), 0);
    EXPECT_EQ(kinf[2], 3);
    EXPECT_EQ(kinf[4], 3);
    EXPECT_EQ(kinf[6], 4);
    EXPECT_EQ(kinf[8], 6);
    EXPECT_EQ(kinf[3], kinf[2]);
    EXPECT_EQ(kinf[5], kinf[4]);
    EXPECT_EQ(kinf[7], kinf[6]);

    // The structures as vertices; the link array is clear after each call.
    const std::vector<int> iperm = {2, 3, 1};
    std::vector<int> out(9, 0), ptr = {1, 3, 5}, len(3, 0), link(3, 0);
    kuttuk(m.ia.data(), m.ja.data(), t.perm.data(), iperm.data(), out.data(), out.data(),
           ptr.data(), len.data(), t.blkp.data(), t.blklist.data(), link.data(), 1, 1, 1);
    EXPECT_EQ(len[0], 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 2);
    kuttuk(m.ia.data(), m.ja.data(), t.perm.data(), iperm.data(), out.data(), out.data(),
           ptr.data(), len.data(), t.blkp.data(), t.blklist.data(), link.data(), 2, 2, 2);
    EXPECT_EQ(len[1], 2);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 2);
    // The root sees its children's lists; their entries at or below it add nothing.
    kuttuk(m.ia.data(), m.ja.data(), t.perm.data(), iperm.data(), out.data(), out.data(),
           ptr.data(), len.data(), t.blkp.data(), t.blklist.data(), link.data(), 3, 3, 3);
    EXPECT_EQ(len[2], 1);
    EXPECT_EQ(out[4], 2);
    EXPECT_EQ(link, std::vector<int>(3, 0));
}

TEST(DirectSymbolic, LowerCountBoundsTheExactFillOfGridOrderings)
{
    struct grid_case {
        int nx, ny, leaf;
    };
    for (const grid_case c : {grid_case{12, 12, 6}, grid_case{17, 9, 4}, grid_case{5, 23, 10}}) {
        const csr m = to_csr(grid_dense(c.nx, c.ny, 0.0), c.nx * c.ny);
        const block_tree t = grid_tree(c.nx, c.ny, c.leaf);
        std::int64_t kinf[9] = {};
        ASSERT_EQ(run_symbolic(m, t, kinf), 0);
        const std::int64_t exact = exact_lower_count(m, t.perm);
        EXPECT_GE(kinf[2], exact) << c.nx << "x" << c.ny;
        EXPECT_EQ(kinf[3], kinf[2]);  // symmetric pattern
        // Not a dense bound: nested dissection keeps it well below n^2/2.
        EXPECT_LT(kinf[2], static_cast<std::int64_t>(m.n) * m.n / 4) << c.nx << "x" << c.ny;
    }
}
