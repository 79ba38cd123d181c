// The local systems of t-lcs-data.txt as the README tells them: the second
// point sets the local w axis, v is normal to the plane of the three
// points, u = v x w. A node (0.3, 0.2, 0) of system 1 lands where the
// README's examples say.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "inpsplit_fixture.hpp"
#include "model/nodes_record.hpp"

using namespace inpsplit_test;

TEST(InpsplitLcsReadme, TheReadmesSystemsPlaceANode)
{
    const struct {
        const char* what;
        std::string lcs;
        double x, y, z;   // global position of the node
    } rows[] = {
        {"the identity: B on z, C on x", "1 0 0\n0 0 0\n0 0 1\n1 0 0\n0 0 0\n", 0.3, 0.2, 0.0},
        {"B on x, C on y: w = x, v = z, u = y", "1 0 0\n0 0 0\n1 0 0\n0 1 0\n0 0 0\n", 0.0, 0.3,
         0.2},
        // The unit scales the origin alone, not the node.
        {"the identity moved by 10 mm along x", "1 0 2\n10 0 0\n10 0 1\n11 0 0\n0 0 0\n", 0.31,
         0.2, 0.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        wf.write("t-lcs-data.txt", r.lcs);
        wf.write("t-node-data.txt", "1 1 0.3 0.2 0\n0 0 0 0 0\n");
        ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(4, "1 1 0 0 0 0 0")), 0)
            << wf.read("inpsplit.log");
        const std::string bytes = wf.read("t-nodes-struct.tmp");
        ASSERT_GE(bytes.size(), sizeof(t_nodes));
        t_nodes n{};
        std::memcpy(&n, bytes.data(), sizeof n);
        EXPECT_EQ(n.nog, 1);
        EXPECT_NEAR(n.x, r.x, 1e-12);
        EXPECT_NEAR(n.y, r.y, 1e-12);
        EXPECT_NEAR(n.z, r.z, 1e-12);
    }
}

// A limit of line 2 holds nine characters: 999999999 is the largest.
TEST(InpsplitLimitWidth, NineCharactersAtMost)
{
    const struct {
        const char* line2;
        int status;
        const char* stderr_has;
    } rows[] = {
        {"999999999 10 0 0 5 3", 0, ""},
        {"1000000000 10 0 0 5 3", 1,
         "inpsplit: Error. node limit maxnog \"1000000000\" holds 10 characters, more than the 9 "
         "of an integer field at t-cntl-data.txt, line 2. (log inpsplit.log)\n"},
        {"10 10 0 0 5 1000000000", 1,
         "inpsplit: Error. table-point limit maxtdat \"1000000000\" holds 10 characters, more "
         "than the 9 of an integer field at t-cntl-data.txt, line 2. (log inpsplit.log)\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line2);
        WorkFolder wf;
        EXPECT_EQ(run_inpsplit(wf, MasterCntl{}.set(2, r.line2)), r.status)
            << wf.read("inpsplit.log");
        EXPECT_NE(wf.stderr_text().find(r.stderr_has), std::string::npos) << wf.stderr_text();
    }
}
