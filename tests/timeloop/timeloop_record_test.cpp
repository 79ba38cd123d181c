// What a timeloop run leaves in made-from.txt and takes from it: the
// per-step copies carry no block, so the record a step rewrites holds as
// many blocks after many steps as after few; a base set made from a text
// edited since is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../honest/chain_fixture.hpp"
#include "heatup_texts.hpp"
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

// A master text edited after a finished heat-up run, with inpsplit not run
// again: timeloop's second run takes the scaled set of the first, whose
// base was made from the earlier property text, so it must refuse as it
// does for every other text inpsplit split (its step solver's too), before
// it removes or writes anything.
TEST(TimeloopRecords, ATextEditedWithInpsplitForgottenIsRefusedBeforeAnyStep)
{
    // The text, and the file the refusal names (the first timeloop or its
    // potsolv reads that was made from it).
    const struct {
        const char* text;
        const char* named;
    } rows[] = {
        {"t-prop-data.txt", "sc-prop-struct.org"},
        {"t-felm-data.txt", "t-felms-struct.tmp"},
        {"t-fixc-data.txt", "sc-fixc-data.tmp"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        WorkFolder wf;
        selka_test::heatup_texts(wf, 2);
        ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
        ASSERT_EQ(wf.run("timeloop"), 0) << wf.stderr_text();
        // A blank added at a line's end changes no value but the bytes.
        std::string text = wf.read(r.text);
        text.insert(text.find('\n'), " ");
        wf.write(r.text, text);
        const std::map<std::string, std::string> before = wf.contents();
        EXPECT_EQ(wf.run("timeloop"), 1);
        EXPECT_NE(wf.stderr_text().find(std::string("Error. ") + r.named +
                                        " was made by inpsplit from another " + r.text +
                                        ": run inpsplit again, then the steps after it."),
                  std::string::npos)
            << wf.stderr_text();
        // Refused before it removed anything: the earlier run's steps are
        // all there. Only its log and the hand-over, which every run
        // removes before anything can fail, are not as they were.
        std::map<std::string, std::string> after = wf.contents();
        EXPECT_FALSE(after.contains("sc-npresl-struct.tmp"));
        for (const char* name : {"timeloop.log", "sc-npresl-struct.tmp"}) {
            ASSERT_TRUE(before.contains(name)) << name;
            after[name] = before.at(name);
        }
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << name;
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.contains(name)) << name << " is new";
        // Split again, the run takes the new text.
        ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
        EXPECT_EQ(wf.run("timeloop"), 0) << wf.stderr_text();
        EXPECT_TRUE(std::filesystem::exists(wf.file("sc-node-resl-00002.txt")));
    }
}
