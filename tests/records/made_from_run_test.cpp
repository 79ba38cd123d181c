// A run's record: the blocks its results get, the reader check that refuses
// a file made from another input, and what stays the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "made_from_record.hpp"
#include "work_folder.hpp"
#include "record_steps.hpp"
#include "written_files.hpp"

namespace fs = std::filesystem;
using selka_test::Outcome;
using selka_test::WorkFolder;
using record_test::run_body;
using record_test::run_step;

namespace {

// Looked up with find, so other log lines may stand around it, but the wording, the blanks and the
// closing newline must match to the letter.
const char* const refusal =
    "  Error. as-cntl-data.txt was made by inpsplit from another t-cntl-data.txt: run inpsplit "
    "again, then the steps after it.\n";

// Every test here starts from a folder whose as-cntl-data.txt is recorded as made by inpsplit from
// a six-byte t-cntl-data.txt. A test then changes a file or the record and watches what a later
// reader does.
class Records : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs on a folder without its
    // first record.
    void SetUp() override
    {
        w.write("t-cntl-data.txt", "50 Hz\n");
        ASSERT_EQ(run_step(w, {"inpsplit", {"t-cntl-data.txt"}, {{"as-cntl-data.txt", "ctl\n"}}}).status, 0);
    }
    // The usual reader of the split file. It hands back the outcome unchecked, because some tests
    // expect status 0 and others a refusal.
    Outcome solve() { return run_step(w, {"harmsolv", {"as-cntl-data.txt"}, {{"field.tmp", "B\n"}}}); }
    WorkFolder w;
};

TEST_F(Records, AResultRecordsItsWriterAndTheInputsItWasMadeFrom)
{
    const std::string rec = w.read("made-from.txt");
    char own[64], src[64];
    std::snprintf(own, sizeof own, "file 4 %016llx inpsplit as-cntl-data.txt\n",
                  static_cast<unsigned long long>(t_xxh64("ctl\n", 4)));
    std::snprintf(src, sizeof src, "from 6 %016llx t-cntl-data.txt\n",
                  static_cast<unsigned long long>(t_xxh64("50 Hz\n", 6)));
    // The whole text is compared, so an extra block, a seen line or another order of lines fails
    // as well.
    EXPECT_EQ(rec, std::string("made-from 1\n") + own + src + "end\n");
    EXPECT_FALSE(w.exists("made-from.txt.new"));
}

TEST_F(Records, AReaderRefusesAFileMadeFromAnotherInputAndWritesNothing)
{
    // Seven bytes where the from line says six, so the source differs in size as well as in hash.
    w.write("t-cntl-data.txt", "500 Hz\n");
    const Outcome o = solve();
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find(refusal), std::string::npos) << o.log;
    // The refusal has to come before the step's output is created, or a stale result would be left
    // behind.
    EXPECT_FALSE(w.exists("field.tmp"));
    // The same bytes again: current once more.
    w.write("t-cntl-data.txt", "50 Hz\n");
    // The match is by bytes: the file has been written twice since the record was made, yet equal
    // text gives the same size and hash.
    EXPECT_EQ(solve().status, 0);
    EXPECT_TRUE(w.exists("field.tmp"));
}

TEST_F(Records, ARefusalReachesTheFileThroughEveryStepAfterIt)
{
    ASSERT_EQ(solve().status, 0);
    // inpsplit run again on a new control file; the field is now stale.
    w.write("t-cntl-data.txt", "500 Hz\n");
    // This brings as-cntl-data.txt up to date with the new control file, so the one broken link
    // left is between field.tmp and the split it was made from, "ctl\n" then and "ctl 500\n" now.
    ASSERT_EQ(run_step(w, {"inpsplit", {"t-cntl-data.txt"}, {{"as-cntl-data.txt", "ctl 500\n"}}}).status, 0);
    const Outcome o = run_step(w, {"losscalc", {"field.tmp"}, {{"loss.txt", "W\n"}}});
    EXPECT_EQ(o.status, 1);
    // The message names the step whose result is stale, harmsolv, and not inpsplit, which has
    // already been run again.
    EXPECT_NE(o.log.find("  Error. field.tmp was made by harmsolv from another as-cntl-data.txt: "
                         "run harmsolv again, then the steps after it.\n"),
              std::string::npos)
        << o.log;
}

TEST_F(Records, AUsersFileIsTakenAsItIs)
{
    w.write("t-cntl-data.txt", "500 Hz\n");
    // Edited by hand since inpsplit wrote it: the user's now.
    w.write("as-cntl-data.txt", "ctl by hand\n");
    // The bytes no longer fit the block's own size and hash, so the block does not speak for this
    // file and the changed t-cntl-data.txt is no reason to refuse. With "ctl\n" still in place the
    // same call ends in the refusal.
    EXPECT_EQ(solve().status, 0);
    // No record at all (a folder from before).
    fs::remove(w.file("made-from.txt"));
    EXPECT_EQ(solve().status, 0);
}

TEST_F(Records, ASourceThatIsGoneIsNamedAndTheFileTaken)
{
    // With the source gone there is nothing to compare with its recorded hash. That is not counted
    // as a mismatch: the run goes on and the log says why.
    fs::remove(w.file("t-cntl-data.txt"));
    const Outcome o = solve();
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.log.find("  Note. as-cntl-data.txt was made by inpsplit from t-cntl-data.txt, which "
                         "is gone: as-cntl-data.txt is taken as it is.\n"),
              std::string::npos)
        << o.log;
}

TEST_F(Records, AFolderCopiedWithNewTimesStillRuns)
{
    WorkFolder copy;
    // made-from.txt is copied along with the rest, so the copy carries a record whose hashes still
    // fit its files.
    for (const auto& e : fs::directory_iterator(w.path()))
        fs::copy_file(e.path(), copy.file(e.path().filename()));
    // New times on every file, later than the record's.
    for (const auto& e : fs::directory_iterator(copy.path()))
        fs::last_write_time(e.path(), fs::file_time_type::clock::now() + std::chrono::hours(1));
    EXPECT_EQ(run_step(copy, {"harmsolv", {"as-cntl-data.txt"}, {{"field.tmp", "B\n"}}}).status, 0);
}

TEST_F(Records, ACopyCarriesItsOriginalsBlock)
{
    // The body works on bare names, which stand for files in the work folder.
    const Outcome o = run_body(w.path(), [](FILE* log) {
        t_records_reset();
        t_records_begin("timeloop", log, nullptr);
        fs::copy_file("as-cntl-data.txt", "as-cntl-data-1.txt");
        t_record_copy("as-cntl-data.txt", "as-cntl-data-1.txt");
        // The old name is gone by the time t_record_copy is called, so the block has to be found
        // without the file. The plain copy comes first because it still needs the file under its
        // old name.
        fs::rename("as-cntl-data.txt", "as-cntl-data-2.txt");
        t_record_copy("as-cntl-data.txt", "as-cntl-data-2.txt");
        // A user's file copied stays the user's.
        fs::copy_file("t-cntl-data.txt", "t-cntl-data-1.txt");
        t_record_copy("t-cntl-data.txt", "t-cntl-data-1.txt");
    });
    ASSERT_EQ(o.status, 0) << o.log;
    w.write("t-cntl-data.txt", "500 Hz\n");
    for (const char* copy : {"as-cntl-data-1.txt", "as-cntl-data-2.txt"}) {
        // No outputs are given: the step is run for the check of its input alone. Both copies must
        // still name inpsplit as writer, though timeloop made them.
        const Outcome r = run_step(w, {"harmsolv", {copy}, {}});
        EXPECT_EQ(r.status, 1) << copy;
        EXPECT_NE(r.log.find(std::string("Error. ") + copy + " was made by inpsplit"), std::string::npos)
            << r.log;
    }
    // t-cntl-data.txt now holds other text than this copy, but the copy has no block and so no
    // source to be compared with.
    EXPECT_EQ(run_step(w, {"x", {"t-cntl-data-1.txt"}, {}}).status, 0);
}

TEST_F(Records, AResultOfItsOwnInputsIsMadeFromThoseAlone)
{
    w.write("lcs.txt", "axes\n");
    w.write("node.txt", "nodes\n");
    const Outcome o = run_body(w.path(), [](FILE* log) {
        t_records_reset();
        // Lists of names end with a null pointer, which the calls rely on to find the end.
        const char* in[] = {"t-cntl-data.txt", nullptr};
        t_records_begin("inpsplit", log, in);
        const auto convert = [log](const char* text, const char* out, const char* const* also) {
            // While this object lives, a result's sources are the files opened under it plus those
            // in also, instead of the list given to t_records_begin. It needs a name: an unnamed
            // temporary would be destroyed at the semicolon, before the result is opened.
            const t_record_sources own(also);
            // The text is opened and closed at once because opening it this way is what makes it a
            // source. The check on node.txt further down depends on that.
            std::fclose(t_open_or_fail(text, "r", log));
            t_close_file(t_open_result(out, "w", log), log);
        };
        convert("lcs.txt", "lcs.tmp", nullptr);
        // Passing the run's list makes node.tmp depend on t-cntl-data.txt as well as on node.txt,
        // while lcs.tmp, given a null list, depends on lcs.txt alone.
        convert("node.txt", "node.tmp", in);
    });
    ASSERT_EQ(o.status, 0) << o.log;
    w.write("t-cntl-data.txt", "500 Hz\n");
    EXPECT_EQ(run_step(w, {"harmsolv", {"lcs.tmp"}, {}}).status, 0)
        << "lcs.tmp is made from lcs.txt alone";
    const Outcome r = run_step(w, {"harmsolv", {"node.tmp"}, {}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.log.find("node.tmp was made by inpsplit from another t-cntl-data.txt"),
              std::string::npos)
        << r.log;
    // The control file is put back first, so that node.txt is the one source that differs and the
    // refusal has to name it.
    w.write("t-cntl-data.txt", "50 Hz\n");
    w.write("node.txt", "other nodes\n");
    EXPECT_NE(run_step(w, {"harmsolv", {"node.tmp"}, {}}).log.find("from another node.txt"),
              std::string::npos);
}

// An input is a source as it is when taken: after the run rewrote it, and
// in a run begun again in the same process (a library build's next entry),
// whose inputs an earlier entry took.
TEST_F(Records, AnInputIsASourceAsItIsWhenTaken)
{
    w.write("u.txt", "one\n");
    const Outcome rewritten = run_body(w.path(), [](FILE* log) {
        const char* in[] = {"u.txt", nullptr};
        // Takes u.txt with its first text, "one\n", four bytes.
        t_records_begin("prog", log, in);
        FILE* fp = t_fopen_file("u.txt", "w");
        std::fputs("two more\n", fp);
        std::fclose(fp);
        // Taken again after the rewrite, so the source of r.txt must be the nine bytes of "two
        // more\n". If the first identity were kept, the reader below would be refused for a file
        // that nobody changed since.
        t_take_input("u.txt");
        t_close_file(t_open_result("r.txt", "w", log), log);
    });
    ASSERT_EQ(rewritten.status, 0) << rewritten.log;
    EXPECT_EQ(run_step(w, {"reader", {"r.txt"}, {}}).status, 0) << w.read("made-from.txt");

    w.write("s.txt", "s\n");
    ASSERT_EQ(run_step(w, {"prep", {"s.txt"}, {{"a.txt", "A\n"}}}).status, 0);
    const Outcome again = run_body(w.path(), [](FILE* log) {
        const char* first[] = {"s.txt", nullptr};
        t_records_begin("entry", log, first);
        // Begins the second entry in the same process, after s.txt has been taken by the first.
        t_records_reset();
        const char* second[] = {"a.txt", nullptr};
        t_records_begin("entry", log, second);
        // If s.txt still counted as taken from before the reset, this call would add nothing and
        // r2.txt would lack a source.
        t_take_input("s.txt");
        t_close_file(t_open_result("r2.txt", "w", log), log);
    });
    ASSERT_EQ(again.status, 0) << again.log;
    t_made_from_record record;
    ASSERT_TRUE(t_parse_made_from(w.read("made-from.txt"), record).empty());
    std::vector<std::string> sources;
    // Were the block missing, operator[] would make an empty one, and the comparison below would
    // fail on an empty list.
    for (const t_made_from_source& src : record.blocks["r2.txt"].sources)
        sources.push_back(src.name);
    // Vectors compare order and length too: a.txt from the start of the run, then s.txt, and
    // neither of them twice.
    EXPECT_EQ(sources, (std::vector<std::string>{"a.txt", "s.txt"}));
}

TEST_F(Records, AFileRewrittenInPlaceIsNotMadeFromItself)
{
    // The step reads and writes the same name. Were the earlier four bytes recorded as a source,
    // the file would look stale as soon as it was written, and solve() would be refused.
    ASSERT_EQ(run_step(w, {"scaler", {"as-cntl-data.txt"}, {{"as-cntl-data.txt", "scaled\n"}}}).status, 0);
    EXPECT_EQ(solve().status, 0);
    // "ctl\n" has four bytes and "scaled\n" seven, so a line starting "from 4 " could come from
    // the earlier text but not from field.tmp's source.
    EXPECT_EQ(w.read("made-from.txt").find("from 4 "), std::string::npos)
        << "the earlier as-cntl-data.txt is no source of its rewrite";
}

TEST_F(Records, FilesTakenAsTheyAreAreNeitherCheckedNorCompared)
{
    ASSERT_EQ(solve().status, 0);
    w.write("t-cntl-data.txt", "500 Hz\n");
    const Outcome o = run_body(w.path(), [](FILE* log) {
        t_records_reset();
        // The list names the source that changed, not the file harmsolv reads. The comparison of
        // as-cntl-data.txt with that source is what gets skipped.
        const char* loop[] = {"t-cntl-data.txt", nullptr};
        t_records_take_as_is(loop);
        // A program the loop starts inherits the list.
        t_records_reset();
        // The list was given before the reset and must outlast it; without it this run would end
        // in the refusal.
        t_records_begin("harmsolv", log, nullptr);
        const char* in[] = {"as-cntl-data.txt", nullptr};
        t_take_inputs(in);
    });
    EXPECT_EQ(o.status, 0) << o.log;
}

TEST_F(Records, AWriterRemovesOnlyItsOwnOutputsAsItWroteThem)
{
    ASSERT_EQ(solve().status, 0);
    w.write("user.tmp", "mine\n");
    const Outcome o = run_body(w.path(), [](FILE* log) {
        t_records_reset();
        t_records_begin("inpsplit", log, nullptr);
        // Four cases in one list: a file inpsplit wrote and nobody changed, one written by
        // harmsolv, one with no block, and one that does not exist. The last must not fail the
        // run.
        const char* names[] = {"as-cntl-data.txt", "field.tmp", "user.tmp", "absent.tmp", nullptr};
        t_remove_own_outputs("inpsplit", names);
    });
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_FALSE(w.exists("as-cntl-data.txt"));
    EXPECT_TRUE(w.exists("field.tmp")) << "harmsolv's, not inpsplit's";
    EXPECT_TRUE(w.exists("user.tmp"));
    // The writer's name is part of the search because field.tmp's from line also ends in
    // as-cntl-data.txt and rightly stays.
    EXPECT_EQ(w.read("made-from.txt").find(" inpsplit as-cntl-data.txt\n"), std::string::npos);

    // Once edited by hand, a file is the user's and stays.
    w.write("field.tmp", "B by hand\n");
    run_body(w.path(), [](FILE* log) {
        t_records_reset();
        t_records_begin("harmsolv", log, nullptr);
        const char* names[] = {"field.tmp", nullptr};
        // The writer's name fits this time, so the changed bytes alone keep the file from being
        // removed.
        t_remove_own_outputs("harmsolv", names);
    });
    EXPECT_TRUE(w.exists("field.tmp"));
}

TEST_F(Records, OutputsMarkedForAFailedRunGoOnlyWithAFailure)
{
    ASSERT_EQ(solve().status, 0);
    const auto run = [&](bool fail) {
        return run_body(w.path(), [fail](FILE* log) {
            t_records_reset();
            t_records_begin("losscalc", log, nullptr);
            const char* names[] = {"field.tmp", nullptr};
            // The writer named here is harmsolv although the run is losscalc's: the mark goes by
            // the writer in the file's block, not by the program that is running.
            t_remove_own_outputs_on_failure("harmsolv", names);
            if (fail)
                t_fail(log, "  Error. something.\n");
        });
    };
    // The good run comes first because the failing one removes field.tmp, and nothing here writes
    // it again.
    EXPECT_EQ(run(false).status, 0);
    EXPECT_TRUE(w.exists("field.tmp"));
    EXPECT_EQ(run(true).status, 1);
    EXPECT_FALSE(w.exists("field.tmp"));
}

TEST_F(Records, AnUnreadableRecordNeverStopsARun)
{
    // "zz" is no 16-digit hash, so the block is dropped and as-cntl-data.txt passes as a file
    // without one.
    w.write("made-from.txt", "made-from 1\nfile 4 zz inpsplit as-cntl-data.txt\nend\n");
    const Outcome o = solve();
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.log.find("  Note. made-from.txt, line 2: a block that names no file cannot be read"),
              std::string::npos)
        << o.log;
    // The next record written is whole again.
    EXPECT_TRUE(w.read("made-from.txt").starts_with("made-from 1\nfile 2 "));
    // The new record starts with field.tmp's block, two bytes for "B\n"; the unreadable line is
    // not carried over.
    EXPECT_EQ(w.read("made-from.txt").find("zz"), std::string::npos);

    // Read before the log is open (a program telling its own outputs
    // first): the Note reaches the log all the same.
    w.write("made-from.txt", "made-from 1\nfile 4 zz inpsplit as-cntl-data.txt\nend\n");
    const Outcome early = run_body(w.path(), [](FILE* log) {
        (void)t_record_writer("as-cntl-data.txt");
        const char* in[] = {"as-cntl-data.txt", nullptr};
        // The first call here that is given the log, so a Note from the earlier read has to be
        // kept until now.
        t_records_begin("harmsolv", log, in);
    });
    EXPECT_EQ(early.status, 0);
    EXPECT_NE(early.log.find("  Note. made-from.txt, line 2: a block that names no file"),
              std::string::npos)
        << early.log;
}

TEST_F(Records, TheRecordIsNeverWrittenThroughALink)
{
    WorkFolder other;
    other.write("kept.txt", "not a record\n");
    fs::remove(w.file("made-from.txt"));
    // Both the record's name and its temporary name now share an inode with kept.txt. Opening
    // either for writing in place would change the other folder's file, so the old names have to
    // be unlinked or replaced. The record is removed first because a link cannot be made over an
    // existing name.
    fs::create_hard_link(other.file("kept.txt"), w.file("made-from.txt"));
    fs::create_hard_link(other.file("kept.txt"), w.file("made-from.txt.new"));
    EXPECT_EQ(solve().status, 0);
    EXPECT_EQ(other.read("kept.txt"), "not a record\n");
    EXPECT_TRUE(w.read("made-from.txt").starts_with("made-from 1\n"));
}

// A record the folder does not take (here a directory in the way of its
// temporary name) fails the run, at a flush and at the normal exit alike,
// and the result it would have recorded goes: no result passes unrecorded.
TEST_F(Records, ARecordThatCannotBeWrittenFailsTheRun)
{
    fs::create_directory(w.file("made-from.txt.new"));
    // The entry inside keeps the directory from being removed by a plain remove, so the temporary
    // name stays blocked.
    fs::create_directory(w.file("made-from.txt.new/keep"));
    for (const bool at_exit : {false, true}) {
        const Outcome o = selka_test::run_captured(w.path(), [at_exit](FILE* log) {
            t_records_reset();
            const char* in[] = {"as-cntl-data.txt", nullptr};
            t_records_begin("harmsolv", log, in);
            // The result is complete on disk before the record is tried, so the failure has to
            // take away a finished file.
            t_close_file(t_open_result("field.tmp", "w", log), log);
            if (at_exit)
                std::exit(0);
            t_records_flush();
        });
        EXPECT_EQ(o.status, 1) << at_exit;
        EXPECT_NE(o.log.find("      Error. in made-from.txt(w).\n"), std::string::npos) << o.log;
        EXPECT_FALSE(w.exists("field.tmp")) << at_exit;
    }
}

TEST_F(Records, ANameOfTheFolderIsRecordedBareAndOfAnotherNotAtAll)
{
    WorkFolder other;
    other.write("elsewhere.txt", "x\n");
    const std::string here = (w.path() / "as-cntl-data.txt").string();
    const std::string there = other.file("elsewhere.txt").string();
    const Outcome o = run_body(w.path(), [&](FILE* log) {
        t_records_reset();
        // One name with a leading "./" and one full path outside the folder. The strings behind
        // here and there must live until run_body returns, since the body uses their characters.
        const char* in[] = {"./t-cntl-data.txt", there.c_str(), nullptr};
        t_records_begin("gridform", log, in);
        // A full path into the folder, which must replace inpsplit's block for as-cntl-data.txt
        // instead of adding a second one under a longer name.
        FILE* fp = t_open_result(here.c_str(), "w", log);
        std::fputs("geo\n", fp);
        t_close_file(fp, log);
    });
    ASSERT_EQ(o.status, 0) << o.log;
    const std::string rec = w.read("made-from.txt");
    EXPECT_NE(rec.find(" gridform as-cntl-data.txt\nfrom 6 "), std::string::npos) << rec;
    // The blank before the name shows that "./" was dropped, and the end line right after it that
    // no further source follows.
    EXPECT_NE(rec.find(" t-cntl-data.txt\nend\n"), std::string::npos) << rec;
    EXPECT_EQ(rec.find("elsewhere"), std::string::npos) << rec;
}

} // namespace
