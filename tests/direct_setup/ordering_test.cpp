// Nested-dissection ordering, separators and the level-ordered block tree,
// checked against brute-force properties and the hand-worked cases.
#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "direct_fixture.hpp"
#include "separator.hpp"
#include "setup_routines.hpp"

using namespace direct_test;

namespace {

using ivec = std::vector<int>;

struct tree {
    int ierr = 0, nparts = 0, nlev = 0;
    ivec perm, blklev, blkf, blkl, blkp, blklist, lev;
};

tree order_graph(const graph& g, bool levels)
{
    int n = g.n;
    tree t;
    t.perm.assign(n, 0);
    ivec blklev(n), blkf(n), blkl(n), blkp(2 * n), blklist(2 * n);
    t.nparts = split_gen20(t.perm.data(), blklev.data(), blkf.data(), blkl.data(), g.ia.data(),
                           g.ja.data(), blkp.data(), blklist.data(), n, t.ierr);
    t.nlev = *std::max_element(blklev.begin(), blklev.begin() + t.nparts);
    if (levels) {
        t.lev.assign(t.nlev + 1, 0);
        form_gr_jun20(blklev.data(), t.lev.data(), t.nlev, t.nparts, n, t.perm.data(),
                      blkf.data(), blkl.data(), blkp.data(), blklist.data(), t.ierr);
        for (int g = 1; g <= t.nlev; ++g)
            for (int j = t.lev[g - 1]; j < t.lev[g]; ++j)
                blklev[j - 1] = t.nlev + 1 - g;
    }
    t.blklev.assign(blklev.begin(), blklev.begin() + t.nparts);
    t.blkf.assign(blkf.begin(), blkf.begin() + t.nparts);
    t.blkl.assign(blkl.begin(), blkl.begin() + t.nparts);
    t.blkp.assign(blkp.begin(), blkp.begin() + t.nparts + 1);
    t.blklist.assign(blklist.begin(), blklist.begin() + t.blkp.back() - 1);
    return t;
}

ivec children(const tree& t, int k)
{
    return {t.blklist.begin() + t.blkp[k - 1] - 1, t.blklist.begin() + t.blkp[k] - 1};
}

// What every block tree must satisfy: perm is a permutation, the blocks
// tile 1..n, children are one level deeper, the children counts add up to
// nparts minus the roots, and no edge joins two blocks of which neither is
// an ancestor of the other (the separators separate).
void expect_valid_tree(const graph& g, const tree& t, const char* what)
{
    int n = g.n;
    ASSERT_EQ(t.ierr, 0) << what;
    ivec sorted = t.perm;
    std::sort(sorted.begin(), sorted.end());
    ivec ids(n);
    std::iota(ids.begin(), ids.end(), 1);
    ASSERT_EQ(sorted, ids) << what;
    ASSERT_EQ(t.blkf[0], 1) << what;
    ASSERT_EQ(t.blkl[t.nparts - 1], n) << what;
    ivec parent(t.nparts + 1, 0), block_at(n + 1, 0);
    for (int k = 1; k <= t.nparts; ++k) {
        ASSERT_LE(t.blkf[k - 1], t.blkl[k - 1]) << what;
        if (k > 1) {
            ASSERT_EQ(t.blkf[k - 1], t.blkl[k - 2] + 1) << what;
        }
        for (int p = t.blkf[k - 1]; p <= t.blkl[k - 1]; ++p)
            block_at[p] = k;
        for (int c : children(t, k)) {
            ASSERT_EQ(parent[c], 0) << what;
            parent[c] = k;
            EXPECT_EQ(t.blklev[c - 1], t.blklev[k - 1] + 1) << what;
        }
    }
    int roots = 0;
    for (int k = 1; k <= t.nparts; ++k) {
        if (parent[k] == 0) {
            ++roots;
            EXPECT_EQ(t.blklev[k - 1], 1) << what;
        }
    }
    EXPECT_EQ(t.blkp.back() - 1, t.nparts - roots) << what;
    ivec pos(n + 1);
    for (int p = 1; p <= n; ++p)
        pos[t.perm[p - 1]] = p;
    auto ancestor = [&](int a, int b) { // a is b or above it
        for (; b != 0; b = parent[b])
            if (b == a)
                return true;
        return false;
    };
    for (int v = 1; v <= n; ++v)
        for (int e = g.ia[v - 1]; e < g.ia[v]; ++e) {
            int a = block_at[pos[v]], b = block_at[pos[g.ja[e - 1]]];
            ASSERT_TRUE(ancestor(a, b) || ancestor(b, a))
                << what << ": edge " << v << "-" << g.ja[e - 1] << " joins blocks " << a
                << " and " << b;
        }
}

// Post-order: every child precedes its parent and each subtree covers one
// contiguous range ending at the parent's last position.
void expect_post_order(const tree& t, const char* what)
{
    for (int k = 1; k <= t.nparts; ++k) {
        ivec kids = children(t, k);
        int first = t.blkf[k - 1];
        for (int c : kids) {
            EXPECT_LT(c, k) << what;
            first = std::min(first, t.blkf[c - 1]);
        }
        // The children are listed from the last position to the first.
        for (std::size_t i = 1; i < kids.size(); ++i)
            EXPECT_GT(kids[i - 1], kids[i]) << what;
        if (!kids.empty()) {
            EXPECT_EQ(t.blkl[kids.front() - 1] + 1, t.blkf[k - 1]) << what;
        }
    }
}

// Level order: group g holds the blocks of depth nlev + 1 - g, children of
// group g lie in group g - 1.
void expect_level_order(const tree& t, const char* what)
{
    ASSERT_EQ(t.lev.front(), 1) << what;
    ASSERT_EQ(t.lev.back(), t.nparts + 1) << what;
    for (int g = 1; g <= t.nlev; ++g)
        for (int j = t.lev[g - 1]; j < t.lev[g]; ++j)
            for (int c : children(t, j)) {
                EXPECT_GE(c, t.lev[g - 2]) << what;
                EXPECT_LT(c, t.lev[g - 1]) << what;
            }
}

struct named_graph {
    const char* what;
    graph g;
};

std::vector<named_graph> property_graphs()
{
    return {
        {"grid 12 x 9", grid_graph(12, 9)},
        {"grid 40 x 40", grid_graph(40, 40)},
        {"path of 50", path_graph(50)},
        {"star of 30", star_graph(30)},
        {"random geometric 400", random_geometric(400, 0.09, 3)},
        {"random geometric 1500", random_geometric(1500, 0.05, 11)},
        {"union of a grid and a path", disjoint_union(grid_graph(8, 8), path_graph(20), 5)},
        {"union of geometric graphs",
         disjoint_union(random_geometric(300, 0.1, 1), random_geometric(200, 0.02, 2), 9)},
    };
}

} // namespace

TEST(DirectOrdering, BlockTreesHoldTheirPropertiesBeforeAndAfterLevelOrder)
{
    for (const auto& [what, g] : property_graphs()) {
        tree post = order_graph(g, false);
        expect_valid_tree(g, post, what);
        expect_post_order(post, what);
        tree levelled = order_graph(g, true);
        expect_valid_tree(g, levelled, what);
        expect_level_order(levelled, what);
        EXPECT_EQ(levelled.nparts, post.nparts) << what;
    }
}

TEST(DirectOrdering, TheTopSeparatorOfAGridIsAtMostTwoRows)
{
    for (int n : {10, 17, 30}) {
        tree t = order_graph(grid_graph(n, n), false);
        ASSERT_EQ(t.ierr, 0);
        int top = t.blkl[t.nparts - 1] - t.blkf[t.nparts - 1] + 1;
        EXPECT_LE(top, 2 * n) << n;
        EXPECT_GE(children(t, t.nparts).size(), 2u) << n;
    }
}

TEST(DirectOrdering, HandWorkedCases)
{
    struct row {
        const char* what;
        graph g;
        ivec perm, blklev, blkf, blkl, blkp, blklist;
    };
    const row rows[] = {
        {"one vertex", from_edges(1, {}), {1}, {1}, {1}, {1}, {1, 1}, {}},
        {"two vertices with an edge", from_edges(2, {{1, 2}}), {1, 2}, {1}, {1}, {2}, {1, 1}, {}},
        {"two vertices without", from_edges(2, {}), {2, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 1, 1},
         {}},
        {"no edges: reversed, all roots", from_edges(4, {}), {4, 3, 2, 1}, {1, 1, 1, 1},
         {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 1, 1, 1, 1}, {}},
        {"path of three", path_graph(3), {3, 1, 2}, {2, 2, 1}, {1, 2, 3}, {1, 2, 3},
         {1, 1, 1, 3}, {2, 1}},
        {"complete graph: one block", complete_graph(6), {1, 2, 3, 4, 5, 6}, {1}, {1}, {6},
         {1, 1}, {}},
        {"star: vertex 1 sees all, one block", star_graph(7), {1, 2, 3, 4, 5, 6, 7}, {1}, {1},
         {7}, {1, 1}, {}},
        // The component of vertex 1 takes the last positions; the path
        // 3-4-5 is cut by 4.
        {"components {1,2} and {3,4,5}", from_edges(5, {{1, 2}, {3, 4}, {4, 5}}),
         {5, 3, 4, 1, 2}, {2, 2, 1, 1}, {1, 2, 3, 4}, {1, 2, 3, 5}, {1, 1, 1, 3, 3}, {2, 1}},
    };
    for (const auto& r : rows) {
        tree t = order_graph(r.g, false);
        ASSERT_EQ(t.ierr, 0) << r.what;
        EXPECT_EQ(t.perm, r.perm) << r.what;
        EXPECT_EQ(t.blklev, r.blklev) << r.what;
        EXPECT_EQ(t.blkf, r.blkf) << r.what;
        EXPECT_EQ(t.blkl, r.blkl) << r.what;
        EXPECT_EQ(t.blkp, r.blkp) << r.what;
        EXPECT_EQ(t.blklist, r.blklist) << r.what;
    }
}

TEST(DirectOrdering, LevelNumberingOfTheWorkedTrees)
{
    // The path of three: nothing moves.
    tree path = order_graph(path_graph(3), true);
    EXPECT_EQ(path.lev, (ivec{1, 3, 4}));
    EXPECT_EQ(path.perm, (ivec{3, 1, 2}));
    EXPECT_EQ(path.blklist, (ivec{2, 1}));

    // Root R (block 5) with a leaf C1 (1) and C2 (4), C2 with leaves G1 (2)
    // and G2 (3); one position each, vertex v at position v.
    ivec blklev{2, 3, 3, 2, 1}, lev(4), perm{1, 2, 3, 4, 5};
    ivec blkf{1, 2, 3, 4, 5}, blkl{1, 2, 3, 4, 5};
    ivec blkp{1, 1, 1, 1, 3, 5}, blklist{3, 2, 4, 1};
    int ierr = 0;
    form_gr_jun20(blklev.data(), lev.data(), 3, 5, 5, perm.data(), blkf.data(), blkl.data(),
                  blkp.data(), blklist.data(), ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(lev, (ivec{1, 3, 5, 6}));
    EXPECT_EQ(perm, (ivec{2, 3, 1, 4, 5}));
    EXPECT_EQ(blkp, (ivec{1, 1, 1, 1, 3, 5}));
    EXPECT_EQ(blklist, (ivec{2, 1, 4, 3}));

    // Without children every block is a root: one group, nothing moves.
    tree flat = order_graph(from_edges(3, {}), true);
    EXPECT_EQ(flat.lev, (ivec{1, 4}));
    EXPECT_EQ(flat.perm, (ivec{3, 2, 1}));
}

TEST(DirectSeparator, OneCutSeparatesAndLaysTheSeparatorLast)
{
    for (const auto& [what, g] : property_graphs()) {
        int m = g.n;
        // Only connected graphs are cut whole.
        ivec q(m + 2, 0), order(m), comp(m), w1(m), w2(m), next(m), prev(m);
        svyaznost(g.ia.data(), g.ja.data(), q.data(), order.data(), comp.data(), w1.data(),
                  w2.data(), next.data(), prev.data(), m);
        if (q[0] != 1)
            continue;
        ivec level(m), front(m), nxt(m);
        int res[2], start = 1, previous = 1;
        for (;;) {
            farest(g.ia.data(), g.ja.data(), res, level.data(), front.data(), nxt.data(), start,
                   m);
            if (res[1] == previous)
                break;
            previous = res[1];
            start = res[0];
        }
        if (res[1] < 2)
            continue;
        ivec divinfo(m + 2), w(5 * m), hist(refine_pass_count(m) + 1), snext(m), sprev(m),
            label(m);
        divinfo[2] = res[0];
        divinfo[3] = start;
        bunkatsu2(g.ia.data(), g.ja.data(), m, divinfo.data(), order.data(), w.data(),
                  hist.data(), snext.data(), sprev.data(), label.data());
        int p = divinfo[0];
        ASSERT_GE(p, 2) << what;
        ivec sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 1; i <= m; ++i)
            ASSERT_EQ(sorted[i - 1], i) << what;
        // Piece t (label t) occupies positions divinfo(p + 2 - t) ..; the
        // separator is piece 1, at the end.
        EXPECT_EQ(divinfo[1], 1) << what;
        for (int t = 1; t <= p; ++t) {
            int first = divinfo[p + 1 - t];
            int last = t == 1 ? m : divinfo[p + 2 - t] - 1;
            for (int i = first; i <= last; ++i)
                EXPECT_EQ(label[order[i - 1] - 1], t) << what;
        }
        for (int v = 1; v <= m; ++v)
            for (int e = g.ia[v - 1]; e < g.ia[v]; ++e) {
                int a = label[v - 1], b = label[g.ja[e - 1] - 1];
                EXPECT_TRUE(a == b || a == 1 || b == 1) << what;
            }
    }
}

TEST(DirectSeparator, PathOfThreeAndThePassCounts)
{
    graph g = path_graph(3);
    ivec divinfo(6), order(3), w(15), hist(21, -1), snext(3), sprev(3), label(3);
    divinfo[2] = 1;
    divinfo[3] = 3;
    bunkatsu2(g.ia.data(), g.ja.data(), 3, divinfo.data(), order.data(), w.data(), hist.data(),
              snext.data(), sprev.data(), label.data());
    EXPECT_EQ(order, (ivec{3, 1, 2}));
    EXPECT_EQ((ivec(divinfo.begin(), divinfo.begin() + 4)), (ivec{3, 1, 2, 3}));
    // The separator stays one vertex; the passes stop after pass 5.
    EXPECT_EQ((ivec(hist.begin(), hist.begin() + 7)), (ivec{1, 1, 1, 1, 1, 1, -1}));

    struct row {
        int m, passes;
    };
    for (auto [m, passes] : {row{3, 20}, row{399, 20}, row{400, 20}, row{401, 20},
                             row{440, 20}, row{441, 21}, row{10000, 100}})
        EXPECT_EQ(refine_pass_count(m), passes) << m;
}

TEST(DirectSeparator, MovesOnTheSeparatorList)
{
    // A path 1-2-3-4-5 with sides {1, 2}, {5} and the separator {3, 4}.
    graph g = path_graph(5);
    ivec label{1, 1, 3, 3, 2}, snext{-1, -1, 4, -1, -1}, sprev(5, -1);
    ivec divinfo{2, 3, 2, 1, 0, 0}, enter(5), leave(5);
    // Moving 4 to side 2 brings nothing in and lets nothing else go.
    remove2(g.ia.data(), g.ja.data(), label.data(), divinfo.data(), 4, enter.data(),
            leave.data(), 1, 2, 3, 4);
    EXPECT_EQ(divinfo[4], 0);
    EXPECT_EQ(divinfo[5], 1);
    EXPECT_EQ(label, (ivec{1, 1, 3, 3, 2}));
    // Moving 3 to side 2 brings 2 in; only separator vertices next to 2
    // could leave, and 4 is not one of them.
    remove2(g.ia.data(), g.ja.data(), label.data(), divinfo.data(), 3, enter.data(),
            leave.data(), 1, 2, 3, 4);
    EXPECT_EQ(divinfo[4], 1);
    EXPECT_EQ(divinfo[5], 1);
    EXPECT_EQ(enter[0], 2);
    EXPECT_EQ(leave[0], 3);
    EXPECT_EQ(label, (ivec{1, 1, 3, 3, 2}));

    // Trimming toward side 1 gives 4 (no side-1 neighbour) to side 2.
    youbun_von(g.ia.data(), g.ja.data(), snext.data(), label.data(), divinfo.data(), 1, 2, 4);
    EXPECT_EQ(divinfo[0], 1);
    EXPECT_EQ(divinfo[1], 3);
    EXPECT_EQ(divinfo[3], 2);
    EXPECT_EQ(label, (ivec{1, 1, 3, 2, 2}));

    // A shift into side 1 that would swallow it is not made: side 1 {1, 2}
    // gives one candidate (2), so the shift goes through; a second one
    // would take the last vertex of side 1 and is refused.
    ivec cand(5);
    shift1(g.ia.data(), g.ja.data(), snext.data(), cand.data(), label.data(), divinfo.data(), 1,
           2, 3, 4, 3, 4);
    EXPECT_EQ(label, (ivec{1, 3, 2, 2, 2}));
    EXPECT_EQ((ivec(divinfo.begin(), divinfo.begin() + 4)), (ivec{1, 2, 1, 3}));
    shift1(g.ia.data(), g.ja.data(), snext.data(), cand.data(), label.data(), divinfo.data(), 1,
           2, 3, 4, 3, 4);
    EXPECT_EQ(label, (ivec{1, 3, 2, 2, 2}));
    EXPECT_EQ((ivec(divinfo.begin(), divinfo.begin() + 4)), (ivec{1, 2, 1, 3}));

    // List links: insert after the head, remove the head.
    ivec sn{-1, -1, -1, -1, -1}, sp{-1, -1, -1, -1, -1}, info{1, 3, 0, 0, 0, 0};
    ivec add{5, 1};
    insertarr(sn.data(), sp.data(), add.data(), info.data(), 2);
    EXPECT_EQ(sn, (ivec{-1, -1, 5, -1, 1}));
    EXPECT_EQ(sp, (ivec{5, -1, -1, -1, 3}));
    ivec drop{3};
    removearr(sn.data(), sp.data(), drop.data(), info.data(), 1);
    EXPECT_EQ(info[1], 5);
    EXPECT_EQ(sn[2], -1);
    EXPECT_EQ(sp[4], -1);
}

TEST(DirectSeparator, SymmetryCheckNamesAnAsymmetricGraph)
{
    graph g = path_graph(4);
    {
        log_capture log;
        is_symm(g.ia.data(), g.ja.data(), g.n);
        EXPECT_TRUE(log.lines().empty());
    }
    ivec ia{1, 2, 2, 2}, ja{2}; // 1 -> 2 only
    log_capture log;
    is_symm(ia.data(), ja.data(), 3);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{" Nesimmetrichnyj graf!!! 3"}));
}
