// circdrv's reading of "t-cntl-data.txt" and "t-volt-data.txt".
#include <gtest/gtest.h>

#include <cmath>

#include "circ_fixtures.hpp"
#include "circuit/volt_files.hpp"

using namespace circ_test;

namespace {

// Ends the property list. volt() adds it and the branch end line itself, so callers pass only the
// lines in between.
const std::string no_props = "0 0 0\n";

// A circuit file: header line, property lines, branch lines, diode part.
std::string volt(const std::string& header, const std::string& props, const std::string& branches,
                 const std::string& diodes = "")
{
    return header + "\n" + props + no_props + branches + end_branches + diodes;
}

// Looks up the direction vector of a region and branch pair, both counted from 1 as in the input
// text. The index depends on the table's own maxvlt, so it must come from the same tables.
const t_volt_nvect& nvect(const circdrv_tables& t, int nop, int novlt)
{
    return t.nvect_prp[t_volt_pb(t.maxvlt, nop, novlt)];
}

void expect_fails(const std::string& text, const std::string& lines, int dim = 0,
                  double eps_zero = 1e-60)
{
    // Runs in a child because the reader ends its process on an error. The analysis kind is fixed
    // at 2 and maxprp at 10, so a test that needs another maxprp has to call run_volt itself.
    selka_test::Outcome o = run_volt(cc_of(2, dim, 10, eps_zero), text);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(has(o.log, lines)) << o.log;
}

} // namespace

// The whole log is compared, so this also shows that the diode section's heading is not printed
// when the header has one field.
TEST(CircdrvInput, HeaderOfOneFieldHasNoDiodeTables)
{
    circdrv_tables t;
    std::string log;
    read_volt(t, cc_of(2, 0, 10), volt("  100", "", ""), &log);
    EXPECT_EQ(t.maxvlt, 100);
    EXPECT_EQ(t.maxtdat_diod, 0);
    EXPECT_EQ(t.itermax_diod, 0);
    EXPECT_EQ(t.eps_diod, 0.0);
    EXPECT_TRUE(t.table_diod.empty());
    EXPECT_EQ(log, "        ... maxvlt \n"
                   "        ... allocate each pointer. \n"
                   "        ... read data for each prop no. \n"
                   "        ... read data for each volt no. \n");
}

TEST(CircdrvInput, HeaderOfFourFieldsOpensTheDiodeSection)
{
    circdrv_tables t;
    std::string log;
    read_volt(t, cc_of(1, 0, 10), volt("5 3 20 1.5e-3", "", "", "0\n"), &log);
    EXPECT_EQ(t.maxtdat_diod, 3);
    EXPECT_EQ(t.itermax_diod, 20);
    EXPECT_EQ(t.eps_diod, 1.5e-3);
    // The table array is sized for maxvlt tables of maxtdat_diod points each: 5 * 3 = 15.
    EXPECT_EQ(t.table_diod.size(), 15u);
    EXPECT_TRUE(has(log, "        ... read table data for diode \n"));
}

// Every line's field count is checked before its fields are read.
TEST(CircdrvInput, LinesWithTheWrongFieldCountAreRejected)
{
    // The second member is the line the message must quote. The rows go through the header (1 or 4
    // fields pass, 2 and 3 do not), the property end line, the branch end line (8 fields, tried
    // with 7 and 9), the node line (tried with 1 and 3), the direction line and the branch pair.
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"5 3\n0 0 0\n" "0 0 0 0 0 0 0 0\n", "5 3\n"},
        {"5 3 20\n0 0 0\n" "0 0 0 0 0 0 0 0\n", "5 3 20\n"},
        {"5\n0\n0 0 0 0 0 0 0 0\n", "0\n"},
        {"5\n0 0 0\n0\n", "0\n"},
        {"5\n0 0 0\n0 0 0 0 0 0 0\n", "0 0 0 0 0 0 0\n"},
        {"5\n0 0 0\n0 0 0 0 0 0 0 0 0\n", "0 0 0 0 0 0 0 0 0\n"},
        {"5\n0 0 0\n1 1 0 1 0 0 0 0\n1\n", "1\n"},
        {"5\n0 0 0\n1 1 0 1 0 0 0 0\n1 2 3\n", "1 2 3\n"},
        {"5\n1 1 0\n1 1\n0 0 0 1\n", "0 0 0 1\n"},
        {"5\n1 1 0\n1\n", "1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expect_fails(c.text, std::string("      Error. no. of parameters is illegal.\n"
                                         "             at line : ") + c.line);
    }
}

TEST(CircdrvInput, EndLinesAreNotParsedBeyondTheirFirstField)
{
    circdrv_tables t;
    // Each end line still has the right number of fields, 2, 3 and 8, because the count is checked
    // first. Only after the leading 0 may letters stand where numbers would be.
    read_volt(t, cc_of(2, 0, 10), "5\n1 1 0\n0 x\n0 y y\n0 a b c d e f g\n", nullptr);
    EXPECT_EQ(t.iswvlt_prp[0], 1);
    EXPECT_EQ(t.idef_vlt[0], 0);
}

TEST(CircdrvInput, GradPhiRegionsRegisterTheirGroupOnlyInTwoDimensions)
{
    for (int dim : {0, 1, 2}) {
        SCOPED_TRACE(dim);
        circdrv_tables t;
        // Region 3 joins group 2. Tables count from 0, so the region is at index 2 and the group
        // at index 1.
        read_volt(t, cc_of(2, dim, 10), volt("5", "3 -1 2\n", ""));
        EXPECT_EQ(t.iswvlt_prp[2], -1);
        // With dim 2 the group is neither stored nor marked as used, though the region keeps its
        // switch of -1.
        EXPECT_EQ(t.ngrad_prp[2], dim < 2 ? 2 : 0);
        EXPECT_EQ(t.iref_grd[1], dim < 2 ? 1 : 0);
    }
}

TEST(CircdrvInput, GradPhiRegionWithoutGroupIsWarned)
{
    // A missing group is a warning, not an error: reading goes on and the region stays a grad-phi
    // region.
    circdrv_tables t;
    std::string log;
    read_volt(t, cc_of(2, 0, 10), volt("5", "3 -1 0\n", ""), &log);
    EXPECT_TRUE(has(log, "      Warning. ngrad=0 when iswvlt=-1.\n"));
    EXPECT_EQ(t.iswvlt_prp[2], -1);
}

// In a planar or axisymmetric model a current-driven branch runs along z
// with its own weight; an impressed-field branch keeps its direction.
TEST(CircdrvInput, BranchDirectionsAreScaledByTheirWeight)
{
    // Region 1 carries two branches. Branch 1 is current-driven (second field 1) along (1, 2, 3)
    // with weight -5; branch 2 is an impressed field (second field 2) along (3, 4, 0) with weight
    // 10.
    const std::string props = "1 1 0\n"
                              "1 1\n3 1.0 2.0 3.0 -5.0\n"
                              "2 2\n3 3.0 4.0 0.0 10.0\n"
                              "0 0\n";
    for (int dim : {0, 2}) {
        SCOPED_TRACE(dim);
        circdrv_tables t;
        read_volt(t, cc_of(2, dim, 10), volt("5", props, ""));
        const t_volt_nvect& a = nvect(t, 1, 1);
        // The direction is normalised before it is weighted: (1, 2, 3) has length sqrt(14), so
        // each component is multiplied by -5 / sqrt(14).
        const double s = -5.0 / std::sqrt(14.0);
        EXPECT_EQ(t.iswjh_prp[t_volt_pb(5, 1, 1)], 1);
        // With dim 0 the typed direction and its system number 3 are both replaced: the result is
        // (0, 0, -5) in system 0.
        if (dim == 0) {
            EXPECT_EQ(a.lnon, 0);
            EXPECT_EQ(a.nx, 0.0);
            EXPECT_EQ(a.ny, 0.0);
            EXPECT_EQ(a.nz, -5.0);
        } else {
            EXPECT_EQ(a.lnon, 3);
            EXPECT_NEAR(a.nx, s * 1.0, 1e-14);
            EXPECT_NEAR(a.ny, s * 2.0, 1e-14);
            EXPECT_NEAR(a.nz, s * 3.0, 1e-14);
        }
        // (3, 4, 0) has length 5, so weight 10 gives (6, 8, 0). This holds for both values of dim,
        // since an impressed field is not turned to z.
        const t_volt_nvect& b = nvect(t, 1, 2);
        EXPECT_EQ(t.iswjh_prp[t_volt_pb(5, 1, 2)], 2);
        EXPECT_EQ(b.lnon, 3);
        EXPECT_NEAR(b.nx, 6.0, 1e-14);
        EXPECT_NEAR(b.ny, 8.0, 1e-14);
        EXPECT_EQ(b.nz, 0.0);
        EXPECT_EQ(b.pad, 0);
        // Both branches are marked as used by a region; the third, which no region names, stays 0.
        EXPECT_EQ(t.iref_vlt[0], 1);
        EXPECT_EQ(t.iref_vlt[1], 1);
        EXPECT_EQ(t.iref_vlt[2], 0);
    }
}

TEST(CircdrvInput, ZeroDirectionOrWeightIsRejected)
{
    const std::string norm = "      Error. norm of N vector is zero.\n"
                             "             nop = 4   novlt = 2 \n";
    // Direction and weight are tried one at a time, because either can make the scaled vector
    // vanish. The rows with a tolerance of 0 fix the comparison: a test for "below the tolerance"
    // alone would let an exact 0 through, as 0 is not below 0.
    struct Case {
        const char* pair;
        double eps_zero;
    } cases[] = {
        {"2 1\n0 0.0 0.0 1.0 0.0\n", 1e-60},      // weight 0
        {"2 2\n0 0.0 0.0 0.0 1.0\n", 1e-60},      // zero direction
        {"2 2\n0 1e-40 0.0 0.0 1.0\n", 1e-60},    // below the tolerance
        {"2 1\n0 1.0 0.0 0.0 1e-3\n", 1e-2},      // weight below a given tolerance
        {"2 2\n0 0.0 0.0 0.0 1.0\n", 0.0},        // a tolerance of 0 still rejects 0
        {"2 1\n0 1.0 0.0 0.0 0.0\n", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        // Region 4 and branch 2 are the numbers the expected message names, so the pairs in the
        // rows must all begin with 2.
        expect_fails(volt("5", std::string("4 1 0\n") + c.pair + "0 0\n", ""), norm, 0,
                     c.eps_zero);
    }
}

TEST(CircdrvInput, BranchConstantsAndNodesAreStored)
{
    circdrv_tables t;
    read_volt(t, cc_of(2, 0, 10),
              volt("5", "", "2 10.0 90.0 1.5 0.25 1e-3 7.0 0.5\n3 1\n4 1 2 3 4 5 6 7\n1 3\n"));
    // Each branch has seven constants in a row, so those of branch 2 start at index 7.
    const double* c = &t.const_vlt[7];
    EXPECT_EQ(c[0], 10.0);
    // The phase is typed in degrees and stored in radians: 90 * pi / 180 is about 1.5708. The
    // exact comparison holds only while the reader multiplies by this same factor.
    EXPECT_EQ(c[1], 90.0 * 0.017453292222222222);
    EXPECT_NEAR(c[1], 1.5707963, 1e-15);
    EXPECT_EQ(c[2], 1.5);
    EXPECT_EQ(c[3], 0.25);
    EXPECT_EQ(c[4], 1e-3);
    EXPECT_EQ(c[5], 7.0);
    EXPECT_EQ(c[6], 0.5);
    // Each branch has two node entries, so branch 2 has indexes 2 and 3, in the order typed: from
    // node 3 to node 1.
    EXPECT_EQ(t.iconnec_vlt[2], 3);
    EXPECT_EQ(t.iconnec_vlt[3], 1);
    EXPECT_EQ(t.idef_vlt[1], 1);
    EXPECT_EQ(t.idef_vlt[3], 1);
    // Counts the branch ends at each node. Branch 2 joins nodes 3 and 1 and branch 4 joins 1 and
    // 3, so both nodes have 2, and node 2, which nothing touches, has 0.
    EXPECT_EQ(t.nref_vltm[0], 2);
    EXPECT_EQ(t.nref_vltm[2], 2);
    EXPECT_EQ(t.nref_vltm[1], 0);
}

TEST(CircdrvInput, DiodeFieldsWithoutDiodeTablesAreNoted)
{
    circdrv_tables t;
    std::string log;
    // The one-field header sets up no diode tables, so the 7 and 9 on the node line have nowhere
    // to go. The branch is still defined, and the note tells the user that they were dropped.
    read_volt(t, cc_of(2, 0, 10), volt("5", "", "1 1 0 1 0 0 0 0\n1 2 7 9\n"), &log);
    EXPECT_TRUE(has(log, "      Note. not for diode table data is not available.\n"));
    EXPECT_TRUE(t.not_diod_vlt.empty());
    EXPECT_EQ(t.idef_vlt[0], 1);
}

TEST(CircdrvInput, DiodeTablesAreStoredInReadingOrder)
{
    circdrv_tables t;
    // The point lines are numbered 4, 4 and 1 on purpose: any number but 0 only says that another
    // point follows, and the place in the table comes from the reading order.
    read_volt(t, cc_of(1, 0, 10),
              volt("5 4 10 1e-4", "", "2 1 0 1 0 0 0 0\n1 2 3 -1\n",
                   "3\n4 -1.0 -2.0\n4 0.5 0.0\n1 2.0 5.0\n0 0 0\n0\n"));
    EXPECT_EQ(t.not_diod_vlt[1], 3);
    EXPECT_EQ(t.isign_diod_vlt[1], -1);
    EXPECT_EQ(t.notable_diod[2], 3);
    // Tables lie one after another with maxtdat_diod = 4 places each, so table 3 starts at 2 * 4 =
    // 8.
    const t_volt_vi* p = &t.table_diod[2 * 4];
    EXPECT_EQ(p[0].v, -1.0);
    EXPECT_EQ(p[0].i, -2.0);
    EXPECT_EQ(p[1].v, 0.5);
    EXPECT_EQ(p[2].i, 5.0);
}

TEST(CircdrvInput, DiodeTableErrors)
{
    // The branch names diode table 1, so a case that gives only table 2 fails on the branch's
    // reference, not on the table.
    const std::string branch = "1 1 0 1 0 0 0 0\n1 2 1 1\n";
    const std::string illegal = "      Error. in t-volt-data.txt(r).\n"
                                "             Table data for diod is illegal.\n"
                                "             Table no. === 1 \n";
    struct Case {
        const char* header;
        const char* tables;
        std::string lines;
    } cases[] = {
        // voltages or currents that repeat a value do not rise strictly
        {"5 5 0 0", "1\n1 0.0 0.0\n2 1.0 1.0\n3 1.0 2.0\n0 0 0\n0\n",
         illegal + "             Data no. === 3 \n"},
        {"5 5 0 0", "1\n1 0.0 0.0\n2 1.0 1.0\n3 2.0 1.0\n0 0 0\n0\n",
         illegal + "             Data no. === 3 \n"},
        {"5 5 0 0", "1\n1 0.0 1.0\n2 1.0 0.5\n0 0 0\n0\n",
         illegal + "             Data no. === 2 \n"},
        {"5 5 0 0", "1\n1 0.0 0.0\n0 0 0\n0\n",
         "      Error. in t-volt-data.txt(r).\n"
         "             No. of table data point too small.\n"
         "             Table no. === 1 \n"},
        // the branch names table 1, which is never given
        {"5 5 0 0", "2\n1 0.0 0.0\n2 1.0 1.0\n0 0 0\n0\n",
         "      Error. in diode data. novlt = 1 \n"
         "             no. of table data over the limit. not_diod = 1 \n"},
        // 3 point lines fill a limit of 3 without the end line
        {"5 3 0 0", "1\n1 0.0 0.0\n2 1.0 1.0\n3 2.0 2.0\n0 0 0\n0\n",
         "      Error. in t-volt-data.txt(r).\n"
         "             There is no end-data(id=0),\n"
         "             or, maxtdat_diod is too small.\n"
         "             Table no. === 1 \n"},
        // 2 tables fill a limit of maxvlt 2 without the end line
        {"2 3 0 0", "1\n1 0.0 0.0\n2 1.0 1.0\n0 0 0\n2\n1 0.0 0.0\n2 1.0 1.0\n0 0 0\n0\n",
         "      Error. in t-volt-data.txt(r).\n"
         "             There is no end-data(not_diod=0),\n"
         "             or, maxvlt is too small.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables);
        expect_fails(volt(c.header, "", branch, c.tables), c.lines);
    }
}

TEST(CircdrvInput, ListsWithoutTheirEndLineWithinTheirBound)
{
    // maxprp 3 admits two property lines before the end line
    selka_test::Outcome o = run_volt(cc_of(2, 0, 3), "5\n1 -1 1\n2 -1 1\n3 -1 1\n0 0 0\n");
    // expect_fails cannot be used here, since it fixes maxprp at 10 and this text needs 3.
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(has(o.log, "      Error. in t-volt-data.txt(r).\n"
                           "             There is no end-data(nop=0),\n"
                           "             or, maxprp is too small.\n"))
        << o.log;

    // The bound counts the end line too: with maxvlt 2, two branch pairs in region 1 already use
    // it up, so the "0 0" that follows comes too late.
    expect_fails("2\n1 1 0\n1 1\n0 0 0 1 1\n2 1\n0 0 0 1 1\n0 0\n",
                 "      Error. in t-volt-data.txt(r) in nop=1.\n"
                 "             There is no end-data(novlt=0),\n"
                 "             or, maxvlt is too small.\n");
    // The same bound holds for the branch section: two branches fill a maxvlt of 2 before the end
    // line is reached.
    expect_fails("2\n0 0 0\n1 1 0 1 0 0 0 0\n1 2\n2 1 0 1 0 0 0 0\n1 2\n" + end_branches,
                 "      Error. in t-volt-data.txt(r).\n"
                 "             There is no end-data(novlt=0),\n"
                 "             or, maxvlt is too small.\n");
}

// The ip in the message is the field's place on its line, counted from 1. In "1 -1 6" the group 6
// exceeds maxvlt 5 and is field 3; in "1 2 0" the switch 2 is out of range and is field 2.
TEST(CircdrvInput, ValueRangesComeFromTheLimits)
{
    // group and branch numbers up to maxvlt, lnon up to maxprp
    expect_fails(volt("5", "1 -1 6\n", ""),
                 "      Error. integer parameter over the limit. ip = 3 \n");
    expect_fails(volt("5", "1 1 0\n6 1\n", ""),
                 "      Error. integer parameter over the limit. ip = 1 \n");
    // The system number 11 is just above the maxprp of 10 that expect_fails sets.
    expect_fails(volt("5", "1 1 0\n1 1\n11 0 0 1 1\n0 0\n", ""),
                 "      Error. integer parameter over the limit. ip = 1 \n");
    expect_fails(volt("5", "1 2 0\n", ""),
                 "      Error. integer parameter over the limit. ip = 2 \n");
    // Node numbers share the maxvlt limit, so node 6 is refused with a header of 5.
    expect_fails(volt("5", "", "1 1 0 1 0 0 0 0\n1 6\n"),
                 "      Error. integer parameter over the limit. ip = 2 \n");
}

// Both ends at one node would cancel the branch's incidences; a loop that
// touches no node is written with nodes 0 0.
TEST(CircdrvInput, BranchWithBothEndsAtOneNodeIsRejected)
{
    expect_fails(volt("5", "", "3 1 0 1 0 0 0 0\n2 2\n"),
                 "      Error. in t-volt-data.txt(r).\n"
                 "             both ends of the branch at one node. novlt = 3  node = 2 \n");
    circdrv_tables t;
    read_volt(t, cc_of(2, 0, 10), volt("5", "", "3 1 0 1 0 0 0 0\n0 0\n"));
    EXPECT_EQ(t.idef_vlt[2], 1);
}

TEST(CircdrvInput, BranchDefinedTwiceIsRejected)
{
    // The second definition has other nodes, so it is the repeated branch number alone that is
    // refused.
    expect_fails(volt("5", "", "3 1 0 1 0 0 0 0\n1 2\n3 1 0 1 0 0 0 0\n2 4\n"),
                 "      Error. in t-volt-data.txt(r).\n"
                 "             volt data defined twice. novlt = 3 \n");
}

TEST(CircdrvInput, InputLinesMayEndWithCrLf)
{
    circdrv_tables t;
    // The group 2 is the last field on its line, right before the carriage return, so this shows
    // that the return neither spoils the number nor counts as a field.
    read_volt(t, cc_of(2, 0, 10), "5\r\n1 -1 2\r\n0 0 0\r\n0 0 0 0 0 0 0 0\r\n");
    EXPECT_EQ(t.ngrad_prp[0], 2);
}
