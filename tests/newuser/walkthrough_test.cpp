// The README's "Run your own model" block, run as it stands with the built
// programs and with an installed tree: inpsplit and harmsolv solve the
// hand-written strip, whose node potentials are mu0 J0 x (L - x) / 2.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "work_folder.hpp"

using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first ```sh block after the heading "## Run your own model".
std::string walkthrough_block()
{
    const std::string readme = read_text(fs::path(SELKA_SOURCE_DIR) / "README.md");
    const std::size_t head = readme.find("\n## Run your own model\n");
    if (head == std::string::npos)
        return {};
    const std::size_t open = readme.find("\n```sh\n", head);
    const std::size_t close = readme.find("\n```\n", open + 1);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    return readme.substr(open + 7, close - open - 6);
}

// Runs the block in wf with bin first on the PATH; checks every node of
// "as-node-resl.txt" against the analytic potential.
void run_walkthrough(WorkFolder& wf, const fs::path& bin)
{
    const std::string block = walkthrough_block();
    ASSERT_FALSE(block.empty()) << "README.md has no walk-through block";
    wf.write("walkthrough.sh", block);
    const std::string path = "PATH=" + bin.string() + ":" + std::getenv("PATH");
    ASSERT_EQ(wf.run("/bin/bash", {"-e", "walkthrough.sh"}, {path, "LD_LIBRARY_PATH="}), 0)
        << wf.stdout_text() << wf.stderr_text();
    EXPECT_EQ(wf.stderr_text(), "");
    EXPECT_NE(wf.stdout_text().find("1.57080e-03"), std::string::npos) << wf.stdout_text();

    const double mu0 = 1.25663706e-06, j0 = 1.0e6, len = 0.1;
    int checked = 0;
    const std::string text = read_text(wf.path() / "my-model" / "as-node-resl.txt");
    for (const std::string& line : lines_of(text)) {
        std::istringstream s(line);
        int nog = 0;
        double x = 0, y = 0, re = 0, im = 0;
        if (!(s >> nog >> x >> y >> re >> im))
            continue;
        EXPECT_NEAR(re, mu0 * j0 * x * (len - x) / 2.0, 1e-5 * 1.5708e-3) << "node " << nog;
        EXPECT_EQ(im, 0.0);
        ++checked;
    }
    EXPECT_EQ(checked, 22);
}

TEST(Walkthrough, ReadmeModelSolvesWithBuiltPrograms)
{
    WorkFolder wf;
    run_walkthrough(wf, selka_test::bin_dir());
}

// `cmake --install` into a fresh prefix: programs in bin, libraries in lib,
// the walk-through and the sample's drivers run from there.
TEST(Walkthrough, InstalledTreeRuns)
{
    WorkFolder prefix;
    const std::string install = std::string("'") + SELKA_CMAKE_COMMAND + "' --install '" +
                                SELKA_BUILD_DIR + "' --prefix '" + prefix.path().string() +
                                "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    const fs::path bin = prefix.path() / "bin";
    for (const char* p : {"inpsplit", "harmsolv", "transolv", "potsolv", "satmag",
                          "satmag-n1", "circdrv", "circmat", "circvec"})
        EXPECT_TRUE(fs::exists(bin / p)) << p;
    EXPECT_TRUE(fs::exists(prefix.path() / "lib" / "libharmsolv-n1.so"));

    WorkFolder wf;
    run_walkthrough(wf, bin);

    // Both drivers on the sample: satmag starts the installed harmsolv,
    // satmag-n1 loads the installed library builds.
    for (const char* driver : {"satmag", "satmag-n1"}) {
        WorkFolder run;
        const fs::path sample = fs::path(SELKA_SOURCE_DIR) / "examples" / "induction";
        for (const auto& e : fs::directory_iterator(sample))
            fs::copy_file(e.path(), run.file(e.path().filename().string()));
        ASSERT_EQ(run.run((bin / "inpsplit").string()), 0);
        EXPECT_EQ(run.run((bin / driver).string(), {}, {"LD_LIBRARY_PATH=", "PATH=/usr/bin:/bin"}), 0)
            << driver << run.stderr_text();
        EXPECT_TRUE(run.exists("as-felm-resl.txt")) << driver;
    }
}

} // namespace
