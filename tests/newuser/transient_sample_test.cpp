// The transient sample of examples/transient, run by its own script: a step
// of A applied to the face of a conducting slab diffuses into it as
// A0 erfc(x / (2 sqrt(t / (mu sigma)))), which 40 backward-Euler steps on
// 5 mm elements follow within 1 % of A0 at every node at t = 10 ms.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "work_folder.hpp"

using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

namespace fs = std::filesystem;

// Node number, x and A of each row of a node table.
struct Row {
    int nog;
    double x, a;
};

std::vector<Row> node_rows(const std::string& text)
{
    std::vector<Row> rows;
    for (const std::string& line : lines_of(text)) {
        std::istringstream in(line);
        Row r{};
        double y = 0.0;
        if (in >> r.nog >> r.x >> y >> r.a)
            rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST(TransientSample, StepFieldDiffusesAsTheErfcProfile)
{
    WorkFolder out;
    const fs::path script = fs::path(SELKA_SOURCE_DIR) / "examples" / "transient" / "run.sh";
    const std::string work = (out.path() / "run").string();
    ASSERT_EQ(out.run("/bin/bash", {script.string(), selka_test::bin_dir().string(), work}), 0)
        << out.stderr_text();
    EXPECT_NE(out.stdout_text().find("A (Wb/m) along the slab at t = 10.00 ms:"),
              std::string::npos);

    const fs::path dir(work);
    auto read = [&](const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // Every step after the first reads the step before.
    EXPECT_EQ(read("transolv.log").find("There isn't the file at-npresl-struct.tmp"),
              std::string::npos);
    const std::vector<Row> rows = node_rows(read("at-node-resl-00040.txt"));
    ASSERT_EQ(rows.size(), 82u);
    const double a0 = 1e-3, mu = 1.25663704e-6, sigma = 1e7, t = 40 * 2.5e-4;
    const double depth = 2.0 * std::sqrt(t / (mu * sigma));
    for (const Row& r : rows)
        EXPECT_NEAR(r.a, a0 * std::erfc(r.x / depth), 0.01 * a0) << "node " << r.nog;
    // Halfway through, the front has gone a factor sqrt 2 less deep.
    const std::vector<Row> half = node_rows(read("at-node-resl-00020.txt"));
    ASSERT_EQ(half.size(), 82u);
    for (const Row& r : half)
        EXPECT_NEAR(r.a, a0 * std::erfc(r.x * std::sqrt(2.0) / depth), 0.01 * a0)
            << "node " << r.nog;
}
