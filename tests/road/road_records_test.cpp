// The record of what each file of the road was made from, between the
// pre-processing steps and through copies of a finished folder: a step
// forgotten after a change is refused naming the program to run again, a
// user's file stays the user's, a copied folder runs on.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "road_run.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

using namespace road_test;


struct Slip {
    const char* what;
    std::string ana_coil;                         // line 6 of Ana.csv for the whole road
    std::vector<std::vector<std::string>> steps;  // then run in order
    int status;                                   // of the last step
    const char* message;                          // in its standard error ("" none)
    std::vector<const char*> gone, kept;          // at the end
};

const std::string coil_plain = "3,COIL,2,2,0,0";
const std::string coil_massive = "3,COIL,1,1,1,0";
const std::string coil_free = "3,COIL,1,1,0,0";
const std::string hand_circuit = "printf '10\\n3 1 0\\n1 1\\n0 0 0 1 1.0e6\\n0 0\\n0 0 0\\n"
                                 "1 1.0 0.0 1.0 0.0 0.0 0.0 1.0\\n0 0\\n0 0 0 0 0 0 0 0\\n' "
                                 "> t-volt-data.txt";

// A step of a slip that is to fail, run from the shell.
std::string failing(const std::string& program, const std::string& args = "")
{
    return "'" + (selka_test::bin_dir() / program).string() + "' " + args + " || true";
}

TEST(RoadRecords, APreprocessingStepForgottenIsRefusedAndAUsersFileStays)
{
    const std::vector<std::string> modelprep = {"modelprep", "0", "0"};
    const Slip slips[] = {
        {"the mesh input edited, delmesh forgotten", coil_plain,
         {{"sh", "echo '# edited' >> delmesh.in"}, modelprep}, 1,
         "modelprep: Error. Model.msh was made by delmesh from another delmesh.in: run delmesh "
         "again, then the steps after it.",
         {"t-cntl-data.txt"}, {"Model.msh"}},
        {"the frequency changed, modelprep forgotten", coil_plain,
         {{"sh", "sed -i 's/^50.0$/500.0/' Ana.csv"}, {"inpsplit"}}, 1,
         "inpsplit: Error. t-cntl-data.txt was made by modelprep from another Ana.csv: run "
         "modelprep again, then the steps after it. (log inpsplit.log)",
         {"as-cntl-data.txt", "t-felms-struct.tmp"}, {}},
        {"the voltage flag set back: modelprep's circuit list goes", coil_massive,
         {{"sh", "sed -i 's/^3,COIL,1,1,1,0$/3,COIL,1,1,0,0/' Ana.csv"}, modelprep}, 0, "",
         {"t-volt-data.txt"}, {}},
        {"a circuit written by hand after modelprep stays, with a Note", coil_plain,
         {{"sh", hand_circuit}, modelprep}, 0,
         "modelprep: Note. t-volt-data.txt was not written by modelprep and stays, though no "
         "region of Ana.csv has the voltage flag",
         {}, {"t-volt-data.txt"}},
        {"a failed split takes its earlier struct files along, an edited one stays", coil_plain,
         {{"sh", "sed -i '3s/ *1$//' t-cntl-data.txt; echo >> as-fixc-data.tmp"},
          {"inpsplit"}},
         1, "", {"t-felms-struct.tmp", "t-nodes-struct.tmp", "as-prop-struct.tmp"},
         {"as-fixc-data.tmp"}},
        // A run that failed or was refused removed its results, whose blocks
        // stay: what was made from them is stale, not "tidied away".
        {"modelprep failed on a decimal comma: reswrite names modelprep", coil_plain,
         {{"sh", "sed -i 's/^50.0$/50,0/' Ana.csv; " + failing("modelprep", "0 0")}, {"reswrite"}},
         1,
         "reswrite: Error. t-cntl-data.txt was made by modelprep from another Ana.csv: run "
         "modelprep again, then the steps after it.",
         {"t-cntl-data.txt"}, {}},
        {"modelprep refused for delmesh.in: losscalc names delmesh as well", coil_plain,
         {{"sh", "echo '# edited' >> delmesh.in; " + failing("modelprep", "0 0")}, {"losscalc"}}, 1,
         "losscalc: Error. Model.msh was made by delmesh from another delmesh.in: run delmesh "
         "again, then the steps after it.",
         {}, {}},
        {"losscalc run before satmag-n1 leaves inpsplit's t-lcs-struct.tmp", coil_plain,
         {{"sh", "rm as-felm-struct.tmp; " + failing("losscalc")}, {"satmag-n1"}}, 0, "",
         {}, {"t-lcs-struct.tmp", "as-felm-struct.tmp"}},
    };
    WorkFolder out;
    int n = 0;
    for (const Slip& s : slips) {
        SCOPED_TRACE(s.what);
        std::string ana = file_text(example_dir() / "Ana.csv");
        ana.replace(ana.find(coil_plain), coil_plain.size(), s.ana_coil);
        const fs::path dir = run_road_variant(out, "slip" + std::to_string(++n), {{"Ana.csv", ana}});
        ASSERT_TRUE(fs::exists(dir / "losscalcPj.log"));
        std::string err;
        run_slip_steps(out, dir, s.steps, false, s.status, s.message, s.gone, s.kept, err);
    }
}

// A finished folder copied with new times (cp -r, tar) or its own (cp -a)
// runs every step again with status 0; a clone of hard links (cp -al) run
// again leaves the original's record as it was.
TEST(RoadRecords, ACopiedFolderRunsOnAndACloneLeavesTheOriginalsRecord)
{
    WorkFolder out;
    const fs::path road = run_road(out);
    const std::string record = file_text(road / "made-from.txt");
    ASSERT_NE(record.find(" inpsplit as-cntl-data.txt\n"), std::string::npos) << record;
    const std::vector<std::vector<std::string>> chain = {
        {"modelprep", "0", "0"}, {"inpsplit"}, {"satmag-n1"}, {"losscalc"}, {"reswrite"},
        {"gridform"}};
    const char* const copies[][2] = {
        {"cp-r", "sleep 0.01; cp -r road cp-r"},
        {"cp-a", "cp -a road cp-a"},
        {"tar", "mkdir tar && tar -C road -cf - . | tar -C tar -xf - --touch"},
        {"cp-al", "cp -al road cp-al"},
    };
    for (const auto& [name, how] : copies) {
        SCOPED_TRACE(name);
        std::string err;
        ASSERT_EQ(run_in(out, out.path(), {"sh", how}, err), 0) << err;
        const fs::path dir = out.path() / name;
        // The readers of the finished run first, then the whole chain.
        for (const char* reader : {"losscalc", "gridform"})
            EXPECT_EQ(run_in(out, dir, {reader}, err), 0) << reader << "\n" << err;
        for (const auto& step : chain) {
            const int status = run_in(out, dir, step, err);
            EXPECT_TRUE(status == 0 || status == 2) << step.front() << "\n" << err;
        }
        EXPECT_EQ(err.find("Error."), std::string::npos) << err;
    }
    EXPECT_EQ(file_text(road / "made-from.txt"), record);
}

} // namespace
