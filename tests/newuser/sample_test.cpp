// The sample analysis of examples/induction: the B-H iteration converges,
// the billet's surface elements are below half the skin depth of the solved
// field, and the peak flux density stays within 1 % when every element is
// split in 2 x 2.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "work_folder.hpp"

using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

namespace fs = std::filesystem;

const fs::path sample_dir = fs::path(SELKA_SOURCE_DIR) / "examples" / "induction";

void copy_sample(const WorkFolder& wf)
{
    for (const auto& e : fs::directory_iterator(sample_dir))
        fs::copy_file(e.path(), wf.file(e.path().filename().string()));
}

// The billet element with the largest |B| amplitude: its number, |B|, |H|.
struct Peak {
    int noe = 0;
    double b = 0.0, h = 0.0;
};

Peak billet_peak(const WorkFolder& wf)
{
    Peak p;
    const auto lines = lines_of(wf.read("as-felm-resl.txt"));
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        std::istringstream s(lines[k]);
        int noe = 0, nop = 0;
        double v[6];
        if (!(s >> noe >> nop >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5]) || nop != 2)
            continue;
        std::istringstream t(lines[k + 1]);
        double w[6];
        t >> w[0] >> w[1] >> w[2] >> w[3] >> w[4] >> w[5];
        const double b = std::hypot(v[0], v[1], std::hypot(v[3], v[4]));
        if (b > p.b)
            p = {noe, b, std::hypot(w[0], w[1], std::hypot(w[3], w[4]))};
    }
    return p;
}

// inpsplit and satmag-n1 in the folder; the converged peak.
Peak run_sample(WorkFolder& wf)
{
    EXPECT_EQ(wf.run("inpsplit"), 0) << wf.read("inpsplit.log");
    EXPECT_EQ(wf.run("satmag-n1"), 0) << wf.read("satmag.log");
    const std::string log = wf.read("satmag.log");
    EXPECT_EQ(log.find("eps_bh is not reached"), std::string::npos);
    EXPECT_EQ(log.find("Warning."), std::string::npos);
    return billet_peak(wf);
}

// Radial width of element noe, from the text inputs (nodes 1 and 2 of a
// quadrilateral share z).
double radial_width(const WorkFolder& wf, int noe)
{
    std::istringstream nodes(wf.read("t-node-data.txt"));
    std::istringstream felms(wf.read("t-felm-data.txt"));
    std::string line;
    int n1 = 0, n2 = 0;
    while (std::getline(felms, line)) {
        std::istringstream head(line);
        int no = 0;
        head >> no;
        std::getline(felms, line);
        if (no == noe) {
            std::istringstream(line) >> n1 >> n2;
            break;
        }
    }
    double r1 = 0.0, r2 = 0.0;
    while (std::getline(nodes, line)) {
        std::istringstream s(line);
        int nog = 0, lcs = 0;
        double r = 0.0;
        s >> nog >> lcs >> r;
        if (nog == n1)
            r1 = r;
        if (nog == n2)
            r2 = r;
    }
    return std::fabs(r2 - r1);
}

TEST(Sample, ConvergedPeakAgreesWithMeshRefinedTwice)
{
    WorkFolder coarse;
    copy_sample(coarse);
    const Peak p1 = run_sample(coarse);

    WorkFolder fine;
    copy_sample(fine);
    const std::string mesh = "cd '" + fine.path().string() + "' && bash mesh.sh 2 >/dev/null";
    ASSERT_EQ(std::system(mesh.c_str()), 0);
    const Peak p2 = run_sample(fine);

    ASSERT_GT(p1.b, 1.0);
    EXPECT_NEAR(p1.b, p2.b, 0.01 * p2.b) << p1.b << " T against " << p2.b << " T";

    // Skin depth at the peak from the solved field: mu = |B| / |H|,
    // delta = sqrt(2 / (omega mu sigma)), 1 kHz, sigma 5e6 S/m.
    const double mu = p1.b / p1.h;
    const double delta = std::sqrt(2.0 / (2.0 * M_PI * 1000.0 * mu * 5.0e6));
    EXPECT_LE(radial_width(coarse, p1.noe), delta / 2.0)
        << "element " << p1.noe << ", skin depth " << delta;
}

} // namespace
