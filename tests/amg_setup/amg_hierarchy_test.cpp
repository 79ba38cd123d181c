// The edge set-up as a whole: hierarchies on 2-D and 3-D meshes (transfers
// commute with the gradient, gradients stay the kernel of every level), the
// statistics lines, the stop rules and the table of faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "amg_setup_fixture.hpp"

namespace {

using amg_test::edge_case;
using amg_test::edge_mesh;

// Checks every stored level against its finer one.
void expect_sound_hierarchy(edge_case& c, std::mt19937& rng)
{
    const amg_store& st = c.s.store;
    ASSERT_GE(st.NLEV, 1);
    int nprev = c.a.n;
    std::vector<int> fs = c.mesh.s, fe = c.mesh.e;
    int ndsum = 0;
    for (int L = 1; L <= st.NLEV; ++L) {
        const amg_level& v = st.level[L - 1];
        SCOPED_TRACE("level " + std::to_string(L));
        EXPECT_LT(v.ND, nprev);
        EXPECT_GE(v.NS, 1);
        ndsum += v.ND;
        // P_e G_c phi = G_f (phi o AGG) for an integer phi: exact.
        int ncoarse = 0;
        for (int a : v.AGG)
            ncoarse = std::max(ncoarse, a);
        std::uniform_int_distribution<int> u(-20, 20);
        std::vector<double> phi(ncoarse);
        for (double& x : phi)
            x = u(rng);
        std::vector<double> gc = amg_test::gradient(v.EDGE_S, v.EDGE_E, phi);
        int pos = 0;
        for (int k = 0; k < nprev; ++k) {
            double pg = 0;
            for (int t = 0; t < v.PN[k]; ++t, ++pos)
                pg += v.PV[pos] * gc[v.PC[pos] - 1];
            int as = v.AGG[fs[k] - 1], ae = v.AGG[fe[k] - 1];
            ASSERT_GT(as, 0);
            ASSERT_GT(ae, 0);
            ASSERT_EQ(pg, phi[ae - 1] - phi[as - 1]) << "edge " << k + 1;
        }
        EXPECT_EQ(pos, v.NP);
        // With sigma 0 the coarse gradients are the kernel of A_L.
        std::vector<double> g = gc, y(v.ND, 0.0);
        double norm_a = 0, norm_g = 0, norm_y = 0;
        int p = 0;
        for (int i = 0; i < v.ND; ++i) {
            double row = std::fabs(v.AD[i]);
            y[i] = v.AD[i] * g[i];
            for (int t = 0; t < v.LND[i]; ++t, ++p) {
                y[i] += v.ALU[p] * g[v.LNT[p] - 1];
                row += std::fabs(v.ALU[p]);
            }
            norm_a = std::max(norm_a, row);
            norm_g += g[i] * g[i];
            norm_y += y[i] * y[i];
        }
        if (norm_g > 0) {
            EXPECT_LE(std::sqrt(norm_y) / (norm_a * std::sqrt(norm_g)), 1e-5);
        }
        fs = v.EDGE_S;
        fe = v.EDGE_E;
        nprev = v.ND;
    }
    EXPECT_EQ(st.NDSUM, ndsum);
}

}  // namespace

TEST(AmgHierarchy, EdgeHierarchiesIn2DAnd3D)
{
    std::mt19937 rng(3);
    struct mesh_case {
        const char* name;
        edge_mesh mesh;
    };
    mesh_case table[] = {
        {"quads", amg_test::plane_mesh(24, 20, false, &rng)},
        {"triangles", amg_test::plane_mesh(16, 16, true, &rng)},
        {"hexahedra", amg_test::hex_mesh(8, 8, 7, &rng)},
        {"two bodies", amg_test::join(amg_test::plane_mesh(12, 10, false, &rng),
                                      amg_test::hex_mesh(5, 5, 4, &rng))},
    };
    for (auto& m : table) {
        SCOPED_TRACE(m.name);
        amg_test::captured_log log;
        edge_case c(m.mesh, 0.0);
        c.param[34] = 20;   // coarsen down to 20 unknowns
        amg_setup& s = c.run();
        EXPECT_EQ(s.IERR, 0);
        expect_sound_hierarchy(c, rng);
        EXPECT_EQ(s.range[0], 1);
        EXPECT_LT(s.range[1], s.store.level[0].ND + 1);
    }
}

TEST(AmgHierarchy, StatisticsLines)
{
    amg_test::captured_log log;
    edge_case c(amg_test::plane_mesh(10, 10, false), 0.5);
    amg_setup& s = c.run();
    ASSERT_EQ(s.IERR, 0);
    auto lines = log.lines();
    ASSERT_GE(lines.size(), 4u);
    // 121 nodes, 220 edges, each edge coupled to the six others of its two
    // squares (boundary edges to three): 220 * 6 - 40 * 3 = 1200.
    EXPECT_EQ(lines[0], "ngd=000  nd=00000121  ns=00000440  nscf=00000000");
    EXPECT_EQ(lines[1], "ngd=000  nd=00000220  ns=00001200  nscf=00000000");
    EXPECT_EQ(lines[2].substr(0, 12), "ngd=001  nd=");
    const amg_level& v = s.store.level[0];
    char expected[120];
    std::snprintf(expected, sizeof expected, "ngd=001  nd=%08d  ns=%08d  nscf=%08d", v.ND, v.NS,
                  v.NP);
    EXPECT_EQ(lines[3], expected);
}

TEST(AmgHierarchy, StopRules)
{
    struct stop_case {
        const char* name;
        int slot;
        double value;
        int nlev;
        int ierr;
    };
    const stop_case table[] = {
        // The first level is below param(35): stored, and the loop ends.
        {"coarsest size", 35, 1e9, 1, 0},
        // One slot: the first level fills it.
        {"level limit", 26, 1, 1, 1046},
        {"two slots", 26, 2, 2, 1046},
        {"no slots", 26, 0.5, 0, 0},
    };
    for (const auto& t : table) {
        amg_test::captured_log log;
        edge_case c(amg_test::plane_mesh(20, 20, false), 0.0);
        c.param[34] = 10;
        c.param[t.slot - 1] = t.value;
        amg_setup& s = c.run();
        EXPECT_EQ(s.store.NLEV, t.nlev) << t.name;
        EXPECT_EQ(s.IERR, t.ierr) << t.name;
        if (t.ierr == 1046) {
            EXPECT_TRUE(log.has(" (amgsetup_dns2) W01046; too small mmm!!"));
        }
        int nd = 0;
        for (int L = 1; L <= s.store.NLEV; ++L)
            nd += s.store.level[L - 1].ND;
        EXPECT_EQ(s.store.NDSUM, nd) << t.name;
    }
}

TEST(AmgHierarchy, FaultTable)
{
    struct fault_case {
        const char* name;
        edge_mesh mesh;
        int slot;        // 0: none
        double value;
        int ierr;        // expected code, -1: below 10000 and a sound hierarchy
        const char* line;
    };
    edge_mesh loop = amg_test::plane_mesh(12, 12, false);
    fault_case table[] = {
        // More nodes than edges and more graph entries than NS.
        {"600-edge chain", amg_test::chain_mesh(600), 0, 0, -1, nullptr},
        // Deeper levels ask for more coarse entries than the first.
        {"param(21) -1", amg_test::plane_mesh(20, 20, false), 21, -1, -1, nullptr},
        {"param(29) 0.1", amg_test::plane_mesh(20, 20, false), 29, 0.1, 11010,
         " (amgsetup_dns2) E11010; too small mmsfcw. change param(29)"},
        {"param(19) 0", amg_test::plane_mesh(20, 20, false), 19, 0, 11030,
         " (amgsetup_dns2) E11030; node without one coarse node"},
        {"param(19) 3", amg_test::plane_mesh(20, 20, false), 19, 3, -1,
         " (amgsetup_dns2) W01200; invalid param(19). set param(19)=1"},
        // The magnitude rule: more strong entries than the default room, and
        // with room enough, rows of several coarse nodes.
        {"param(18) 1", amg_test::plane_mesh(20, 20, false), 18, 1, 11010,
         " (amgsetup_dns2) E11010; too small mmsfcw. change param(29)"},
        {"param(18) 1, param(29) 10", amg_test::plane_mesh(20, 20, false), 18, 1, 11030,
         " (amgsetup_dns2) E11030; node without one coarse node"},
        {"param(28) 1.5", amg_test::plane_mesh(20, 20, false), 28, 1.5, -1, nullptr},
        {"self-loop edge", loop, 0, 0, 11041, " (rcamg_dns22) E11041;"},
    };
    std::mt19937 rng(17);
    for (auto& f : table) {
        SCOPED_TRACE(f.name);
        amg_test::captured_log log;
        edge_case c(f.mesh, 0.0);
        if (std::string(f.name) == "self-loop edge")
            c.mesh.e[5] = c.mesh.s[5];   // after the node graph was made
        c.param[34] = 10;
        if (f.slot > 0)
            c.param[f.slot - 1] = f.value;
        if (std::string(f.name) == "param(18) 1, param(29) 10")
            c.param[28] = 10;
        amg_setup& s = c.run();
        if (f.ierr < 0) {
            EXPECT_LT(s.IERR, 10000);
            // The chain's coarse edges share no coupling: no level, no harm.
            if (std::string(f.name) != "600-edge chain")
                expect_sound_hierarchy(c, rng);
        } else {
            EXPECT_EQ(s.IERR, f.ierr);
        }
        if (f.line != nullptr) {
            EXPECT_TRUE(log.has(f.line));
        }
    }
}

TEST(AmgHierarchy, EveryWorkListFailureGives20200)
{
    edge_case c(amg_test::plane_mesh(8, 8, false), 0.0);
    c.param[34] = 10;
    amg_fail_take(0);
    c.run();
    ASSERT_EQ(c.s.IERR, 0);
    ASSERT_GE(c.s.store.NLEV, 2);
    int takes = amg_takes_seen();
    for (int k = 1; k <= takes; ++k) {
        amg_test::captured_log log;
        amg_fail_take(k);
        c.run();
        amg_fail_take(0);
        EXPECT_EQ(c.s.IERR, 20200) << "request " << k;
    }
}
