// A case folder run by `inpsplit; timeloop` and run again after it was
// copied, archived or touched, or after its bookkeeping was broken: the
// scaled property set left under "sc-prop-struct.tmp" is known by what it
// holds, never taken as the base of the rerun, and a broken folder stops
// before anything is replaced.
#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <functional>

#include "timeloop_fixture.hpp"

using namespace tl_test;
namespace fs = std::filesystem;

namespace {

constexpr int nsteps = 3;

// A bar of four elements, 20 mm by 5 mm, its end x = 0 held; the impressed
// field H0 = 2000 along x is ramped from 0 at t = 0 to 1 at t = 20 s, so the
// three steps of 5 s scale it by 0.25, 0.5 and 0.75 (500, 1000 and 1500,
// exact in binary).
void write_bar(const WorkFolder& wf, double h0)
{
    wf.write("t-cntl-data.txt", "0 0\n11 5 0 0 2 6\n11 20 0 1\n1 1 1 0 0 1 1\n0 0 0 0 0 0 0\n"
                                "1 1\n1000 2\n2000 1e-12 1.0 1 1 0.5\n0 0\n0 0 0\n" +
                                    std::to_string(nsteps) + " 5.0 0 0.0\n0\n");
    std::string nodes;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i)
            nodes += std::to_string(row * 5 + i + 1) + " 0 " + std::to_string(5 * i) + "e-3 " +
                     std::to_string(5 * row) + "e-3 0\n";
    wf.write("t-node-data.txt", nodes + "0 0 0 0 0\n");
    std::string felms;
    for (int e = 1; e <= 4; ++e)
        felms += std::to_string(e) + " 204 1\n" + std::to_string(e) + " " +
                 std::to_string(e + 1) + " " + std::to_string(e + 6) + " " +
                 std::to_string(e + 5) + "\n";
    wf.write("t-felm-data.txt", felms + "0 0 0\n");
    wf.write("t-lcs-data.txt", "0 0 0\n");
    wf.write("t-prop-data.txt", "1 0 0 0 0 0\n45.0 0.0 3.611e6 0\n0 0 0 1 0 0\n0 1 0 0 " +
                                    fmt(h0) + " 0\n0 0 0 1 0 0\n0 0 0 0 0 0\n");
    wf.write("t-fixc-data.txt", "0 0 0 0 0 0 0\n1 0 0 0 1\n6 0 0 0 1\n0 0 0 0 0\n");
    wf.write("at-tfunc-data.txt", "1 0 0 0\n1 0 0 0\n2 20 1 0\n0 0 0 0\n0 0 0 0\n");
}

// `inpsplit; timeloop`; false after a program that failed.
bool split_and_run(WorkFolder& wf, const Programs& p)
{
    const int split = wf.run("inpsplit");
    EXPECT_EQ(split, 0) << wf.log("inpsplit.log");
    const int run = split == 0 ? p.run(wf) : -1;
    EXPECT_EQ(run, 0) << wf.read("timeloop.log");
    return split == 0 && run == 0;
}

// The finished folder `from` as it lies, times kept (`cp -rp`).
void copy_kept(const WorkFolder& from, const WorkFolder& to)
{
    for (const auto& [name, bytes] : from.contents()) {
        to.write(name, bytes);
        fs::last_write_time(to.file(name), fs::last_write_time(from.file(name)));
    }
}

// What `cp -r` without -p leaves: the same bytes in new files.
void recreate_files(WorkFolder& wf)
{
    const auto files = wf.contents();
    for (const auto& [name, bytes] : files)
        fs::remove(wf.file(name));
    for (const auto& [name, bytes] : files)
        wf.write(name, bytes);
}

// What a tar archive keeps of the times: whole seconds.
void whole_second_times(WorkFolder& wf)
{
    for (const std::string& name : wf.files()) {
        const auto t = fs::last_write_time(wf.file(name));
        fs::last_write_time(wf.file(name), std::chrono::floor<std::chrono::seconds>(t));
    }
}

// The list an earlier build kept beside a scaled set that had no mark yet:
// size, modification time (ticks of the file clock) and FNV-1a hash.
void list_as_an_earlier_build(WorkFolder& wf)
{
    const std::string marked = wf.read("sc-prop-struct.tmp");
    ASSERT_GT(marked.size(), 32u);
    const std::string records = marked.substr(0, marked.size() - 32);
    fs::remove(wf.file("sc-prop-struct.tmp"));
    wf.write("sc-prop-struct.tmp", records);
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : records) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    const auto t = fs::last_write_time(wf.file("sc-prop-struct.tmp"));
    char line[96];
    std::snprintf(line, sizeof line, "%zu %" PRId64 " %016" PRIx64 "\n", records.size(),
                  static_cast<std::int64_t>(t.time_since_epoch().count()), h);
    wf.write("sc-prop-scaled.txt", line);
}

// The list of an earlier build made something else.
void link_list_to(WorkFolder& wf, const char* device)
{
    fs::remove(wf.file("sc-prop-scaled.txt"));
    fs::create_symlink(device, wf.file("sc-prop-scaled.txt"));
}

// The set with its last n bytes lost.
void cut_props(WorkFolder& wf, std::size_t n)
{
    const std::string set = wf.read("sc-prop-struct.tmp");
    ASSERT_GT(set.size(), n);
    wf.write("sc-prop-struct.tmp", set.substr(0, set.size() - n));
}

// The set with `tail` added at its end.
void append_props(WorkFolder& wf, const std::string& tail)
{
    wf.write("sc-prop-struct.tmp", wf.read("sc-prop-struct.tmp") + tail);
}

const std::string note = "  Note. sc-prop-struct.tmp holds the scaled properties of an earlier "
                         "run:\n        sc-prop-struct.org stays the base.\n";

} // namespace

// Each change of a finished folder, then timeloop again: the clean run's
// results with the note, or exit 1 with an error naming the files and
// nothing replaced, after which the mended folder reruns clean.
TEST(TimeloopCopiedFolder, RerunAfterEachChangeIsCleanOrStops)
{
    Programs p;
    WorkFolder clean;
    write_bar(clean, 2000.0);
    ASSERT_TRUE(split_and_run(clean, p));
    // The base is the input; the set left under its name is scaled by 0.75.
    EXPECT_EQ(selka_test::f64_at(clean.read("sc-prop-struct.org"), 40), 2000.0);
    EXPECT_EQ(selka_test::f64_at(clean.read("sc-prop-struct.tmp"), 40), 1500.0);

    struct Row {
        const char* what;
        std::function<void(WorkFolder&)> change;
        std::vector<std::string> error;          // empty: the rerun is clean
        std::function<void(WorkFolder&)> mend;   // after an error
    };
    const auto remove = [](const char* name) {
        return [name](WorkFolder& wf) { fs::remove_all(wf.file(name)); };
    };
    const auto split_again = [](WorkFolder& wf) { ASSERT_EQ(wf.run("inpsplit"), 0); };
    const std::vector<std::string> list_error = {"sc-prop-scaled.txt"};
    const Row rows[] = {
        {"in place", [](WorkFolder&) {}, {}, nullptr},
        {"copied, times not kept", recreate_files, {}, nullptr},
        {"archived, times cut to whole seconds", whole_second_times, {}, nullptr},
        {"touched",
         [](WorkFolder& wf) {
             fs::last_write_time(wf.file("sc-prop-struct.tmp"), fs::file_time_type::clock::now());
         },
         {}, nullptr},
        {"listed by an earlier build", list_as_an_earlier_build, {}, nullptr},
        {"base removed", remove("sc-prop-struct.org"),
         {"sc-prop-struct.tmp", "sc-prop-struct.org"}, split_again},
        {"base of another run",
         [](WorkFolder& wf) { wf.write("sc-prop-struct.org", wf.read("sc-prop-struct.tmp")); },
         {"sc-prop-struct.tmp", "sc-prop-struct.org"}, split_again},
        {"list a link to /dev/zero", [&](WorkFolder& wf) { link_list_to(wf, "/dev/zero"); },
         list_error, remove("sc-prop-scaled.txt")},
        {"list a link to /dev/full", [&](WorkFolder& wf) { link_list_to(wf, "/dev/full"); },
         list_error, remove("sc-prop-scaled.txt")},
        {"list a directory",
         [](WorkFolder& wf) {
             fs::remove(wf.file("sc-prop-scaled.txt"));
             fs::create_directory(wf.file("sc-prop-scaled.txt"));
             wf.write("sc-prop-scaled.txt/x", "x\n");
         },
         list_error, remove("sc-prop-scaled.txt")},
        // A copy stopped short, or bytes changed after the scaling: the set
        // is neither a fresh one nor the one the mark speaks for.
        {"mark cut short by one byte", [](WorkFolder& wf) { cut_props(wf, 1); },
         {"sc-prop-struct.tmp"}, split_again},
        {"mark cut to its tag's first byte", [](WorkFolder& wf) { cut_props(wf, 31); },
         {"sc-prop-struct.tmp"}, split_again},
        // Bytes after the mark, or a tag changed: no fresh set, which ends
        // at its end record, and no mark either.
        {"a newline after the mark", [](WorkFolder& wf) { append_props(wf, "\n"); },
         {"sc-prop-struct.tmp"}, split_again},
        {"one byte of the tag changed",
         [](WorkFolder& wf) {
             std::string set = wf.read("sc-prop-struct.tmp");
             set[set.size() - 32 + 3] ^= 0x20;
             wf.write("sc-prop-struct.tmp", set);
         },
         {"sc-prop-struct.tmp"}, split_again},
        {"fresh set with a newline after its end record",
         [](WorkFolder& wf) {
             ASSERT_EQ(wf.run("inpsplit"), 0);
             append_props(wf, "\n");
         },
         {"sc-prop-struct.tmp"}, split_again},
        {"a scaled record changed",
         [](WorkFolder& wf) {
             std::string set = wf.read("sc-prop-struct.tmp");
             set[40] ^= 1;
             wf.write("sc-prop-struct.tmp", set);
         },
         {"sc-prop-struct.tmp"}, split_again},
        // A fresh set that cannot be read whole never replaces the base.
        {"fresh set cut short",
         [](WorkFolder& wf) {
             ASSERT_EQ(wf.run("inpsplit"), 0);
             cut_props(wf, 10);
         },
         {"sc-prop-struct.tmp"}, split_again},
        {"fresh set empty", [](WorkFolder& wf) { wf.write("sc-prop-struct.tmp", ""); },
         {"sc-prop-struct.tmp"}, split_again},
        {"set a directory",
         [](WorkFolder& wf) {
             fs::remove(wf.file("sc-prop-struct.tmp"));
             fs::create_directory(wf.file("sc-prop-struct.tmp"));
         },
         {"sc-prop-struct.tmp"},
         [&](WorkFolder& wf) {
             fs::remove(wf.file("sc-prop-struct.tmp"));
             split_again(wf);
         }},
        {"list over-long",
         [](WorkFolder& wf) { wf.write("sc-prop-scaled.txt", std::string(5000, '1') + "\n"); },
         list_error, remove("sc-prop-scaled.txt")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        copy_kept(clean, wf);
        r.change(wf);
        const auto before = wf.contents();
        const int status = p.run(wf, 30);   // a read without end is stopped
        EXPECT_EQ(status, r.error.empty() ? 0 : 1) << wf.read("timeloop.log");
        if (r.error.empty()) {
            expect_same_steps(wf, clean, nsteps);
            EXPECT_NE(wf.read("timeloop.log").find(note), std::string::npos);
            continue;
        }
        if (status != 1)
            continue;
        const std::string err = wf.stderr_text();
        EXPECT_NE(err.find("Error."), std::string::npos) << err;
        for (const std::string& name : r.error)
            EXPECT_NE(err.find(name), std::string::npos) << name << ": " << err;
        EXPECT_EQ(wf.read("timeloop.log").find("the loop of time step"), std::string::npos);
        for (const char* name : {"sc-prop-struct.tmp", "sc-prop-struct.org"}) {
            if (fs::is_directory(wf.file(name)))
                continue;
            EXPECT_EQ(wf.exists(name) ? wf.read(name) : "", before.count(name) ? before.at(name) : "")
                << name;
        }
        r.mend(wf);
        EXPECT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
        expect_same_steps(wf, clean, nsteps);
    }
}

// inpsplit run again writes a fresh set, the next run's base: here one that
// holds exactly the records of the last scaled set (H0 1500), so only the
// set's own mark can tell them apart. The results are those of a clean run
// from that input, not of the first one.
TEST(TimeloopCopiedFolder, FreshSetFromTheSplitterIsTheBase)
{
    Programs p;
    WorkFolder wf;
    write_bar(wf, 2000.0);
    ASSERT_TRUE(split_and_run(wf, p));
    const std::string scaled = wf.read("sc-prop-struct.tmp");
    write_bar(wf, 1500.0);
    ASSERT_EQ(wf.run("inpsplit"), 0);
    ASSERT_EQ(wf.read("sc-prop-struct.tmp"), scaled.substr(0, scaled.size() - 32));
    ASSERT_EQ(p.run(wf), 0) << wf.read("timeloop.log");
    EXPECT_EQ(wf.read("timeloop.log").find("stays the base"), std::string::npos);

    WorkFolder want;
    write_bar(want, 1500.0);
    ASSERT_TRUE(split_and_run(want, p));
    expect_same_steps(wf, want, nsteps);
}

// Every byte of the mark changed, a byte put in or the mark cut at the
// tag's ends and within the hashes, and tails of 1 to 4,096 bytes after
// it: each ends the rerun before its first step, naming the set, with the
// set and its base as they were. None is taken as a fresh set (scaled a
// second time, its records made the base).
TEST(TimeloopCopiedFolder, EveryMutantOfTheMarkStops)
{
    Programs p;
    WorkFolder clean;
    write_bar(clean, 2000.0);
    ASSERT_TRUE(split_and_run(clean, p));
    const std::string set = clean.read("sc-prop-struct.tmp");
    const std::string base = clean.read("sc-prop-struct.org");
    ASSERT_EQ(set.size() % 88, 32u);
    const std::size_t mark = set.size() - 32;

    struct Mutant {
        std::string what;
        std::string bytes;
    };
    std::vector<Mutant> mutants;
    // Each byte with its lowest bit changed, the tag's with the highest too.
    for (std::size_t k = 0; k < 32; ++k)
        for (unsigned char flip : {0x01, 0x80}) {
            if (flip == 0x80 && k >= 8)
                continue;
            std::string m = set;
            m[mark + k] = static_cast<char>(m[mark + k] ^ flip);
            mutants.push_back({"byte " + std::to_string(k) + " xor " + std::to_string(flip), m});
        }
    for (std::size_t k : {0, 7, 8, 31})
        mutants.push_back({"a byte put before byte " + std::to_string(k),
                           set.substr(0, mark + k) + '\0' + set.substr(mark + k)});
    for (std::size_t n : {1, 7, 8, 9, 24, 31})
        mutants.push_back({"cut by " + std::to_string(n), set.substr(0, set.size() - n)});
    for (const std::string& tail : {std::string("\n"), std::string("\r\n"), std::string(" "),
                                    std::string(1, '\0'), std::string(56, '\0'),
                                    std::string(88, '\0'), set.substr(mark), set.substr(0, 88),
                                    std::string(4096, 'x')})
        mutants.push_back({std::to_string(tail.size()) + " bytes after the mark", set + tail});

    for (const Mutant& m : mutants) {
        SCOPED_TRACE(m.what);
        WorkFolder wf;
        copy_kept(clean, wf);
        wf.write("sc-prop-struct.tmp", m.bytes);
        EXPECT_EQ(p.run(wf), 1) << wf.read("timeloop.log");
        const std::string err = wf.stderr_text();
        EXPECT_NE(err.find("Error."), std::string::npos) << err;
        EXPECT_NE(err.find("sc-prop-struct.tmp"), std::string::npos) << err;
        EXPECT_EQ(wf.read("timeloop.log").find("the loop of time step"), std::string::npos);
        EXPECT_EQ(wf.read("sc-prop-struct.tmp"), m.bytes);
        EXPECT_EQ(wf.read("sc-prop-struct.org"), base);
    }
}

namespace {

// The mark a step puts after the records `records`, scaled from `base`:
// "TLSCALED", the base's size and FNV-1a hash, the records' hash.
std::string mark_for(const std::string& records, const std::string& base)
{
    const auto fnv = [](const std::string& bytes) {
        std::uint64_t h = 14695981039346656037ull;
        for (unsigned char ch : bytes) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        return h;
    };
    const std::uint64_t v[3] = {base.size(), fnv(base), fnv(records)};
    std::string m = "TLSCALED";
    m.append(reinterpret_cast<const char*>(v), sizeof v);
    return m;
}

} // namespace

// Another set put under "sc-prop-struct.tmp" after the run examined the
// fresh one and before it made the base (another timeloop's step, were two
// to race): a scaled set or one of other records renamed there, which the
// base is never made of, the run taking the set it examined; the examined
// set marked in place, which ends the run with the base untouched. The
// circuit program, started in between, puts it there.
TEST(TimeloopCopiedFolder, ASetPutThereAsTheRunBeginsNeverBecomesTheBase)
{
    Programs p;
    WorkFolder clean;
    write_bar(clean, 2000.0);
    ASSERT_TRUE(split_and_run(clean, p));
    WorkFolder other;
    write_bar(other, 1500.0);
    ASSERT_EQ(other.run("inpsplit"), 0);
    const std::string scaled = clean.read("sc-prop-struct.tmp");

    const WorkFolder sync;
    sync.write("scaled", scaled);
    sync.write("other", other.read("sc-prop-struct.tmp"));
    struct Row {
        const char* what;
        std::string put;   // the circuit program's shell lines
        bool stops;
    };
    const std::string from = "'" + sync.path().string() + "/";
    const Row rows[] = {
        {"a scaled set renamed there",
         "cp " + from + "scaled' x.tmp && mv x.tmp sc-prop-struct.tmp\n", false},
        {"a set of other records renamed there",
         "cp " + from + "other' x.tmp && mv x.tmp sc-prop-struct.tmp\n", false},
        {"the examined set marked in place", "cat " + from + "mark' >> sc-prop-struct.tmp\n",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        write_bar(wf, 2000.0);
        ASSERT_EQ(wf.run("inpsplit"), 0);
        const std::string fresh = wf.read("sc-prop-struct.tmp");
        sync.write("mark", mark_for(fresh, fresh));
        wf.write("t-volt-data.txt", "0\n");
        p.script("circdrv", r.put + "head -c 20 /dev/zero > t-volt-data2.tmp\n"
                                    ": > t-volt-data1.tmp\n");
        const int status = p.run(wf);
        if (r.stops) {
            EXPECT_EQ(status, 1);
            EXPECT_NE(wf.stderr_text().find("Error. sc-prop-struct.tmp holds scaled properties, "
                                            "which never become the base sc-prop-struct.org."),
                      std::string::npos)
                << wf.stderr_text();
            EXPECT_FALSE(wf.exists("sc-prop-struct.org"));
            EXPECT_EQ(wf.read("sc-prop-struct.tmp"), fresh + mark_for(fresh, fresh));
            continue;
        }
        EXPECT_EQ(status, 0) << wf.read("timeloop.log");
        EXPECT_EQ(wf.read("sc-prop-struct.org"), fresh);
        expect_same_steps(wf, clean, nsteps);
    }
}
