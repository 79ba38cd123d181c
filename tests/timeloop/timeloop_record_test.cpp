// What a timeloop run leaves in made-from.txt: the per-step copies carry no
// block, so the record a step rewrites holds as many blocks after many steps
// as after few.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../honest/chain_fixture.hpp"
#include "timeloop_fixture.hpp"

using namespace tl_test;

namespace {

// The names of the record's blocks.
std::set<std::string> block_names(const std::string& record)
{
    std::set<std::string> names;
    std::istringstream in(record);
    const std::regex file_line("file [0-9]+ [0-9a-f]{16} [^ ]+ (.+)");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, m, file_line))
            names.insert(m[1]);
    return names;
}

std::set<std::string> blocks_after(int nsteps)
{
    WorkFolder wf;
    chain_test::write_heating(wf, nsteps);
    EXPECT_EQ(wf.run("timeloop"), 0) << wf.read("timeloop.log");
    EXPECT_TRUE(wf.exists(step_name("sc-nresl-struct-%05d.tmp", nsteps)));
    return block_names(wf.read("made-from.txt"));
}

TEST(TimeloopRecord, StepCopiesCarryNoBlockAndTheRecordDoesNotGrow)
{
    const std::set<std::string> few = blocks_after(2);
    const std::set<std::string> many = blocks_after(6);
    EXPECT_FALSE(few.empty());
    EXPECT_EQ(few, many);
    const std::regex step_copy(".*-[0-9]{5}\\.[a-z]+");
    for (const std::string& name : many)
        EXPECT_FALSE(std::regex_match(name, step_copy)) << name;
}

} // namespace
