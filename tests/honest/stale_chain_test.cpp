// A run that fails on an input cut short, after a good run in the same
// folder, leaves none of the good run's outputs for the next program of
// the chain: every program removes what it writes before it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../satmag/satmag_fixture.hpp"
#include "chain_fixture.hpp"
#include "honest_fixture.hpp"

using namespace chain_test;

namespace {

struct Row {
    const char* what;
    const char* program;
    std::function<void(WorkFolder&)> setup;   // a folder the program runs in
    std::string cut;                          // the input then cut short
    std::size_t keep;                         // of its bytes
    std::vector<std::string> gone;            // outputs of the good run
};

void circuit_numbered(WorkFolder& wf)
{
    write_coil(wf, "as");
    ASSERT_EQ(wf.run("circdrv"), 0);
}

// The heat-up sample's master input and texts, which inpsplit splits and
// converts (nodes, elements, properties, fixed conditions).
void heatup_texts(WorkFolder& wf)
{
    const std::filesystem::path dir = std::filesystem::path(SELKA_SOURCE_DIR) / "examples/heatup";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".txt")
            std::filesystem::copy_file(e.path(), wf.file(e.path().filename().string()));
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(StaleChain, AFailedRunLeavesNoOutputOfTheRunBefore)
{
    const std::vector<std::string> as = honest_test::result_files("as");
    const Row rows[] = {
        {"circdrv of a transient circuit", "circdrv", [](WorkFolder& wf) { write_coil(wf, "at"); },
         "t-volt-data.txt", 20, {"t-volt-data1.tmp", "t-volt-data2.tmp", "t-voltp-solution.tmp"}},
        {"circmat", "circmat", circuit_numbered, "t-volt-data2.tmp", 12, {"t-voltc-matrix.tmp"}},
        {"circvec", "circvec", circuit_numbered, "t-volt-data2.tmp", 12, {"t-voltc-vector.tmp"}},
        {"harmsolv with its circuit", "harmsolv", [](WorkFolder& wf) { write_coil(wf, "as"); },
         "t-felm-data.txt", 30,
         with(as, {"t-femc-solution.tmp", "t-femc-matrix.tmp", "t-femc-vector.tmp",
                   "t-femc-solution-00001.tmp", "t-femc-vector-00001.tmp", "t-felms-struct.tmp",
                   "as-prop-struct.tmp", "as-fixc-data.tmp", "as-node-struct.tmp",
                   "as-felm-struct.tmp", "as-felm-struct.org", "t-matrix-index.tmp",
                   "t-felm-cntr.tmp", "t-voltc-solution.tmp", "t-voltc-femdv.tmp",
                   "t-voltc-result.txt"})},
        {"transolv with its circuit", "transolv",
         [](WorkFolder& wf) { ASSERT_TRUE(prepare_transient_coil(wf)); }, "t-felm-data.txt", 30,
         {"at-node-resl.txt", "at-nresl-struct.tmp", "t-femr-solution.tmp", "t-voltr-solution.tmp",
          "t-voltr-result.txt", "t-felms-struct.tmp", "at-prop-struct.tmp"}},
        {"satmag before its first solve", "satmag",
         [](WorkFolder& wf) {
             satmag_test::Strip s;
             s.kind = 2;
             satmag_test::write_strip(wf, s);
         },
         "bh-table-data.txt", 10,
         with(as, {"bh-table-data.tmp", "as-proptv-struct.tmp",
                   "bh-rensmatr-switch.tmp", "t-felm-cntr.tmp"})},
        {"harmsolv, a fixed-condition text cut short", "harmsolv",
         [](WorkFolder& wf) { write_coil(wf, "as"); }, "as-fixc-data.txt", 150,
         with(as, {"as-fixc-data.tmp"})},
        {"timeloop", "timeloop", [](WorkFolder& wf) { write_heating(wf, 2); }, "t-felm-data.txt", 20,
         {"sc-node-resl-00001.txt", "sc-felm-resl-00002.txt", "sc-nresl-struct-00001.tmp",
          "sc-eresl-struct-00002.tmp", "t-anatime-struct-00001.tmp", "potsolv-00002.log",
          "t-felms-struct.tmp", "sc-prop-struct.tmp", "sc-fixc-data.tmp", "sc-npresl-struct.tmp",
          "sc-prop-struct.org"}},
        {"inpsplit before its control file is read", "inpsplit", heatup_texts, "t-cntl-data.txt",
         20, {"sc-cntl-data.txt", "at-step-data.txt", "t-kind-struct.tmp", "t-dimension-data.txt"}},
        {"inpsplit, a conversion that stops", "inpsplit", heatup_texts, "t-node-data.txt", 300,
         {"t-nodes-struct.tmp", "t-felms-struct.tmp", "sc-prop-struct.tmp", "sc-fixc-data.tmp"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        r.setup(wf);
        ASSERT_EQ(wf.run(r.program), 0) << wf.stderr_text();
        for (const std::string& f : r.gone)
            ASSERT_TRUE(wf.exists(f)) << "the good run wrote no " << f;
        wf.write(r.cut, wf.read(r.cut).substr(0, r.keep));
        EXPECT_EQ(wf.run(r.program), 1);
        for (const std::string& f : r.gone)
            EXPECT_FALSE(wf.exists(f)) << f;
    }
}

// An input that is an output of the same run stays until it is read: a
// solver run without conversion or numbering takes the struct files of the
// run before.
TEST(StaleChain, StructInputsOfARunWithoutConversionStay)
{
    WorkFolder wf;
    write_coil(wf, "as");
    ASSERT_EQ(wf.run("harmsolv"), 0);
    const selka_test::Model m = coil_test::coil_model(0.0);
    std::string cntl = coil_test::as_cntl(m, 50.0);
    cntl.replace(cntl.find("1 1 0 0 0 0 0\n"), 14, "0 0 0 0 0 0 0\n");
    wf.write("as-cntl-data.txt", cntl);
    const std::string nodes = wf.read("as-node-struct.tmp");
    ASSERT_EQ(wf.run("harmsolv"), 0) << wf.read("harmsolv.log");
    EXPECT_EQ(wf.read("as-node-struct.tmp"), nodes);
    EXPECT_TRUE(wf.exists("t-femc-solution.tmp"));
}
