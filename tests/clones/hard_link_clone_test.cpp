// A case folder cloned with hard links (cp -al) and run again: every file of
// the original keeps its bytes and its modification time, whichever way a
// program writes (a result, a log rewritten, a driver's and a solver's log,
// a stepping driver's copies, a log a solver library appends to while the
// original's run still holds it).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../timeloop/timeloop_fixture.hpp"
#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct file_state {
    std::string bytes;
    long long mtime_ns = 0;
    bool operator==(const file_state&) const = default;
};

// Every regular file of dir (symbolic links left out: they are written through).
std::map<std::string, file_state> folder_state(const fs::path& dir)
{
    std::map<std::string, file_state> state;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file() || e.is_symlink())
            continue;
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        state[e.path().filename().string()] = {
            file_text(e.path()),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return state;
}

// cp -al: the clone's every file a second link of the original's.
void clone_with_links(const fs::path& from, const fs::path& to)
{
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links |
                         fs::copy_options::copy_symlinks);
}

void expect_same(const std::map<std::string, file_state>& before,
                 const std::map<std::string, file_state>& after)
{
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, state] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_EQ(after.at(name).bytes, state.bytes) << name << " changed through its link";
        EXPECT_EQ(after.at(name).mtime_ns, state.mtime_ns) << name << " written through its link";
    }
}

TEST(HardLinkClone, RoadRerunInTheCloneLeavesTheOriginalAsItWas)
{
    WorkFolder out;
    const fs::path original = out.file("road");
    const fs::path script = fs::path(SELKA_SOURCE_DIR) / "examples" / "road" / "run.sh";
    ASSERT_EQ(out.run("/bin/bash",
                      {script.string(), selka_test::bin_dir().string(), original.string()}),
              0)
        << out.stdout_text() << out.stderr_text();
    const auto before = folder_state(original);
    WorkFolder clone;
    fs::remove(clone.path());
    clone_with_links(original, clone.path());

    // The road's programs in its order: the mesher, the preparation, the
    // split, the driver with its solver, the loss, the post file, the
    // probe and the geometry.
    const std::vector<std::pair<std::string, std::vector<std::string>>> steps = {
        {"delmesh", {"delmesh.log", "delmesh.in", "Model.msh", "Model.val"}},
        {"modelprep", {"0", "0"}},
        {"inpsplit", {}},
        {"satmag-n1", {}},
        {"losscalc", {}},
        {"reswrite", {}},
        {"probeval2",
         {"Model.pin", "Model.field", "Model.msh", "Model.pst", "probeval2.log", "0"}},
        {"gridform", {}},
    };
    for (const auto& [program, args] : steps) {
        const int rc = clone.run(program, args);
        EXPECT_TRUE(rc == 0 || rc == 2) << program << " " << rc << "\n"
                                        << clone.stdout_text() << clone.stderr_text();
    }
    expect_same(before, folder_state(original));
    // The clone's run wrote its own files, the logs among them.
    for (const char* name : {"delmesh.log", "inpsplit.log", "satmag.log", "harmsolv.log",
                             "losscalc.log", "probeval2.log", "Model.msh", "as-node-resl.txt",
                             "losscalcPj.log", "Model_post.pst", "Model.geo"})
        EXPECT_EQ(fs::hard_link_count(clone.file(name)), 1u) << name;
}

TEST(HardLinkClone, SteppingRunInTheCloneLeavesTheOriginalAsItWas)
{
    // timeloop over two steps of a heated bar, each step's potsolv started.
    tl_test::Programs p;
    WorkFolder original;
    tl_test::Heat h;
    h.q = 1.0;
    tl_test::write_model(original, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), h, 1.0);
    tl_test::Steps s;
    s.nsteps = 2;
    tl_test::write_steps(original, s);
    ASSERT_EQ(p.run(original), 0) << original.read("timeloop.log");
    WorkFolder clone;
    fs::remove(clone.path());
    clone_with_links(original.path(), clone.path());
    const auto before = folder_state(original.path());

    ASSERT_EQ(p.run(clone), 0) << clone.read("timeloop.log");
    expect_same(before, folder_state(original.path()));
    for (const char* name : {"timeloop.log", "potsolv-00002.log", "sc-nresl-struct-00002.tmp",
                             "sc-npresl-struct.tmp"})
        EXPECT_EQ(fs::hard_link_count(clone.file(name)), 1u) << name;
}

TEST(HardLinkClone, LibraryLogHeldByTheOriginalIsCopiedBeforeTheCloneAppends)
{
    // potsolv through both solver libraries, which share the log orx.log.
    selka_test::Model m = selka_test::grid_model(204, 40, 15, 0.0, 0.3, 0.1, 0.2);
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == 0.3)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 100.0 : 20.0, 0.0});
    WorkFolder original;
    selka_test::write_mesh(original, m);
    selka_test::write_props_and_fixc(original, m, "sc");
    original.write("sc-cntl-data.txt", road_test::limits(m, true, 1) +
                                           "1 1 0 0 0 0\n0 0\n3 0\n5000 1e-12 1.0\n0 0\n3 1 0.25\n");
    original.write("t-dimension-data.txt", "0\n");
    const std::vector<std::string> env = {"ORX_LOG_FILE=orx.log", "OMP_NUM_THREADS=1"};
    ASSERT_EQ(original.run("potsolv", {}, env), 0) << original.stderr_text();
    const std::string earlier = original.read("orx.log");
    ASSERT_NE(earlier.find("MODULE:ORXAMGD "), std::string::npos) << earlier;

    WorkFolder clone;
    fs::remove(clone.path());
    clone_with_links(original.path(), clone.path());
    const auto before = folder_state(original.path());
    // The original's run still writing its log: the libraries of the clone
    // find it locked and append rather than rotate it.
    const int held = ::open(original.file("orx.log").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);
    const int rc = clone.run("potsolv", {}, env);
    ::close(held);
    ASSERT_EQ(rc, 0) << clone.stderr_text();

    expect_same(before, folder_state(original.path()));
    const std::string log = clone.read("orx.log");
    EXPECT_EQ(log.rfind(earlier, 0), 0u) << "the clone's log lost its earlier lines";
    EXPECT_GT(log.size(), earlier.size());
    EXPECT_EQ(fs::hard_link_count(clone.file("orx.log")), 1u);
    EXPECT_EQ(fs::hard_link_count(clone.file("potsolv.log")), 1u);
}

} // namespace
