// The chain check: a file read is current only when the whole chain it was
// made from is, back to the user's files; the refusal names the earliest
// stale step; a damaged record with a cycle ends neither in a loop nor a
// crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_identity.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "record_identity.hpp"
#include "record_steps.hpp"
#include "work_folder.hpp"
#include "written_files.hpp"

namespace fs = std::filesystem;
using selka_test::Outcome;
using selka_test::WorkFolder;
using record_test::run_body;
using record_test::run_step;
using selka_test::record_identity;
using record_test::Step;

namespace {

// The road in small: the user's a.csv -> prep -> b.txt -> split -> c.tmp
// -> solve -> d.tmp, read by loss.
struct Road {
    Road()
    {
        w.write("a.csv", "J0 2e6\n");
        EXPECT_EQ(run_step(w, prep("b 2e6\n")).status, 0);
        EXPECT_EQ(run_step(w, split("c 2e6\n")).status, 0);
        EXPECT_EQ(run_step(w, solve("d 2e6\n")).status, 0);
    }
    static Step prep(const char* b) { return {"prep", {"a.csv"}, {{"b.txt", b}}}; }
    static Step split(const char* c) { return {"split", {"b.txt"}, {{"c.tmp", c}}}; }
    static Step solve(const char* d) { return {"solve", {"c.tmp"}, {{"d.tmp", d}}}; }
    Outcome loss() { return run_step(w, {"loss", {"d.tmp"}, {{"e.txt", "W\n"}}}); }
    WorkFolder w;
};

class MadeFromChain : public ::testing::Test, protected Road {};

TEST_F(MadeFromChain, StepsSkippedInARowAreRefusedNamingTheEarliest)
{
    struct Case {
        const char* what;
        std::function<void(Road&)> edit;
        const char* refusal;
    };
    const Case cases[] = {
        {"the user's input edited, every step after it skipped",
         [](Road& c) { c.w.write("a.csv", "J0 4e6\n"); },
         "  Error. b.txt was made by prep from another a.csv: run prep again, then the steps "
         "after it.\n"},
        {"prep run again, split and solve skipped",
         [](Road& c) {
             c.w.write("a.csv", "J0 4e6\n");
             ASSERT_EQ(run_step(c.w, prep("b 4e6\n")).status, 0);
         },
         "  Error. c.tmp was made by split from another b.txt: run split again, then the steps "
         "after it.\n"},
        {"an output edited by hand is the user's: the step after it is the one to run",
         [](Road& c) { c.w.write("b.txt", "b by hand\n"); },
         "  Error. c.tmp was made by split from another b.txt: run split again, then the steps "
         "after it.\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Road copy;
        k.edit(copy);
        const Outcome o = copy.loss();
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.log.find(k.refusal), std::string::npos) << o.log;
        EXPECT_FALSE(copy.w.exists("e.txt"));
    }
    // Every step run again: current once more.
    w.write("a.csv", "J0 4e6\n");
    ASSERT_EQ(run_step(w, prep("b 4e6\n")).status, 0);
    ASSERT_EQ(run_step(w, split("c 4e6\n")).status, 0);
    ASSERT_EQ(run_step(w, solve("d 4e6\n")).status, 0);
    EXPECT_EQ(loss().status, 0);
}

// A user's file gone is named where the file read names it and passed
// over deeper; a file the suite wrote that is gone while the record holds
// its block (a failed or refused run removed it) makes what was made from
// it stale, and its own block may name an earlier step.
TEST_F(MadeFromChain, ASourceGoneIsTakenOnlyWhenItIsTheUsers)
{
    fs::remove(w.file("a.csv"));
    Outcome o = loss();
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log.find("Note."), std::string::npos) << o.log;
    o = run_step(w, {"reader", {"b.txt"}, {}});
    EXPECT_EQ(o.status, 0) << o.log;
    EXPECT_NE(o.log.find("  Note. b.txt was made by prep from a.csv, which is gone: b.txt is "
                         "taken as it is.\n"),
              std::string::npos)
        << o.log;
    w.write("a.csv", "J0 2e6\n");
    fs::remove(w.file("c.tmp"));
    o = loss();
    EXPECT_EQ(o.status, 1) << o.log;
    EXPECT_NE(o.log.find("  Error. d.tmp was made by solve from c.tmp, which is gone: run split "
                         "again, then the steps after it.\n"),
              std::string::npos)
        << o.log;
    w.write("a.csv", "J0 4e6\n");
    o = loss();
    EXPECT_NE(o.log.find("  Error. b.txt was made by prep from another a.csv: run prep again"),
              std::string::npos)
        << o.log;
    // Read itself, the gone file's chain names the step as well.
    fs::remove(w.file("b.txt"));
    o = run_step(w, {"reader", {"b.txt"}, {}});
    EXPECT_NE(o.log.find("  Error. b.txt was made by prep from another a.csv"), std::string::npos)
        << o.log;
}

// A record written by hand where two files are made from each other, and
// one made from itself: the check ends, and what is current is taken.
TEST_F(MadeFromChain, ACycleInADamagedRecordNeitherLoopsNorCrashes)
{
    const auto block = [&](const std::string& name, const char* writer, const std::string& from) {
        return "file " + record_identity(w, name) + " " + writer + " " + name + "\nfrom " +
               record_identity(w, from) + " " + from + "\nend\n";
    };
    w.write("x.tmp", "x\n");
    w.write("y.tmp", "y\n");
    w.write("z.tmp", "z\n");
    w.write("made-from.txt", "made-from 1\n" + block("x.tmp", "p", "y.tmp") +
                                 block("y.tmp", "q", "x.tmp") + block("z.tmp", "r", "z.tmp"));
    EXPECT_EQ(run_step(w, {"reader", {"x.tmp", "y.tmp", "z.tmp"}, {{"out.txt", "o\n"}}}).status,
              0);
    // The cycle still refuses what changed inside it.
    w.write("made-from.txt", "made-from 1\n" + block("x.tmp", "p", "y.tmp") +
                                 block("y.tmp", "q", "x.tmp"));
    w.write("y.tmp", "y edited\n");
    const Outcome o = run_step(w, {"reader", {"x.tmp"}, {}});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find("  Error. x.tmp was made by p from another y.tmp"), std::string::npos)
        << o.log;
}

// A file of a long chain is hashed once a run: each file's identity is
// taken once however many blocks name it as their source.
TEST_F(MadeFromChain, AFileSharedByManyBlocksIsWalkedOnce)
{
    std::vector<std::pair<const char*, const char*>> many;
    static const char* const names[] = {"m0.tmp", "m1.tmp", "m2.tmp", "m3.tmp", "m4.tmp"};
    for (const char* n : names)
        many.push_back({n, n});
    ASSERT_EQ(run_step(w, {"many", {"d.tmp"}, many}).status, 0);
    // Each of m0..m4 is walked back through d, c, b and a: a file hashed
    // again for a second block raises the count past the files there are.
    // Each file's change time made new, so that no key is trusted however
    // slow the steps before were.
    for (const fs::directory_entry& e : fs::directory_iterator(w.path()))
        if (e.path().filename() != "made-from.txt")
            fs::permissions(e.path(), fs::status(e.path()).permissions());
    const Outcome walk = run_body(w.path(), [](FILE* log) {
        t_identities_forget();
        const unsigned long before = t_identity_reads();
        const char* in[] = {"m0.tmp", "m1.tmp", "m2.tmp", "m3.tmp", "m4.tmp", nullptr};
        t_records_begin("loss", log, in);
        std::fprintf(log, "reads %lu\n", t_identity_reads() - before);
    });
    EXPECT_EQ(walk.status, 0) << walk.log;
    EXPECT_NE(walk.log.find("reads 9\n"), std::string::npos) << walk.log;   // m0..m4, d, c, b, a
    w.write("a.csv", "J0 4e6\n");
    const Outcome o = run_step(w, {"loss", {"m0.tmp", "m1.tmp", "m2.tmp", "m3.tmp", "m4.tmp"}, {}});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find("  Error. b.txt was made by prep from another a.csv"), std::string::npos)
        << o.log;
}

} // namespace
