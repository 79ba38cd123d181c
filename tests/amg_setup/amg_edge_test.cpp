// Edge numbering and edge transfers: the numbering example, orientations,
// the self-loop fault, and P_e G_c = G_f P_n on random aggregations of 2-D
// and 3-D meshes with reversed edges.
#include <gtest/gtest.h>

#include <set>

#include "amg_setup_fixture.hpp"

namespace {

using amg_test::edge_mesh;

// A node graph in row storage from adjacency lists.
struct graph {
    int n = 0;
    // Node numbers in lnt and positions in ia count from 1, and ia has n + 1 entries, the last one
    // past the end. The lists {2, 3}, {1}, {1} give lnd 2, 1, 1 and ia 1, 3, 4, 5.
    std::vector<int> lnd, lnt, ia;
};

graph from_lists(const std::vector<std::vector<int>>& adj)
{
    graph g;
    g.n = static_cast<int>(adj.size());
    g.ia.push_back(1);
    for (const auto& row : adj) {
        g.lnd.push_back(static_cast<int>(row.size()));
        g.lnt.insert(g.lnt.end(), row.begin(), row.end());
        g.ia.push_back(g.ia.back() + g.lnd.back());
    }
    return g;
}

struct edges {
    // g2h gives the 1-based edge number for each stored graph entry; s and e hold the start and
    // end node of each edge.
    std::vector<int> g2h, s, e;
    int ierr = 0;
};

edges number(const graph& g)
{
    // A symmetric graph stores an edge once from either end, so nnz entries make nnz / 2 edges:
    // four entries give two.
    int nnz = static_cast<int>(g.lnt.size());
    edges r{std::vector<int>(nnz), std::vector<int>(nnz / 2), std::vector<int>(nnz / 2)};
    mkghrs(r.g2h.data(), r.s.data(), r.e.data(), g.lnd.data(), g.lnt.data(), g.ia.data(), g.n,
           nnz, nnz / 2, r.ierr);
    return r;
}

struct edge_transfer {
    // Both matrices are packed row by row, with row lengths in pn and rn and 1-based columns in pc
    // and rc. The rows of P are fine edges, those of R coarse edges.
    std::vector<float> pv, rv;
    std::vector<int> pn, rn, pc, rc;
    int np = 0, nr = 0, ierr = 0;
};

// Transfers of the mesh's edges under the aggregation agg (1-based coarse
// nodes); h2 reads the mesh's orientation, otherwise the fine edges must be
// mkghrs's own numbering of the graph.
edge_transfer transfer(bool h2, const amg_test::node_graph& fine, int nnode,
                       const std::vector<int>& s, const std::vector<int>& e,
                       const std::vector<int>& agg, graph& cg, edges& ce)
{
    int nd = static_cast<int>(s.size());
    // The sets merge parallel links: several fine edges between the same two aggregates become one
    // coarse edge, and an edge inside an aggregate adds none. Taking the largest number as the
    // size requires a non-empty agg.
    std::vector<std::set<int>> adj(*std::max_element(agg.begin(), agg.end()));
    for (int k = 0; k < nd; ++k) {
        int a = agg[s[k] - 1], b = agg[e[k] - 1];
        if (a != b) {
            adj[a - 1].insert(b);
            adj[b - 1].insert(a);
        }
    }
    std::vector<std::vector<int>> lists;
    for (const auto& row : adj)
        lists.emplace_back(row.rbegin(), row.rend());   // unsorted on purpose
    cg = from_lists(lists);
    ce = number(cg);
    int ndc = static_cast<int>(ce.s.size());
    std::vector<int> ia(nnode + 1, 1);
    for (int i = 0; i < nnode; ++i)
        ia[i + 1] = ia[i] + fine.lndx[i];
    edge_transfer t;
    // A fine edge lies between at most two aggregates and so needs at most one coarse edge, which
    // makes nd enough room for the entries of P and of R. The filler 9 makes an entry left
    // unwritten show up in the comparisons.
    t.pv.assign(nd, 9);
    t.rv.assign(nd, 9);
    t.pn.assign(nd, 9);
    t.rn.assign(ndc, 9);
    t.pc.assign(nd, 9);
    t.rc.assign(nd, 9);
    auto member = h2 ? mkwght_h2 : mkwght_h;
    member(t.pv.data(), t.rv.data(), t.pn.data(), t.rn.data(), t.pc.data(), t.rc.data(),
           fine.lndx.data(), fine.lntx.data(), ia.data(), cg.lnd.data(), cg.lnt.data(),
           cg.ia.data(), agg.data(), fine.lg2h.data(), s.data(), e.data(), ce.g2h.data(),
           ce.s.data(), ce.e.data(), nnode, static_cast<int>(fine.lntx.size()), cg.n,
           static_cast<int>(cg.lnt.size()), nd, ndc, t.np, t.nr, t.ierr);
    return t;
}

// P_e (G_c phi) against G_f (phi o agg), entry by entry, and R against P^T.
void expect_commutes(const edge_transfer& t, const std::vector<int>& s, const std::vector<int>& e,
                     const std::vector<int>& agg, const edges& ce, std::mt19937& rng)
{
    int nd = static_cast<int>(s.size());
    // Whole-number potentials keep the differences and signed sums exact in floating point, so the
    // check below can demand equality instead of a tolerance.
    std::uniform_int_distribution<int> u(-50, 50);
    std::vector<double> phi(ce.s.empty() ? 0 : *std::max_element(agg.begin(), agg.end()));
    for (double& v : phi)
        v = u(rng);
    std::vector<double> gc = amg_test::gradient(ce.s, ce.e, phi);
    // Keyed by (fine edge, coarse edge), both 1-based, so that P and R can be compared although
    // one is packed by fine and the other by coarse edges.
    std::map<std::pair<int, int>, float> p, r;
    int pos = 0, crossing = 0;
    for (int k = 0; k < nd; ++k) {
        double pg = 0;
        for (int c = 0; c < t.pn[k]; ++c, ++pos) {
            pg += t.pv[pos] * gc[t.pc[pos] - 1];
            p[{k + 1, t.pc[pos]}] = t.pv[pos];
        }
        // With both ends in one aggregate this is 0, which an empty row of P reproduces; such an
        // edge does not count as crossing.
        double gp = phi[agg[e[k] - 1] - 1] - phi[agg[s[k] - 1] - 1];
        EXPECT_EQ(pg, gp) << "edge " << k + 1;
        crossing += agg[e[k] - 1] != agg[s[k] - 1];
    }
    EXPECT_EQ(t.np, crossing);
    EXPECT_EQ(t.nr, t.np);
    pos = 0;
    for (std::size_t g = 0; g < ce.s.size(); ++g)
        for (int c = 0; c < t.rn[g]; ++c, ++pos)
            r[{t.rc[pos], static_cast<int>(g) + 1}] = t.rv[pos];
    EXPECT_EQ(p, r);
}

}  // namespace

TEST(AmgEdges, NumberingFollowsSmallerNodeAndStoredOrder)
{
    // Row 1 introduces edge 1 as (1, 2) and edge 2 as (1, 3). Rows 2 and 3 hold only the mirrors,
    // which take over the numbers 1 and 2.
    edges r = number(from_lists({{2, 3}, {1}, {1}}));
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.g2h, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(r.s, (std::vector<int>{1, 1}));
    EXPECT_EQ(r.e, (std::vector<int>{2, 3}));
    // Unsorted rows keep their stored order.
    edges u = number(from_lists({{3, 2}, {3, 1}, {2, 1}}));
    EXPECT_EQ(u.s, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(u.e, (std::vector<int>{3, 2, 3}));
    // Row 2 stores 3 first, which is the new edge 3, then 1, the mirror of edge 2; row 3 holds the
    // mirrors of edges 3 and 1.
    EXPECT_EQ(u.g2h, (std::vector<int>{1, 2, 3, 2, 3, 1}));
    // An entry without its mirror is refused, not numbered at random.
    amg_test::captured_log log;
    // Node 1 lists node 3, but row 3 is empty.
    edges bad = number(from_lists({{2, 3}, {1}, {}}));
    EXPECT_EQ(bad.ierr, 11050);
}

TEST(AmgEdges, TransfersCommuteWithTheGradientOnRandomAggregations)
{
    std::mt19937 rng(99);
    const edge_mesh meshes[] = {amg_test::plane_mesh(5, 4, false, &rng),
                                amg_test::plane_mesh(4, 4, true, &rng),
                                amg_test::hex_mesh(3, 3, 2, &rng)};
    for (const edge_mesh& m : meshes)
        for (int trial = 0; trial < 5; ++trial) {
            int k = 2 + trial * 3;
            std::vector<int> agg(m.nnode);
            for (int i = 0; i < m.nnode; ++i)
                agg[i] = 1 + static_cast<int>(rng() % k);
            // A number carried by no node would leave an empty row in the coarse graph, so the
            // first k nodes are overwritten after the random draw.
            for (int c = 1; c <= k && c <= m.nnode; ++c)
                agg[c - 1] = c;   // every coarse node used
            amg_test::node_graph fine = amg_test::make_node_graph(m);
            graph cg;
            edges ce;
            edge_transfer t = transfer(true, fine, m.nnode, m.s, m.e, agg, cg, ce);
            ASSERT_EQ(t.ierr, 0);
            ASSERT_EQ(ce.ierr, 0);
            expect_commutes(t, m.s, m.e, agg, ce, rng);

            // The deeper levels' form: the fine edges as mkghrs numbers them.
            graph fg;
            std::vector<std::vector<int>> lists(m.nnode);
            int p = 0;
            for (int i = 0; i < m.nnode; ++i)
                for (int c = 0; c < fine.lndx[i]; ++c)
                    lists[i].push_back(fine.lntx[p++]);
            fg = from_lists(lists);
            edges fe = number(fg);
            // The graph itself stays the same, but its entries must now lead to the edge numbers
            // in fe instead of the mesh's, to agree with the fe.s and fe.e passed along with it.
            amg_test::node_graph own = fine;
            own.lg2h = fe.g2h;
            edge_transfer h = transfer(false, own, m.nnode, fe.s, fe.e, agg, cg, ce);
            ASSERT_EQ(h.ierr, 0);
            expect_commutes(h, fe.s, fe.e, agg, ce, rng);
        }
}

TEST(AmgEdges, ReversedEdgeFlipsItsSignAndASelfLoopFails)
{
    edge_mesh m = amg_test::plane_mesh(2, 1, false);
    amg_test::node_graph g = amg_test::make_node_graph(m);
    std::vector<int> agg = {1, 1, 2, 1, 1, 2};   // nodes 3 and 6 form the second aggregate
    graph cg;
    edges ce;
    edge_transfer t = transfer(true, g, m.nnode, m.s, m.e, agg, cg, ce);
    ASSERT_EQ(t.ierr, 0);
    std::vector<int> flipped_s = m.s, flipped_e = m.e;
    std::swap(flipped_s[4], flipped_e[4]);   // edge 5 (2, 3) given the other way round
    edge_transfer f = transfer(true, g, m.nnode, flipped_s, flipped_e, agg, cg, ce);
    ASSERT_EQ(f.ierr, 0);
    // Only the edges (2, 3) and (5, 6) join the two aggregates, so P has two entries. The first
    // belongs to the reversed edge and changes sign; the second must not move.
    ASSERT_EQ(t.np, 2);
    EXPECT_EQ(t.pv[0], -f.pv[0]);
    EXPECT_EQ(t.pv[1], f.pv[1]);

    std::vector<int> loop_e = m.e;
    // Edge 4 now starts and ends at one node, while g still describes the intact mesh, so the edge
    // list and the graph disagree.
    loop_e[3] = m.s[3];
    amg_test::captured_log log;
    edge_transfer bad = transfer(true, g, m.nnode, m.s, loop_e, agg, cg, ce);
    EXPECT_EQ(bad.ierr, 11041);
    EXPECT_TRUE(log.has(" (rcamg_dns22) E11041;"));
}
