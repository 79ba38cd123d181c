// Slips between the steps of examples/road after a whole run: a step
// forgotten after a change, a circuit the model no longer has, a failed
// rerun. No program takes a file of the earlier configuration: the chain
// refuses, naming the program to run again, or gives what a clean folder
// of the new configuration gives.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road_run.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

using namespace road_test;

// Line 6 of Ana.csv, the road's coil: its own (no conductor), of copper as
// a massive conductor in the circuit (the voltage flag), of copper with
// its eddy current free.
const char* const coil_plain = "3,COIL,2,2,0,0";
const char* const coil_massive = "3,COIL,1,1,1,0";
const char* const coil_free = "3,COIL,1,1,0,0";

// A file's line given anew (line 0: the whole file).
struct Edit {
    std::string file;
    int line;
    std::string text;
};

void apply(const fs::path& dir, const Edit& e)
{
    std::string text;
    if (e.line == 0) {
        text = e.text;
    } else {
        std::vector<std::string> lines = selka_test::lines_of(file_text(dir / e.file));
        EXPECT_LE(static_cast<std::size_t>(e.line), lines.size()) << e.file;
        lines.resize(std::max(lines.size(), static_cast<std::size_t>(e.line)));
        lines[e.line - 1] = e.text;
        for (const std::string& l : lines)
            text += l + "\n";
    }
    std::ofstream(dir / e.file, std::ios::binary) << text;
}


// The Joule total of line 30 of losscalc.log (W/m).
double joule_total(const fs::path& dir)
{
    const std::vector<std::string> lines = selka_test::lines_of(file_text(dir / "losscalc.log"));
    EXPECT_GE(lines.size(), 30u);
    if (lines.size() < 30)
        return 0.0;
    std::istringstream in(lines[29].substr(lines[29].rfind("===") + 3));
    double total = 0.0;
    in >> total;
    return total;
}

// The example's Ana.csv with its coil line given anew.
std::string ana_with(const char* coil)
{
    std::string ana = file_text(example_dir() / "Ana.csv");
    return ana.replace(ana.find(coil_plain), std::string(coil_plain).size(), coil);
}

struct Slip {
    const char* what;
    const char* coil;                            // line 6 of Ana.csv of the whole run
    std::vector<Edit> edits;                     // then given anew
    std::vector<const char*> removed;            // then removed by hand
    std::vector<std::vector<std::string>> steps; // then run in order
    int status;                                  // of the last step
    const char* message;                         // in its standard error
    const char* clean_coil;   // the loss is that of a clean run with this coil (nullptr: none)
    std::vector<const char*> gone;               // absent at the end
    std::vector<const char*> kept;               // there at the end
};

const std::vector<std::string> modelprep = {"modelprep", "0", "0"};
const std::vector<std::string> inpsplit = {"inpsplit"};
const std::vector<std::string> satmag = {"satmag-n1"};
const std::vector<std::string> losscalc = {"losscalc"};

// A stranded winding on the road's coil, written after modelprep as
// circuit/README.md tells: property 3 (region 3, column 0) carries branch
// 1 with 200 turns over its 10 mm x 20 mm, fed from 1 V through 1 ohm; the
// length along z is 1 m.
const char* const stranded_circuit = "10\n"
                                     "3 1 0\n"
                                     "1 1\n"
                                     "0 0 0 1 1.0e6\n"
                                     "0 0\n"
                                     "0 0 0\n"
                                     "1 1.0 0.0 1.0 0.0 0.0 0.0 1.0\n"
                                     "0 0\n"
                                     "0 0 0 0 0 0 0 0\n";

const char* const circuit_files[] = {"t-volt-data1.tmp", "t-volt-data2.tmp",
                                     "t-voltc-matrix.tmp", "t-voltc-vector.tmp"};

} // namespace

TEST(RoadSlip, AStepForgottenOrALeftoverCircuitNeverGivesTheEarlierModel)
{
    const Slip slips[] = {
        {"the voltage flag set back and the steps run again: modelprep's circuit list goes, and "
         "circdrv's files with it",
         coil_massive, {{"Ana.csv", 6, coil_free}}, {}, {modelprep, inpsplit, satmag, losscalc}, 0,
         "", coil_free,
         {"t-volt-data.txt", circuit_files[0], circuit_files[1], circuit_files[2],
          circuit_files[3], "t-voltc-result.txt"},
         {}},
        {"the voltage flag set back, t-volt-data.txt removed by hand: the circuit files circdrv "
         "left are not coupled",
         coil_massive, {{"Ana.csv", 6, coil_free}}, {"t-volt-data.txt"},
         {modelprep, inpsplit, satmag, losscalc}, 0, "", coil_free,
         {circuit_files[0], circuit_files[1], circuit_files[2], circuit_files[3],
          "t-voltc-result.txt"},
         {}},
        {"J0 doubled, modelprep and inpsplit run, the solver forgotten",
         coil_plain, {{"Ana.csv", 8, "1,1,4.0e6,50.0"}}, {}, {modelprep, inpsplit, losscalc}, 1,
         "was made by satmag-n1 from another as-prop-struct.tmp: run satmag-n1 again, then the "
         "steps after it.",
         nullptr, {"pw-eresl-struct.tmp", "losscalcPj.log", "Model_post.pst"},
         {"as-eresl-struct.tmp"}},
        {"losscalc rerun on a control typo: reswrite's files made from its results go with them",
         coil_plain, {{"pw-cntl-data.txt", 1, "     2     3     1     0"}}, {}, {losscalc}, 1,
         "mode \"3\"", nullptr,
         {"pw-eresl-struct.tmp", "pw-felm-resl.txt", "losscalcPj.log", "Model_post.pst"}, {}},
        {"the same with the loss total edited by hand: the user's file stays",
         coil_plain,
         {{"losscalcPj.log", 1, " 1.00000E+00"}, {"pw-cntl-data.txt", 1, "     2     3     1     0"}},
         {}, {losscalc}, 1, "mode \"3\"", nullptr, {"Model_post.pst"}, {"losscalcPj.log"}},
        {"a circuit written by hand after modelprep is coupled, and stays through modelprep",
         coil_plain, {{"t-volt-data.txt", 0, stranded_circuit}}, {},
         {satmag, modelprep, inpsplit, satmag, losscalc}, 0, "", nullptr, {},
         {"t-volt-data.txt", "t-voltc-result.txt"}},
    };
    WorkFolder out;
    int n = 0;
    for (const Slip& s : slips) {
        SCOPED_TRACE(s.what);
        const std::string name = "slip" + std::to_string(++n);
        const fs::path dir = run_road_variant(out, name, {{"Ana.csv", ana_with(s.coil)}});
        ASSERT_TRUE(fs::exists(dir / "losscalcPj.log"));
        for (const Edit& e : s.edits)
            apply(dir, e);
        for (const char* f : s.removed)
            fs::remove(dir / f);
        std::string err;
        run_slip_steps(out, dir, s.steps, true, s.status, s.message, s.gone, s.kept, err);
        if (s.clean_coil != nullptr) {
            const fs::path clean =
                run_road_variant(out, name + "-clean", {{"Ana.csv", ana_with(s.clean_coil)}});
            EXPECT_NEAR(joule_total(dir), joule_total(clean), 1e-6 * joule_total(clean));
        }
    }
}
