// inpsplit end to end: the switch-driven conversions of the common texts.
#include <string>

#include "inpsplit_fixture.hpp"
#include "missing_file.hpp"
#include "model_writer.hpp"

using namespace inpsplit_test;
using selka_test::Model;

namespace {

// One hexahedron and one pyramid on nine nodes, property 1.
Model solid_model()
{
    // Only two coordinates go in for each node, so nodes 5 to 8 repeat the x and y of nodes 1 to
    // 4. The tests count records and do not depend on the shape.
    Model m;
    const double xyz[9][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.5}};
    for (int k = 0; k < 9; ++k)
        m.nodes.push_back({k + 1, xyz[k][0], xyz[k][1]});
    m.elems.push_back({1, 308, 1, {1, 2, 3, 4, 5, 6, 7, 8}});
    // The pyramid stands on nodes 5 to 8, the second face of the hexahedron, with node 9 as its
    // tip.
    m.elems.push_back({2, 305, 1, {5, 6, 7, 8, 9}});
    return m;
}

// One property block: number and flags, four material values, then three vector lines of system,
// direction, amplitude and phase. The head line of zeros ends the list.
const std::string prop_text = "1 0 0 0 0 0\n1 2 3 4\n0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 1 1 0\n"
                              "0 0 0 0 0 0\n";
// The first line closes an edge list that is empty. Then node 1 gets amplitude 2, phase 0, no
// linked node and coefficient 1, and five zeros close the node list.
const std::string fixc_text = "0 0 0 0 0 0 0\n1 2 0 0 1\n0 0 0 0 0\n";

// Writes the texts of every conversion except the three mesh ones; a test that switches those on
// must call write_mesh as well.
void write_common_texts(const WorkFolder& wf)
{
    wf.write("t-prop-data.txt", prop_text);
    wf.write("t-fixc-data.txt", fixc_text);
    wf.write("g-belm-data.txt", "1 204 2\n1 2 3 4\n0 0 0\n");
    wf.write("g-celm-data.txt", "1 308 1\n1 2 3 4 5 6 7 8\n0 0 0\n");
    wf.write("n-fixc-data.txt", "7 3 2 0 0 0 1\n0 0 0 0 0 0 0\n");
    wf.write("n-nclcs-data.txt", "7 1\n0 0\n");
}

// The heading and the reader's opening lines, as a step leaves them once its text is open. A step
// that stops earlier logs the heading alone, so its test builds that string itself.
std::string step_log(const char* func, const char* text)
{
    return std::string("    === func. ") + func + " ===\n" + reader_head(func, text);
}

// A 3-D transient run with the nodal variant and every conversion on.
MasterCntl all_conversions()
{
    return MasterCntl{}.set(1, "1 2 2").set(2, "10 10 5 5 5 3").set(4, "1 1 1 1 1 1 1");
}

} // namespace

TEST(InpsplitConversion, EveryConversionInItsOrder)
{
    WorkFolder wf;
    write_mesh(wf, solid_model());
    write_common_texts(wf);
    ASSERT_EQ(run_inpsplit(wf, all_conversions()), 0) << wf.read("inpsplit.log");
    EXPECT_EQ(wf.read("inpsplit.log"),
              log_head +
                  "    === Now, writing t-kind-struct.tmp ===\n"
                  "    === Now, writing t-dimension-data.txt ===\n"
                  "    === Now, writing at-cntl-data.txt ===\n"
                  "    === Now, writing bh-cntl-data.txt ===\n"
                  "    === Now, writing at-step-data.txt ===\n" +
                  step_log("t_rd_lcs_data", "t-lcs-data.txt") +
                  step_log("t_rd_node_data", "t-node-data.txt") +
                  step_log("t_rd_felm_data", "t-felm-data.txt") +
                  step_log("g_rd_belm_data", "g-belm-data.txt") +
                  step_log("g_rd_celm_data", "g-celm-data.txt") +
                  step_log("dt_rd_prop_data", "t-prop-data.txt") +
                  step_log("dt_rd_fixc_data", "t-fixc-data.txt") +
                  step_log("n_rd_fixc_data", "n-fixc-data.txt") +
                  "        Now, reading n-nclcs-data.txt. \n"
                  "    === The end. ===\n");

    // The pyramid is taken: the drivers' element set has it.
    EXPECT_EQ(wf.read("t-felms-struct.tmp").size(), 3 * 92u);
    // Each struct file holds one record more than its entries: nine nodes give 10 records of 32
    // bytes, and the single g-elements and the single property give 2 each.
    EXPECT_EQ(wf.read("t-nodes-struct.tmp").size(), 10 * 32u);
    EXPECT_EQ(wf.read("g-belms-struct.tmp").size(), 2 * 44u);
    EXPECT_EQ(wf.read("g-celms-struct.tmp").size(), 2 * 92u);
    EXPECT_EQ(wf.read("at-prop-struct.tmp").size(), 2 * 120u);
    // The first 0 ends the empty edge list; node 1 follows with value 2, linked node 0 and
    // coefficient 1, then the closing 0. Kind 1 has no phase, so the 0 between 2 and 0 in the text
    // is not carried over.
    EXPECT_EQ(wf.read("at-fixc-data.tmp"), Bytes{}.i32(0).i32(1).f64(2).i32(0).f64(1).i32(0).s);
    // Component 3 of node 7 at amplitude 2, phase 0; node 7 in system 1.
    EXPECT_EQ(wf.read("n-fixc-data.tmp"), Bytes{}.i32(7).i32(3).f64(2).f64(0).i32(0).i32(0)
                                              .f64(1).i32(0).i32(7).i32(1).i32(0).s);
}

TEST(InpsplitConversion, OnlyTheKindsPropertyAndFixcFilesRemain)
{
    const char* olds[] = {"sc-prop-struct.tmp", "at-prop-struct.tmp", "as-prop-struct.tmp",
                          "sc-fixc-data.tmp", "at-fixc-data.tmp", "as-fixc-data.tmp"};
    // Files of all three kinds are planted before each run. For kind 1 only the two "at-" files
    // may be left, so that results of another kind's earlier run cannot be mistaken for current
    // ones.
    for (int kind = 0; kind <= 2; ++kind) {
        WorkFolder wf;
        write_common_texts(wf);
        for (const char* name : olds)
            wf.write(name, "old");
        ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(1, std::to_string(kind) + " 0")
                                       .set(4, "0 0 0 0 0 1 1")),
                  0)
            << wf.read("inpsplit.log");
        // Indexed by the kind number, so the order must stay 0, 1, 2.
        const std::string prefix[] = {"sc-", "at-", "as-"};
        for (const char* name : olds) {
            bool own = std::string(name).starts_with(prefix[kind]);
            ASSERT_EQ(wf.exists(name), own) << "kind " << kind << ": " << name;
            if (own) {
                // Existence alone would also hold for a file left untouched; the changed content
                // shows that it was written anew.
                EXPECT_NE(wf.read(name), "old") << name;
            }
        }
    }

    // Without the switches nothing of theirs is touched.
    WorkFolder wf;
    for (const char* name : olds)
        wf.write(name, "old");
    ASSERT_EQ(run_inpsplit(wf, MasterCntl{}), 0);
    for (const char* name : olds)
        EXPECT_EQ(wf.read(name), "old") << name;
}

TEST(InpsplitConversion, ZeroLimitsSkipTheGElements)
{
    WorkFolder wf;
    wf.write("g-belms-struct.tmp", "old belms");
    wf.write("g-celms-struct.tmp", "old celms");
    // Switched on, but maxbelm and maxcelm are 0; no text is there either.
    ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(4, "0 0 0 1 1 0 0")), 0);
    // Skipping a step differs from converting an empty list: the earlier file keeps its bytes, and
    // the log has no heading for the step.
    EXPECT_EQ(wf.read("g-belms-struct.tmp"), "old belms");
    EXPECT_EQ(wf.read("g-celms-struct.tmp"), "old celms");
    EXPECT_EQ(wf.read("inpsplit.log").find("g_rd_"), std::string::npos);
}

TEST(InpsplitConversion, NodesNeedTheLocalSystemsFile)
{
    WorkFolder wf;
    write_mesh(wf, selka_test::strip_model(1, 1, 0.0, 1.0, 1.0));
    // The node step reads t-lcs-struct.tmp, the output of the systems step, and not the systems
    // text, which is why it can run alone once that file exists.
    const MasterCntl nodes_only = MasterCntl{}.set(4, "0 1 0 0 0 0 0");
    EXPECT_EQ(run_inpsplit(wf, nodes_only), 1);
    std::string log = wf.read("inpsplit.log");
    const std::string tail = "    === func. t_rd_node_data ===\n" + selka_test::cant_open_log("t-lcs-struct.tmp");
    // Without this check a log shorter than the tail would wrap the unsigned subtraction below,
    // and substr would throw instead of giving a readable failure.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);

    // The systems file of an earlier run serves.
    ASSERT_EQ(run_inpsplit(wf, MasterCntl{}.set(4, "1 0 0 0 0 0 0")), 0);
    EXPECT_EQ(run_inpsplit(wf, nodes_only), 0) << wf.read("inpsplit.log");
    // The one-cell strip has four nodes, and the extra record makes five.
    EXPECT_EQ(wf.read("t-nodes-struct.tmp").size(), 5 * 32u);
}

TEST(InpsplitConversion, NodalFixedConditionsOnlyWithTheNodalFlag)
{
    const MasterCntl fixc_only = MasterCntl{}.set(4, "0 0 0 0 0 0 1");
    {
        // isw_kelo 0: no nodal variant, the nodal texts are not needed.
        WorkFolder wf;
        write_common_texts(wf);
        std::filesystem::remove(wf.file("n-nclcs-data.txt"));
        // set changes the object it is called on, so each case works on its own copy of the shared
        // constant.
        MasterCntl m = fixc_only;
        ASSERT_EQ(run_inpsplit(wf, m.set(1, "2 2 0")), 0) << wf.read("inpsplit.log");
        EXPECT_FALSE(wf.exists("n-fixc-data.tmp"));
    }
    {
        // isw_kelo 4: variant 3, and the nodal texts are opened before the
        // step is logged.
        WorkFolder wf;
        write_common_texts(wf);
        std::filesystem::remove(wf.file("n-nclcs-data.txt"));
        MasterCntl m = fixc_only;
        EXPECT_EQ(run_inpsplit(wf, m.set(1, "2 2 4")), 1);
        std::string log = wf.read("inpsplit.log");
        // The common step is complete, and the error follows with no n_rd_fixc_data heading
        // between them.
        const std::string tail = step_log("dt_rd_fixc_data", "t-fixc-data.txt") +
                                 selka_test::cant_open_log("n-nclcs-data.txt");
        ASSERT_GE(log.size(), tail.size()) << log;
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
        EXPECT_FALSE(wf.exists("as-cntl-data.txt"));
    }
    {
        // With the nodal texts the run converts them under variant 3.
        WorkFolder wf;
        write_common_texts(wf);
        MasterCntl m = fixc_only;
        ASSERT_EQ(run_inpsplit(wf, m.set(1, "2 2 4")), 0) << wf.read("inpsplit.log");
        // The 21 characters end at the variant, the last 3, which comes from isw_kelo 4; the
        // fields after it are left out of the comparison.
        EXPECT_EQ(wf.read("as-cntl-data.txt").substr(0, 21), "10 10 0 5 100 10 10 3");
        EXPECT_TRUE(wf.exists("n-fixc-data.tmp"));
    }
}

TEST(InpsplitConversion, ReaderErrorsEndTheRun)
{
    WorkFolder wf;
    write_common_texts(wf);
    wf.write("g-belm-data.txt", "1 102 0\n1 2\n2 204 0\n1 2 3 4\n0 0 0\n");
    // maxbelm stays at 5 so that the faulty text is read at all, and the property and
    // fixed-condition switches are on to show that they are not reached.
    EXPECT_EQ(run_inpsplit(wf, MasterCntl{}.set(2, "10 10 5 0 5 3").set(4, "0 0 0 1 0 1 1")), 1);
    std::string log = wf.read("inpsplit.log");
    const std::string tail = step_log("g_rd_belm_data", "g-belm-data.txt") +
                             "      Error. bounday element type no. is illegal.\n"
                             "             nob = 2 .\n"
                             "             at line : 2 204 0\n"
                             "             boundary element type \"204\" is no type of the "
                             "model's dimension at g-belm-data.txt, line 3.\n";
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    // The file the error cut short is gone (a solver would take its one
    // record for the whole list); the later conversions did not run.
    EXPECT_FALSE(wf.exists("g-belms-struct.tmp"));
    EXPECT_FALSE(wf.exists("as-prop-struct.tmp"));

    WorkFolder missing;
    EXPECT_EQ(run_inpsplit(missing, MasterCntl{}.set(4, "0 0 0 0 0 1 0")), 1);
    log = missing.read("inpsplit.log");
    // Unlike the nodal texts, the property text is opened after its step heading, so the heading
    // stands before the error.
    EXPECT_NE(log.find(std::string("    === func. dt_rd_prop_data ===\n") +
                       selka_test::cant_open_log("t-prop-data.txt")),
              std::string::npos)
        << log;
}
