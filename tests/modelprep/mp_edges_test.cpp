// Heat-transfer boundary edges: where a thermal region meets the rest of
// the mesh, never the outer boundary; the radiation coefficient.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mp_edges.hpp"
#include "msh_fixture.hpp"

namespace {

mp_elem elem(const std::vector<int>& nodes)
{
    mp_elem e;
    e.type = nodes.size() == 3 ? 203 : 204;
    e.nnode = static_cast<int>(nodes.size());
    for (int k = 0; k < e.nnode; ++k)
        e.nodes[k] = nodes[k];
    return e;
}

// Lists A (all elements) and B (those flagged thermal), then the edges.
std::vector<mp_edge> boundary(const std::vector<std::vector<int>>& elems,
                              const std::vector<bool>& thermal)
{
    MpEdgeList all, th;
    for (const auto& e : elems)
        all.add_elem(elem(e));
    for (std::size_t i = 0; i < elems.size(); ++i)
        if (thermal[i])
            th.add_elem(elem(elems[i]));
    return mp_boundary_edges(all, th);
}

TEST(ModelprepEdges, ThermalTriangleInARingGivesItsThreeEdges)
{
    // Square 1-2-3-4 around the triangle 5-6-7, the ring in seven triangles.
    std::vector<std::vector<int>> elems = {{5, 6, 7}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7},
                                           {2, 7, 6}, {3, 4, 7}, {4, 5, 7}, {4, 1, 5}};
    std::vector<bool> thermal(elems.size(), false);
    thermal[0] = true;
    std::vector<mp_edge> b = boundary(elems, thermal);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ((std::vector<int>{b[0].a, b[0].b, b[1].a, b[1].b, b[2].a, b[2].b}),
              (std::vector<int>{5, 6, 6, 7, 7, 5}));

    // The whole mesh thermal: only the outer boundary, which exchanges nothing.
    EXPECT_TRUE(boundary(elems, std::vector<bool>(elems.size(), true)).empty());
}

TEST(ModelprepEdges, TwoThermalRegionsSideBySideShareNoEdge)
{
    // A 4 x 3 grid of quadrilaterals; cells (1, 1) and (2, 1) thermal.
    std::vector<selka_test::MshNode> nodes;
    std::vector<selka_test::MshElem> mesh;
    selka_test::msh_grid(4, 3, 1.0, false, [](int i, int j) { return j == 1 && (i == 1 || i == 2) ? 2 + i : 1; },
                         nodes, mesh);
    std::vector<std::vector<int>> elems;
    std::vector<bool> thermal;
    for (const auto& e : mesh) {
        elems.push_back(e.nodes);
        thermal.push_back(e.region != 1);
    }
    std::vector<mp_edge> b = boundary(elems, thermal);
    // The perimeter of the two-cell block: 2 + 1 + 2 + 1 edges. The edge
    // between the cells (nodes 8 and 13) is used by both.
    EXPECT_EQ(b.size(), 6u);
    for (const mp_edge& e : b)
        EXPECT_FALSE((e.a == 8 && e.b == 13) || (e.a == 13 && e.b == 8));
}

// The search as a plain scan of the lists, first match wins.
std::vector<mp_edge> boundary_by_scan(const std::vector<std::vector<int>>& elems,
                                      const std::vector<bool>& thermal)
{
    auto add = [](std::vector<mp_edge>& list, int a, int b) {
        for (mp_edge& e : list)
            if ((e.a == a || e.a == b) && (e.b == a || e.b == b)) {
                ++e.use;
                return;
            }
        list.push_back({a, b, 0});
    };
    std::vector<mp_edge> all, th;
    for (std::size_t i = 0; i < elems.size(); ++i)
        for (std::size_t k = 0; k < elems[i].size(); ++k) {
            int a = elems[i][k], b = elems[i][(k + 1) % elems[i].size()];
            add(all, a, b);
            if (thermal[i])
                add(th, a, b);
        }
    std::vector<mp_edge> out;
    for (const mp_edge& e : th) {
        bool outer = false;
        for (const mp_edge& o : all)
            outer = outer || (o.use == 0 && ((o.a == e.a && o.b == e.b) || (o.a == e.b && o.b == e.a)));
        if (e.use == 0 && !outer)
            out.push_back(e);
    }
    return out;
}

TEST(ModelprepEdges, HashedSearchKeepsTheOrderOfThePlainScan)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<selka_test::MshNode> nodes;
        std::vector<selka_test::MshElem> mesh;
        selka_test::msh_grid(9, 7, 1.0, trial % 2 == 0, [](int, int) { return 1; }, nodes, mesh);
        std::vector<std::vector<int>> elems;
        std::vector<bool> thermal;
        for (const auto& e : mesh) {
            elems.push_back(e.nodes);
            thermal.push_back(rng() % 3 == 0);
        }
        std::vector<mp_edge> got = boundary(elems, thermal), want = boundary_by_scan(elems, thermal);
        ASSERT_EQ(got.size(), want.size()) << trial;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].a == want[i].a && got[i].b == want[i].b) << trial << " " << i;
    }
}

TEST(ModelprepEdges, CoefficientOfConvectionAndRadiation)
{
    mp_analysis a;
    a.bkind = 1;
    a.bvalue = 10.0;
    EXPECT_EQ(mp_edge_coef(a, 300.0, 500.0), 10.0);
    a.bkind = 0;
    a.bvalue = 1.0;
    a.t_amb = 0.0;
    EXPECT_NEAR(mp_edge_coef(a, 0.0, 0.0), 5.67e-8 * 2 * 273.0 * 273.0 * 546.0, 1e-15);
    a.bvalue = 0.5;
    a.t_amb = 27.0;
    double ta = 300.0, tm = 373.0;   // nodes at 80 and 120
    EXPECT_NEAR(mp_edge_coef(a, 80.0, 120.0), 0.5 * 5.67e-8 * (ta * ta + tm * tm) * (ta + tm), 1e-12);
}

} // namespace
