// A split that fails after a finished heat-up run (inpsplit, then timeloop,
// which rewrites the property set it scales) leaves none of the struct
// files: wherever it stops, at the master's first line or its switches,
// in a conversion's text, on a text gone, on a master made from another
// Ana.csv, or stopped by a signal before it has read anything. A struct
// file the user wrote stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "heatup_texts.hpp"
#include "record_identity.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

const char* const struct_files[] = {"t-lcs-struct.tmp", "t-nodes-struct.tmp",
                                    "t-felms-struct.tmp", "sc-prop-struct.tmp",
                                    "sc-fixc-data.tmp"};

std::string with_line(const std::string& text, int n, const std::string& by)
{
    std::string out;
    std::size_t at = 0;
    for (int k = 1; at < text.size(); ++k) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        out += k == n ? by + "\n" : text.substr(at, end - at);
        at = end;
    }
    return out;
}

// The master as modelprep would have made it from an Ana.csv changed since.
void stale_master(WorkFolder& wf)
{
    wf.write("Ana.csv", "as modelprep read it\n");
    using selka_test::record_identity;
    const std::string block = "file " + record_identity(wf, "t-cntl-data.txt") +
                              " modelprep t-cntl-data.txt\nfrom " +
                              record_identity(wf, "Ana.csv") + " Ana.csv\nend\n";
    std::string record = wf.read("made-from.txt");
    const std::size_t at = record.find("\nfile ");
    ASSERT_NE(at, std::string::npos);
    record.insert(at + 1, block);
    wf.write("made-from.txt", record);
    wf.write("Ana.csv", "edited since\n");
}

// A stop while it opens its log, a pipe nobody reads (the kernel waits "for
// a partner"): before any input is read.
int stopped_by_signal(WorkFolder& wf)
{
    std::filesystem::remove(wf.file("inpsplit.log"));
    const std::string script =
        "mkfifo inpsplit.log\n\"$1\" 2>/dev/null &\np=$!\n"
        "for k in $(seq 200); do grep -q partner /proc/$p/wchan 2>/dev/null && break; "
        "sleep 0.02; done\nkill -TERM $p\nwait $p\necho $? > status\nrm inpsplit.log\n";
    wf.write("stop.sh", script);
    EXPECT_EQ(wf.run("/bin/sh", {"stop.sh", (selka_test::bin_dir() / "inpsplit").string()}), 0);
    return std::stoi(wf.read("status"));
}

} // namespace

TEST(InpsplitFailedRun, EveryFailureLeavesNoneOfTheStructFiles)
{
    struct Row {
        const char* what;
        std::function<void(WorkFolder&)> spoil;
        int status = 1;
    };
    const Row rows[] = {
        {"a typo on the master's first line",
         [](WorkFolder& wf) {
             wf.write("t-cntl-data.txt", with_line(wf.read("t-cntl-data.txt"), 1, "0 x"));
         }},
        {"a typo among the conversion switches",
         [](WorkFolder& wf) {
             wf.write("t-cntl-data.txt",
                      with_line(wf.read("t-cntl-data.txt"), 4, "1 1 1 0 0 1 y"));
         }},
        {"a typo in the property text, the last but one conversion",
         [](WorkFolder& wf) {
             wf.write("t-prop-data.txt", with_line(wf.read("t-prop-data.txt"), 2, "45.0 0.0 z 0"));
         }},
        {"the node text gone",
         [](WorkFolder& wf) { std::filesystem::remove(wf.file("t-node-data.txt")); }},
        {"the master made from another Ana.csv", stale_master},
        {"SIGTERM", [](WorkFolder&) {}, 128 + 15},
    };
    WorkFolder done;
    selka_test::heatup_texts(done, 1);
    ASSERT_EQ(done.run("inpsplit"), 0) << done.stderr_text();
    ASSERT_EQ(done.run("timeloop"), 0) << done.stderr_text();
    for (const char* name : struct_files)
        ASSERT_TRUE(done.exists(name)) << name;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        for (const auto& [name, bytes] : done.contents())
            wf.write(name, bytes);
        wf.write(t_made_from_name, done.read(t_made_from_name));
        // One the user wrote, of a conversion not switched on.
        wf.write("g-belms-struct.tmp", "the user's\n");
        r.spoil(wf);
        const int status = r.status == 1 ? wf.run("inpsplit") : stopped_by_signal(wf);
        EXPECT_EQ(status, r.status) << wf.stderr_text();
        for (const char* name : struct_files)
            EXPECT_FALSE(wf.exists(name)) << name;
        EXPECT_EQ(wf.read("g-belms-struct.tmp"), "the user's\n");
    }
}
