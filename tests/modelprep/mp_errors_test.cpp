// Failed runs end with status 1, print nothing on standard output, and
// leave what was written before the error.
#include <gtest/gtest.h>

#include <functional>

#include "mp_fixture.hpp"

using namespace mp_test;

namespace {

std::string tiny_msh() { return selka_test::msh_text(tiny_nodes, tiny_elems); }

TEST(ModelprepErrors, ArgumentCountTouchesNoFile)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"0"}, {"0", "0", "0"}}) {
        WorkFolder wf;
        write_tiny(wf);
        EXPECT_EQ(run_modelprep(wf, args), 1) << args.size();
        EXPECT_EQ(wf.files().size(), 4u) << args.size();
    }
}

// Inputs that a run must refuse, each with the first output it must not
// have reached (or "" when it fails before any output).
TEST(ModelprepErrors, BadInputEndsTheRun)
{
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::function<void(const WorkFolder&)> spoil;
        const char* not_written;
    } cases[] = {
        {"mode below -1", {"0", "-2"}, [](const WorkFolder&) {}, "Ana.csv"},
        {"coil number above the coil regions", {"0", "3"}, [](const WorkFolder&) {}, "t-dimension-data.txt"},
        {"negative step", {"-1", "0"}, [](const WorkFolder&) {}, "t-dimension-data.txt"},
        {"thermal step in no segment", {"5", "-1"}, [](const WorkFolder&) {}, "t-dimension-data.txt"},
        {"missing Ana.csv", {"0", "0"}, [](const WorkFolder& wf) { std::remove(wf.file("Ana.csv").c_str()); },
         "t-dimension-data.txt"},
        {"more than 100 regions", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "\n3\n", "\n101\n")); },
         "t-dimension-data.txt"},
        {"region name over 4 characters", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "BILL", "BILLET")); },
         "t-dimension-data.txt"},
        {"hex number", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "50.0\n", "0x32\n")); },
         "t-dimension-data.txt"},
        {"missing Prop.csv", {"0", "0"}, [](const WorkFolder& wf) { std::remove(wf.file("Prop.csv").c_str()); },
         "t-cntl-data.txt"},
        {"columns that do not ascend", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "3,200.0,3.0e7", "3,90.0,3.0e7")); },
         "t-cntl-data.txt"},
        {"more than 100 columns", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "COPPER,2,3", "COPPER,2,101")); },
         "t-cntl-data.txt"},
        {"a material without columns", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Prop.csv", replace(tiny_prop, "STEEL,2,3,x\n", "STEEL,0,0,x\n")); },
         "t-cntl-data.txt"},
        {"missing Model.msh", {"0", "0"}, [](const WorkFolder& wf) { std::remove(wf.file("Model.msh").c_str()); },
         "t-cntl-data.txt"},
        {"region index beyond the regions", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Model.msh", replace(tiny_msh(), "  203,    2,", "  203,    4,")); },
         "t-fixc-data.txt"},
        {"node number beyond the nodes", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Model.msh", replace(tiny_msh(), "    3,    5,    1\n", "    3,    6,    1\n")); },
         "t-fixc-data.txt"},
        {"element type 205", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Model.msh", replace(tiny_msh(), "  204,", "  205,")); },
         "t-fixc-data.txt"},
        {"elements of a material missing from Prop.csv", {"0", "0"},
         [](const WorkFolder& wf) { wf.write("Ana.csv", replace(tiny_ana(), "2,BILL,2,1", "2,BILL,7,1")); },
         "t-fixc-data.txt"},
        {"short sc-npresl-struct.tmp", {"2", "0"},
         [](const WorkFolder& wf) { wf.write("sc-npresl-struct.tmp", nresl_records({{2, 100.0}, {3, 100.0}}).substr(0, 32)); },
         "t-felm-data.txt"},
        {"missing power file", {"0", "-1"},
         [](const WorkFolder& wf) { std::remove(wf.file("pw-eresl-struct.tmp").c_str()); },
         "sc-proptv-struct.tmp"},
    };
    for (const auto& c : cases) {
        WorkFolder wf;
        write_tiny(wf);
        c.spoil(wf);
        EXPECT_EQ(run_modelprep(wf, c.args), 1) << c.what;
        EXPECT_EQ(wf.stdout_text(), "") << c.what;
        if (std::string(c.not_written) != "Ana.csv") {
            EXPECT_FALSE(wf.exists(c.not_written)) << c.what;
        } else {
            EXPECT_EQ(wf.files().size(), 4u) << c.what;
        }
    }
}

TEST(ModelprepErrors, MissingMeshLeavesTheEarlierControlFile)
{
    WorkFolder wf;
    write_tiny(wf);
    std::remove(wf.file("Model.msh").c_str());
    wf.write("t-cntl-data.txt", "earlier\n");
    EXPECT_EQ(run_modelprep(wf, {"0", "0"}), 1);
    EXPECT_EQ(wf.read("t-cntl-data.txt"), "earlier\n");
    EXPECT_EQ(wf.read("t-dimension-data.txt"), "0\n");   // written before the error
}

TEST(ModelprepErrors, DecreasingPowerFileFailsAtTheSecondThermalElement)
{
    WorkFolder wf;
    write_tiny(wf, replace(tiny_ana(), "1,COIL,1,2,1,0", "1,COIL,1,2,1,1"));
    wf.write("pw-eresl-struct.tmp", pw_records({{2, 2.0e6}, {1, 1.0e6}}));
    EXPECT_EQ(run_modelprep(wf, {"0", "-1"}), 1);
    // Element 1 found its record past element 2's; the records written stay.
    std::string tv = wf.read("sc-proptv-struct.tmp");
    EXPECT_EQ(tv.size(), 104u);
    EXPECT_EQ(selka_test::i32_at(tv, 0), 1);
    EXPECT_FALSE(wf.exists("sc-belm-struct.tmp"));

    // In increasing order the same file feeds both elements.
    wf.write("pw-eresl-struct.tmp", pw_records({{1, 1.0e6}, {2, 2.0e6}}));
    EXPECT_EQ(run_modelprep(wf, {"0", "-1"}), 0);
    std::string sc = wf.read("sc-propsc-struct.tmp");
    ASSERT_EQ(sc.size(), 3 * 80u);
    EXPECT_EQ(selka_test::f64_at(sc, 8), 1.0e6);
    EXPECT_EQ(selka_test::f64_at(sc, 80 + 8), 2.0e6);
}

} // namespace
