// Material values that cannot be below 0 are refused at their line: the
// reader's line and the echo, then the one form with the field and its
// unit, the text as it stood and the bound.
#include <string>
#include <utility>
#include <vector>

#include "props_fixture.hpp"

using namespace props_test;

namespace {

const StepId as_id{"as_rd_prop_data", as_rd_prop_data, "as-prop-data.txt", "as-prop-struct.tmp"};
const StepId at_id{"at_rd_prop_data", at_rd_prop_data, "at-prop-data.txt", "at-prop-struct.tmp"};
const StepId sc_id{"sc_rd_prop_data", sc_rd_prop_data, "sc-prop-data.txt", "sc-prop-struct.tmp"};

// The lines after a block's values, J0 along +z, and the end header.
const std::string as_vectors = "0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 1 1 0\n0 0 0 0 0 0\n";
const std::string at_vectors = "0 0 0 1 1\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 0\n";
const std::string sc_vectors = "0 0 0 1 1\n0 0 0 1 1\n0 0\n";

} // namespace

TEST(PropsDomain, ANegativeMaterialValueStopsAtItsLine)
{
    struct Row {
        const StepId* id;
        std::string head, values, vectors;
        int ip;
        std::string form;   // the one form, without the file and line
    };
    const Row rows[] = {
        {&as_id, "1 0 0 0 0 0\n", "-1e-6 2 3 4\n", as_vectors, 1,
         "permeability mu' (H/m) \"-1e-6\" below 0"},
        {&as_id, "1 0 0 0 0 0\n", "1e-6 -5e7 3 4\n", as_vectors, 2,
         "conductivity sigma (S/m) \"-5e7\" below 0"},
        {&at_id, "1 0 0 0\n", "-1 2\n", at_vectors, 1, "permeability mu (H/m) \"-1\" below 0"},
        {&at_id, "1 0 0 0\n", "1 -2\n", at_vectors, 2,
         "conductivity sigma (S/m) \"-2\" below 0"},
        {&sc_id, "1 0\n", "-4 0 0\n", sc_vectors, 1, "material coefficient \"-4\" below 0"},
        {&sc_id, "1 0\n", "4 0 -3.5e6\n", sc_vectors, 3,
         "heat capacity c (J/(m³ K)) \"-3.5e6\" below 0"},
        // A value that reads as infinite is above every bound.
        {&sc_id, "1 0\n", "1e999 0 0\n", sc_vectors, 1,
         "material coefficient \"1e999\" above 1e+300"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.form);
        const StepRun run = run_step(r.id->step, base_cntl(), r.head + r.values + r.vectors);
        EXPECT_EQ(run.outcome.status, 1);
        EXPECT_EQ(run.outcome.log,
                  head_log(r.id->func, r.id->text_name) +
                      stop_log("      Error. double parameter over the limit. ip = " +
                                   std::to_string(r.ip) + " \n",
                               r.values.substr(0, r.values.size() - 1)) +
                      form_line(r.form, 2));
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

// A long list of fixed nodes that rises but near its end is read again for
// the check: a node fixed twice is named by its lines, two swapped nodes
// pass, each record written once.
TEST(PropsDomain, ANodeFixedTwiceNearTheEndOfALongListIsNamed)
{
    constexpr int count = 5000;
    cntl c = base_cntl();
    c.maxnog = count + 1;
    auto text = [](const std::vector<int>& numbers) {
        std::string t;
        for (int nog : numbers)
            t += std::to_string(nog) + " 5.0 0 1\n";
        return t + "0 0 0 0\n";
    };
    std::vector<int> numbers(count);
    for (int k = 0; k < count; ++k)
        numbers[k] = k + 1;
    const StepRun rising = run_step(sc_rd_fixc_data, c, text(numbers));
    ASSERT_EQ(rising.outcome.status, 0) << rising.outcome.log;

    std::swap(numbers[count - 2], numbers[count - 1]);
    const StepRun swapped = run_step(sc_rd_fixc_data, c, text(numbers));
    EXPECT_EQ(swapped.outcome.status, 0) << swapped.outcome.log;
    EXPECT_EQ(swapped.out.size(), rising.out.size());

    numbers[count - 1] = 2;
    const StepRun twice = run_step(sc_rd_fixc_data, c, text(numbers));
    EXPECT_EQ(twice.outcome.status, 1);
    EXPECT_NE(twice.outcome.log.find("      Error. fixed node no. 2 is given twice: lines 2 and " +
                                     std::to_string(count) + " of sc-fixc-data.txt.\n"),
              std::string::npos)
        << twice.outcome.log;
}

// The eddy-current kinds' permeability gives the tensor 1/mu: 0 is no
// material unless the block's B-H table gives it; the scalar kind's
// coefficient keeps 0.
TEST(PropsDomain, AZeroPermeabilityOfAnEddyCurrentKindStopsAtItsLine)
{
    struct Row {
        const char* name;
        const StepId* id;
        int isproptv;
        std::string head, values, vectors;
        std::string form;   // the one form of the stop; empty: the run ends 0
    };
    const Row rows[] = {
        {"harmonic mu' 0", &as_id, 0, "1 0 0 0 0 0\n", "0 5e7 0 0\n", as_vectors,
         "permeability mu' (H/m) \"0\" not above 0"},
        {"transient mu 0", &at_id, 0, "1 0 0 0\n", "0.0 2\n", at_vectors,
         "permeability mu (H/m) \"0.0\" not above 0"},
        {"harmonic mu' 0 of a linear material with tensors on", &as_id, 1, "1 0 0 0 0 0\n",
         "0 5e7 0 0\n", as_vectors, "permeability mu' (H/m) \"0\" not above 0"},
        // What modelprep writes: the table gives the tensor.
        {"harmonic mu' 0 of a table material", &as_id, 1, "1 2 0 0 0 0\n", "0 5e7 0 0\n",
         as_vectors, ""},
        {"transient mu 0 of a table material", &at_id, 1, "1 3 0 0\n", "0 2\n", at_vectors, ""},
        {"scalar coefficient 0", &sc_id, 0, "1 0\n", "0 0 0\n", sc_vectors, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        cntl c = base_cntl();
        c.isproptv = r.isproptv;
        const StepRun run = run_step(r.id->step, c, r.head + r.values + r.vectors);
        EXPECT_EQ(run.outcome.status, r.form.empty() ? 0 : 1);
        const std::string stop =
            r.form.empty() ? ""
                           : stop_log("      Error. double parameter over the limit. ip = 1 \n",
                                      r.values.substr(0, r.values.size() - 1)) +
                                 form_line(r.form, 2);
        EXPECT_EQ(run.outcome.log, head_log(r.id->func, r.id->text_name) + stop);
    }
}

// Legal values that are almost surely slips run on with a Note naming the
// file and the line: mu0 typed without its e-6, and a two-dimensional J0
// along another direction than +z (taken as +z: only the amplitude's sign
// tells the sense), said once a text; a J0 of no direction is +z.
TEST(PropsDomain, ALikelySlipGetsANoteAtItsLine)
{
    const auto j0_note = [](const std::string& direction, const std::string& at) {
        return "      Note. J0 direction \"" + direction +
               "\" is not +z in a two-dimensional model at " + at +
               ": it is taken as +z, and the sign of the amplitude gives the current's sense.\n";
    };
    // The field as the text holds it, then its place and what follows.
    const auto mu_note = [](const std::string& field, const std::string& text,
                            const std::string& at) {
        return "      Note. permeability " + field + " (H/m) \"" + text +
               "\" is mu0 (1.2566e-6 H/m) times 1e6 at " + at + ": mu is absolute, in H/m.\n";
    };
    const std::string mh = "0 0 0 1 1 0\n0 0 0 1 1 0\n";
    const std::string as_end = "0 0 0 0 0 0\n";
    struct Row {
        const char* name;
        const StepId* id;
        int isw_dim;
        std::string text;
        std::string notes;   // the log after its head
    };
    const Row rows[] = {
        {"J0 along -z", &as_id, 0, "1 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 0 0 -1 1e6 0\n" + as_end,
         j0_note("0 0 -1", "as-prop-data.txt, line 5")},
        {"J0 along x, axisymmetric", &as_id, 1,
         "1 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 1 0 0 1e6 0\n" + as_end,
         j0_note("1 0 0", "as-prop-data.txt, line 5")},
        {"J0 along -y, transient", &at_id, 0,
         "1 0 0 0\n1e-6 0\n0 0 0 1 1\n0 0 0 1 1\n0 0 -1 0 5\n0 0 0 0\n",
         j0_note("0 -1 0", "at-prop-data.txt, line 5")},
        // What modelprep writes: no direction, the amplitude alone.
        {"J0 of no direction", &as_id, 0,
         "1 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 0 0 0 1e6 0\n" + as_end, ""},
        {"two blocks along -z: said once, at the first", &as_id, 0,
         "1 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 0 0 -1 1e6 0\n" + "2 0 0 0 0 0\n1e-6 0 0 0\n" +
             mh + "0 0 0 -2 1e6 0\n" + as_end,
         j0_note("0 0 -1", "as-prop-data.txt, line 5")},
        {"J0 along +z", &as_id, 0, "1 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 0 0 3 -1e6 0\n" + as_end,
         ""},
        {"J0 along x without amplitude", &as_id, 0,
         "1 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 1 0 0 0 0\n" + as_end, ""},
        {"J0 along x in three dimensions", &as_id, 2,
         "1 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 1 0 0 1e6 0\n" + as_end, ""},
        {"mu0 without its e-6, second block", &as_id, 0,
         "2 0 0 0 0 0\n1e-6 0 0 0\n" + mh + "0 0 0 1 0 0\n" + "1 0 0 0 0 0\n1.25663706 0 0 0\n" +
             mh + "0 0 0 1 0 0\n" + as_end,
         mu_note("mu'", "1.25663706", "as-prop-data.txt, line 7")},
        {"mu0 without its e-6, transient", &at_id, 0,
         "1 0 0 0\n1.2566371 0\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 0\n",
         mu_note("mu", "1.2566371", "at-prop-data.txt, line 2")},
        {"an iron's 1000 mu0", &at_id, 0,
         "1 0 0 0\n1.2566e-3 0\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 1 1\n0 0 0 0\n", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        cntl c = base_cntl();
        c.isw_dim = r.isw_dim;
        const StepRun run = run_step(r.id->step, c, r.text);
        EXPECT_EQ(run.outcome.status, 0) << run.outcome.log;
        EXPECT_EQ(run.outcome.log, head_log(r.id->func, r.id->text_name) + r.notes);
    }
}
