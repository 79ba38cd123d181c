// Index fields of struct files are range-checked before they index an
// array: a corrupt unknown number in a node record ends the run with its
// line instead of writing out of bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "honest_fixture.hpp"

using namespace honest_test;

namespace {

struct NodeFile {
    const Kind* kind;
    std::size_t record;   // bytes per node record; nufai at offset 32
};

} // namespace

TEST(StructFields, CorruptUnknownNumbersEndTheRun)
{
    const NodeFile files[] = {{&harmonic, 64}, {&transient, 56}, {&scalar, 56}};
    for (const NodeFile& f : files) {
        const Kind& k = *f.kind;
        const std::string node_file = std::string(k.prefix) + "-node-struct.tmp";
        const std::string solver = "1 1\n500 1e-12 1.0\n0 0\n";
        Model m = fixed_strip(4, 0.1, 1.0, 0.0);
        m.props[0].j0 = 1e6;
        WorkFolder wf;
        write_case(wf, k, m, solver);
        ASSERT_EQ(wf.run(k.program), 0) << wf.read(std::string(k.program) + ".log");
        const std::string good = wf.read(node_file);
        // Numbering off: the assembly reads the records as they stand.
        wf.write(std::string(k.prefix) + "-cntl-data.txt", cntl_text(k, m, solver, 0, 0));

        // Node 2 is free; the strip has 6 unknowns (nodes 2 to 4 of each row).
        std::int32_t nufai = 0;
        std::memcpy(&nufai, good.data() + f.record + 32, 4);
        ASSERT_EQ(nufai, 1);
        struct Case {
            std::int32_t value;
            const char* line;
        };
        const Case cases[] = {
            {INT_MIN, "      Error. node.nufai < -1.  nog = 2 \n"},
            {-2, "      Error. node.nufai < -1.  nog = 2 \n"},
            {7, "      Error. node.nufai > ndim.  nog = 2 \n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.program) + " nufai " + std::to_string(c.value));
            std::string bad = good;
            std::memcpy(bad.data() + f.record + 32, &c.value, 4);
            wf.write(node_file, bad);
            EXPECT_EQ(wf.run(k.program), 1);
            const std::string log = wf.read(std::string(k.program) + ".log");
            EXPECT_TRUE(log.ends_with(c.line)) << log;
        }
    }
}
