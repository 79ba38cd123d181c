// Numbering of the circuit unknowns.
#include <gtest/gtest.h>

#include "circ_fixtures.hpp"

using namespace circ_test;

namespace {

// Makes one two-line record: the number with seven constants, then the two nodes. The constants
// are the same for every branch, since the numbering tests vary just the couplings and the nodes.
std::string branch(int novlt, int node1, int node2)
{
    return std::to_string(novlt) + " 1.0 0.0 1.0 0.0 0.0 0.0 1.0\n" + std::to_string(node1) + " " +
           std::to_string(node2) + "\n";
}

// Property p driven by the listed branches (direction along z).
std::string driven(int p, std::initializer_list<int> branches)
{
    // The closing "0 0" ends this property's branch list; the caller still has to add "0 0 0"
    // after the last property.
    std::string s = std::to_string(p) + " 1 0\n";
    for (int b : branches)
        s += std::to_string(b) + " 1\n0 0.0 0.0 1.0 1.0\n";
    return s + "0 0\n";
}

} // namespace

// Branches that drive regions come first, each group in number order.
TEST(CircdrvNumbering, CoupledBranchesAreNumberedFirst)
{
    circdrv_tables t;
    // Property 2 with branch 3 is listed before property 1 with branch 1, yet the unknowns follow
    // branch numbers: coupled 1 and 3 get 1 and 2, then 2 and 4 get 3 and 4.
    t_volt2_counts n = read_and_number(
        t, cc_of(2, 0, 10),
        "10\n" + driven(2, {3}) + driven(1, {1}) + "0 0 0\n" + branch(1, 1, 2) + branch(2, 2, 3) +
            branch(3, 3, 4) + branch(4, 4, 1) + end_branches);
    EXPECT_EQ(t.iu_vlt[0], 1);
    EXPECT_EQ(t.iu_vlt[2], 2);
    EXPECT_EQ(t.iu_vlt[1], 3);
    EXPECT_EQ(t.iu_vlt[3], 4);
    EXPECT_EQ(n.nvoltve, 2);
    EXPECT_EQ(n.nvoltv, 4);
    EXPECT_EQ(n.nvoltg, 0);
    EXPECT_EQ(n.nvoltm, 4);
    // The sum is 0 groups + 4 branches + 4 nodes; nvoltve is a part of nvoltv and is not added
    // again. The branches form a ring, so each node has two ends and none becomes the ground.
    EXPECT_EQ(t_volt_nvolt(n), 8);
}

TEST(CircdrvNumbering, GradGroupsAreNumberedInGroupOrder)
{
    circdrv_tables t;
    // Regions 1 and 3 share group 7 and so share one unknown. Group 3 is numbered first although
    // it is read after group 7; the tables are indexed by group number less 1.
    t_volt2_counts n = read_and_number(t, cc_of(2, 1, 10),
                                       "10\n1 -1 7\n2 -1 3\n3 -1 7\n0 0 0\n" + end_branches);
    EXPECT_EQ(n.nvoltg, 2);
    EXPECT_EQ(t.iu_grd[2], 1);
    EXPECT_EQ(t.iu_grd[6], 2);
    EXPECT_EQ(n.nvoltv, 0);
    EXPECT_EQ(n.nvoltm, 0);
}

// A node with one branch end is the reference; two or more ends make an
// unknown; node 0 is no node.
TEST(CircdrvNumbering, NodeWithOneBranchEndIsTheGround)
{
    circdrv_tables t;
    std::string log;
    // The ends count as one at node 5, three at node 2 and two at node 3, so node 5 is the ground
    // and keeps 0 in iu_vltm.
    t_volt2_counts n = read_and_number(
        t, cc_of(2, 0, 10),
        "10\n0 0 0\n" + branch(1, 5, 2) + branch(2, 2, 3) + branch(3, 2, 0) + branch(4, 3, 0) +
            end_branches,
        &log);
    EXPECT_EQ(log, "    === Now, setting nvoltg and iu_grd ===\n"
                   "    === Now, setting nvoltv, nvoltve and iu_vlt ===\n"
                   "    === Now, setting nvoltvm and iu_vltm ===\n"
                   "      Comment. This point is the ground. node = 5 \n");
    EXPECT_EQ(n.nvoltm, 2);
    EXPECT_EQ(t.iu_vltm[1], 1);   // three ends
    EXPECT_EQ(t.iu_vltm[2], 2);   // two ends
    EXPECT_EQ(t.iu_vltm[4], 0);
    EXPECT_EQ(n.nvoltve, 0);
    // Branches without a coupling still get unknowns.
    EXPECT_EQ(n.nvoltv, 4);
}

TEST(CircdrvNumbering, ListedBranchWithoutDataStopsTheRun)
{
    // Property 1 lists branches 1 and 2, but just branch 1 has a record.
    selka_test::Outcome o =
        run_volt(cc_of(2, 0, 10), "10\n" + driven(1, {1, 2}) + "0 0 0\n" + branch(1, 1, 2) +
                                      end_branches,
                 true);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(has(o.log, "      Error. volt data not defined. novlt = 2 \n")) << o.log;
}
