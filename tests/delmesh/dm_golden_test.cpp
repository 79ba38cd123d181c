// Meshes kept from an earlier build, compared byte for byte with this
// build's mesh text and log (every new node's coordinates to nine digits):
// the queue, search and renumbering must keep their order. Each kept mesh
// is also checked for validity against its input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dm_fixture.hpp"
#include "work_folder.hpp"

using namespace dm_test;

namespace {

std::string golden(const std::string& name)
{
    std::ifstream f(std::string(SELKA_SOURCE_DIR) + "/tests/delmesh/golden/" + name, std::ios::binary);
    EXPECT_TRUE(f.good()) << name;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST(DelmeshGolden, KeptMeshesAreValidAndRemade)
{
    for (const char* name : {"square", "lshape", "circle", "twosquares", "star"}) {
        SCOPED_TRACE(name);
        std::string input = golden(std::string(name) + ".in");
        std::string mesh = golden(std::string(name) + ".mesh");
        std::string log = golden(std::string(name) + ".log");
        Input in = parse_input(input);
        Mesh kept = read_mesh(mesh);
        EXPECT_EQ(static_cast<int>(kept.node.size()), in.ntotal);
        expect_valid(in, kept, 1e-6);

        selka_test::WorkFolder wf;
        wf.write("in.txt", input);
        ASSERT_EQ(run_timed(wf), 0) << wf.read("dm.log");
        EXPECT_TRUE(wf.read("mesh.txt") == mesh);
        EXPECT_TRUE(wf.read("dm.log") == log);
    }
}
