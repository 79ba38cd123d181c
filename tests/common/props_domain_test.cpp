// Material values that cannot be below 0 are refused at their line, with
// the field, the value and the bound.
#include <string>

#include "props_fixture.hpp"

using namespace props_test;

namespace {

const StepId as_id{"as_rd_prop_data", as_rd_prop_data, "as-prop-data.txt", "as-prop-struct.tmp"};
const StepId at_id{"at_rd_prop_data", at_rd_prop_data, "at-prop-data.txt", "at-prop-struct.tmp"};
const StepId sc_id{"sc_rd_prop_data", sc_rd_prop_data, "sc-prop-data.txt", "sc-prop-struct.tmp"};

} // namespace

TEST(PropsDomain, ANegativeMaterialValueStopsAtItsLine)
{
    const std::string as_vectors = "0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 0 0 0\n";
    const std::string at_vectors = "0 0 0 1 1\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 0\n";
    const std::string sc_vectors = "0 0 0 1 1\n0 0 0 1 1\n0 0\n";
    struct Row {
        const StepId* id;
        std::string head, values, vectors;
        std::string error;   // the stop's first line
    };
    const Row rows[] = {
        {&as_id, "1 0 0 0 0 0\n", "-1e-6 2 3 4\n", as_vectors,
         "      Error. permeability mu' (H/m) -1e-06 below 0. ip = 1 \n"},
        {&as_id, "1 0 0 0 0 0\n", "1e-6 -5e7 3 4\n", as_vectors,
         "      Error. conductivity sigma (S/m) -50000000 below 0. ip = 2 \n"},
        {&at_id, "1 0 0 0\n", "-1 2\n", at_vectors,
         "      Error. permeability mu (H/m) -1 below 0. ip = 1 \n"},
        {&at_id, "1 0 0 0\n", "1 -2\n", at_vectors,
         "      Error. conductivity sigma (S/m) -2 below 0. ip = 2 \n"},
        {&sc_id, "1 0\n", "-4 0 0\n", sc_vectors,
         "      Error. material coefficient -4 below 0. ip = 1 \n"},
        {&sc_id, "1 0\n", "4 0 -3.5e6\n", sc_vectors,
         "      Error. heat capacity c -3500000 below 0. ip = 3 \n"},
        // A value that reads as infinite is above every bound.
        {&sc_id, "1 0\n", "1e999 0 0\n", sc_vectors,
         "      Error. material coefficient inf above 1e+300. ip = 1 \n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.error);
        const StepRun run = run_step(r.id->step, base_cntl(), r.head + r.values + r.vectors);
        EXPECT_EQ(run.outcome.status, 1);
        EXPECT_EQ(run.outcome.log,
                  head_log(r.id->func, r.id->text_name) +
                      stop_log(r.error, r.values.substr(0, r.values.size() - 1)));
    }
    // A source below 0 (a sink) and mu'' below 0 keep their sign.
    EXPECT_EQ(run_step(sc_id.step, base_cntl(), "1 0\n4 -2 0\n" + sc_vectors).outcome.status, 0);
    EXPECT_EQ(run_step(as_id.step, base_cntl(), "1 0 0 0 0 0\n1 0 0 -4\n" + as_vectors)
                  .outcome.status,
              0);
}

TEST(PropsDomain, TwoBlocksOfOnePropertyAreRefusedNamingBothHeaders)
{
    const std::string at_block = "1 2\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 1 1\n";
    const std::string sc_block = "1 2 3\n0 0 0 1 1\n0 0 0 1 1\n";
    struct Row {
        const char* name;
        const StepId* id;
        std::string text;
        std::string error;
    };
    const Row rows[] = {
        // A block copied to edit it: five lines each.
        {"transient", &at_id,
         "1 0 0 0\n" + at_block + "2 0 0 0\n" + at_block + "1 0 0 0\n" + at_block + "0 0 0 0\n",
         "      Error. property no. 1 is given twice: lines 1 and 11 of at-prop-data.txt.\n"},
        // A byte-order mark and CR LF line ends count no line of their own.
        {"scalar, marked, CR LF", &sc_id,
         "\xEF\xBB\xBF" "3 0\r\n1 2 3\r\n0 0 0 1 1\r\n0 0 0 1 1\r\n3 0\r\n" + sc_block + "0 0\r\n",
         "      Error. property no. 3 is given twice: lines 1 and 5 of sc-prop-data.txt.\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const StepRun run = run_step(r.id->step, base_cntl(), r.text);
        EXPECT_EQ(run.outcome.status, 1);
        EXPECT_EQ(run.outcome.log, head_log(r.id->func, r.id->text_name) + r.error);
    }
}

TEST(PropsDomain, ANodeFixedTwiceIsRefusedNamingBothLines)
{
    // The scalar kind has the node list alone.
    const StepRun run =
        run_step(sc_rd_fixc_data, base_cntl(), "1 5.0 0 1\n2 0.0 0 1\n1 3.0 0 1\n0 0 0 0\n");
    EXPECT_EQ(run.outcome.status, 1);
    EXPECT_NE(run.outcome.log.find("      Error. fixed node no. 1 is given twice: lines 1 and 3 "
                                   "of sc-fixc-data.txt.\n"),
              std::string::npos)
        << run.outcome.log;
    EXPECT_EQ(run_step(sc_rd_fixc_data, base_cntl(), "1 5.0 0 1\n2 0.0 0 1\n0 0 0 0\n")
                  .outcome.status,
              0);
}
