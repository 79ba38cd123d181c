// The power step's files and errors: the table and the end record, the
// impressed-field records, the element limit and the messages of records
// that are short or belong to another element.
#include <cstring>
#include <string>

#include "losscalc_fixture.hpp"
#include "pw_steps.hpp"

using namespace losscalc_test;

namespace {

// Runs the power step on small hand-made input files and checks what it writes, byte for byte or
// line for line. Each test fills a work folder, adjusts the base control values and calls
// run_power, then looks at the status and the log, and after a good run at the binary records or
// the text table. The input files are read in step with the element file, so a record must carry
// the number of the element being worked on, and most error cases break that rule or cut a file
// short. Optional inputs, the previous step and the element impressed fields, count only when
// their switch is set.
const std::string head = "    === func. pw_calc_felm_power ===\n"
                         "    === in func. pw_calc_felm_power ===\n";

// Two harmonic planar elements with the given result records.
void write_two(const WorkFolder& wf, const std::string& eresl, const std::string& centres)
{
    // 408 zero bytes make one harmonic element record with element number 0, which ends the
    // element file.
    write_power_inputs(wf, 2, as_felm(1, 204, 1) + as_felm(2, 203, 3) + std::string(408, '\0'),
                       eresl, centres);
}

} // namespace

TEST(PowerFiles, TableLinesAndEndRecord)
{
    WorkFolder wf;
    // Element 2 has b and h opposed, so its energy is negative: 0.25 * 3 * -4 = -3.
    write_two(wf, as_eresl(1, {1, 0, 0}, {2, 0, 0}) + as_eresl(2, {0, 3, 0}, {0, -4, 0}),
              cntr(1, {}) + cntr(2, {}) + end_i32());
    ASSERT_EQ(run_power(wf, base_cntl(2, 0)).status, 0);
    const std::string bytes = wf.read("pw-eresl-struct.tmp");
    // Two elements and the end record, 56 bytes each: four integers, then five doubles. The size
    // must hold before the bytes at 112 can be taken.
    ASSERT_EQ(bytes.size(), 3u * 56);
    EXPECT_EQ(bytes.substr(112), std::string(56, '\0'));
    const std::vector<Powers> p = read_powers(bytes);
    EXPECT_EQ(p[1].noe, 2);
    EXPECT_EQ(p[1].itype, 203);
    EXPECT_EQ(p[1].nop, 3);
    // The fourth integer, between the property number and the doubles, must be written as 0.
    EXPECT_EQ(selka_test::i32_at(bytes, 12), 0);
    // The text table has a row for each element but none for the end record. Its second column is
    // the property number, 3 for element 2, not the element type.
    EXPECT_EQ(wf.read("pw-felm-resl.txt"),
              "\n Pellam   <losscalc>  Apr.2005\n\n"
              "   Copyright (C) Pellam 2005. All rights reserved.\n"
              "   Pellam products are based on KORU-SUITE.\n"
              "   Element power losses and their totals from the field results.\n\n\n"
              "    === electro-magnetic power for each finite element ===\n\n"
              "      noe, nop, em, pm, pe, pj, p0 ... \n"
              "           1     1     5.00000e-01     0.00000e+00     0.00000e+00     0.00000e+00     0.00000e+00 \n"
              "           2     3    -3.00000e+00     0.00000e+00     0.00000e+00     0.00000e+00     0.00000e+00 \n");
}

TEST(PowerFiles, ElementImpressedFieldsAreReadOnlyForTheirProperties)
{
    // Element 1's property has no impressed field and reads no record;
    // element 2's record replaces its property's field, element 3's record
    // is switched off and the property's field stays.
    WorkFolder wf;
    const std::string felm = as_felm(1, 308, 1, {1, 0, 0}) + as_felm(2, 308, 2, {1, 0, 0}) +
                             as_felm(3, 308, 2, {1, 0, 0}) + std::string(408, '\0');
    const std::string eresl = as_eresl(1, {}, {}) + as_eresl(2, {}, {}) + as_eresl(3, {}, {});
    // The second argument of propev, 1, says that elements of property 2 have records of their
    // own; the vector is the field used when such a record is switched off.
    write_power_inputs(wf, 2, felm, eresl, cntr(1, {}) + cntr(2, {}) + cntr(3, {}) + end_i32(),
                       lcs_end(), propev(2, 1, {4, 0, 0}, 0) + propev_end());
    // The file starts at element 2. If element 1 took a record from it, the numbers would no
    // longer match and the run would stop.
    wf.write("pw-e0vect-struct.tmp", e0vect(2, 1, {6, 0, 0}) + e0vect(3, 0, {8, 0, 0}));
    pw_cntl pc = base_cntl(2, 2);
    // The records need this switch in the control data as well as the one in the property.
    pc.isw_e0vect = 1;
    const selka_test::Outcome o = run_power(wf, pc);
    ASSERT_EQ(o.status, 0) << o.log;
    const std::vector<Powers> p = read_powers(wf.read("pw-eresl-struct.tmp"));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0].p0, 0.0);
    // With j0 = 1 the mean is 0.5 * 1 * 6 = 3 from the element's own record; element 3 gets 0.5 *
    // 1 * 4 = 2 from its property, not 4 from the 8 that is switched off.
    EXPECT_DOUBLE_EQ(p[1].p0, 3.0);
    EXPECT_DOUBLE_EQ(p[2].p0, 2.0);
}

TEST(PowerFiles, ElementLimitCountsTheEndRecord)
{
    // maxfelm 2: one element and the end record fit; two elements do not.
    WorkFolder wf;
    pw_cntl pc = base_cntl(2, 0);
    pc.maxfelm = 2;
    write_power_inputs(wf, 2, as_felm(1, 204, 1) + std::string(408, '\0'),
                       as_eresl(1, {}, {}), cntr(1, {}) + end_i32());
    EXPECT_EQ(run_power(wf, pc).status, 0);
    // The same folder is used again, so these inputs replace those of the first run. The end
    // record is present but comes third, past the limit of 2.
    write_two(wf, as_eresl(1, {}, {}) + as_eresl(2, {}, {}), cntr(1, {}) + cntr(2, {}));
    const selka_test::Outcome o = run_power(wf, pc);
    EXPECT_EQ(o.status, 1);
    // The first line names the element files of all kinds; the last one gives the file and limit
    // of this run.
    EXPECT_EQ(o.log, head + "      Error. in sc(at,as)-felm-struct.tmp(r).\n"
                            "             There is no end-data(noe=0),\n"
                            "             or, maxfelm is too small.\n"
                            "             (the element file as-felm-struct.tmp, maxfelm = 2)\n");
}

TEST(PowerFiles, ErrorsEndTheRunWithTheirLines)
{
    struct Case {
        const char* name;
        int kind;
        std::string felm, eresl, centres;
        std::string lines;
        int isw_prev = 0;
        std::string epresl = {};
        std::string propev_bytes = propev_end();
        // A non-empty string both writes the file and sets isw_e0vect, so a case needs no switch
        // of its own.
        std::string e0vect_bytes = {};   // switches the element records on
    };
    const std::string end_felm = std::string(408, '\0');
    // Each case is wrong in one place and gives valid data up to there; inputs the run does not
    // reach are left empty. The fields after lines are positional, so a case that needs a later
    // one must also fill those before it, as with 0 and an empty epresl before the property bytes.
    const std::vector<Case> cases = {
        {"short result file", 2, as_felm(1, 204, 1) + end_felm,
         as_eresl(1, {}, {}).substr(0, 200), cntr(1, {}),
         "      Error. in as-eresl-struct.tmp(r).\n"},
        {"result of another element", 2, as_felm(1, 204, 1) + end_felm, as_eresl(4, {}, {}),
         cntr(1, {}),
         "      Error. in as-eresl-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"
         "             noe = 1, noet = 4 \n"},
        {"centre of another element", 2, as_felm(1, 204, 1) + end_felm, as_eresl(1, {}, {}),
         cntr(2, {}),
         "      Error. in t-felm-cntr.tmp(r1).\n"
         "             finite element no. is different. \n"
         "             noe = 1, noet = 2 \n"},
        {"short element record", 1, at_felm(1, 204, 1).substr(0, 100), "", "",
         "      Error. in at-felm-struct(r).\n"
         "             at-felm-struct.tmp ends inside or before record 1.\n"},
        {"element file cut after its first record", 2, as_felm(1, 204, 1) + end_felm.substr(0, 8),
         as_eresl(1, {}, {}), cntr(1, {}),
         "      Error. in as-felm-struct(r).\n"
         "             as-felm-struct.tmp ends inside or before record 2.\n"},
        {"element type of a solid", 0, sc_felm(1, 308, 1), "", "",
         "      Error. finite element type no. is illegal.\n             noe = 1 \n"},
        {"property over the limit", 0, sc_felm(1, 204, 11), "", "",
         "      Error. prop no. over the limit.\n             nop = 11 \n"},
        {"element over the limit", 0, sc_felm(11, 204, 1), "", "",
         "      Error. finite element no. over the limit.\n"
         "             in sc-felm-struct.tmp, record 1: noe = 11, outside 0 .. maxfelm = 10.\n"},
        {"previous step of another element", 0, sc_felm(1, 204, 1) + sc_felm(0, 0, 0),
         sc_eresl(1, {}, {}), "",
         "      Error. in sc-epresl-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"
         "             noe = 1, noet = 2 \n",
         1, sc_eresl(2, {}, {})},
        {"local system over the limit", 2, as_felm(1, 204, 1) + end_felm, as_eresl(1, {}, {}),
         cntr(1, {}),
         "      Error. lnoe no. over the limit.\n             nop = 1 lnoe = 11 \n", 0, "",
         propev(1, 0, {1, 0, 0}, 11) + propev_end()},
        {"element impressed field of another element", 2, as_felm(1, 204, 1) + end_felm,
         as_eresl(1, {}, {}), cntr(1, {}),
         "      Error. in pw-e0vect-struct.tmp(r).\n"
         "             finite element no. is illegal.\n"
         "             noe = 1, noet = 5 \n",
         0, "", propev(1, 1, {1, 0, 0}, 0) + propev_end(), e0vect(5, 1, {})},
        {"impressed field list without its end", 2, as_felm(1, 204, 1) + end_felm,
         as_eresl(1, {}, {}), cntr(1, {}),
         "      Error. in pw-propev-struct.tmp(r).\n", 0, "", propev(1, 0, {}, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder wf;
        write_power_inputs(wf, c.kind, c.felm, c.eresl, c.centres, lcs_end(), c.propev_bytes);
        // Dimension 0 is a planar model, which is why the solid type 308 is refused. The limits
        // come from base_cntl, so a number 11 is one too many for elements and properties.
        pw_cntl pc = base_cntl(c.kind, 0);
        if (!c.e0vect_bytes.empty()) {
            wf.write("pw-e0vect-struct.tmp", c.e0vect_bytes);
            pc.isw_e0vect = 1;
        }
        // A time step of 0 would add its own note to the log, or stop the previous-step case
        // before its record is compared.
        pc.delta_t = 1.0;
        pc.isw_prev = c.isw_prev;
        if (!c.epresl.empty())
            wf.write(pw_kind_file_names(c.kind).epresl, c.epresl);
        const selka_test::Outcome o = run_power(wf, pc);
        EXPECT_EQ(o.status, 1);
        // The comparison covers the whole log, so any further line after the error would fail the
        // case.
        EXPECT_EQ(o.log, head + c.lines);
    }
}

TEST(PowerFiles, TimeStepZeroWithPreviousResultsIsAnError)
{
    WorkFolder wf;
    write_power_inputs(wf, 1, at_felm(1, 204, 1), at_eresl(1, {}, {}, {}, {}), cntr(1, {}));
    // The previous results are really there, so the run cannot fall back on the missing-file note
    // of the next test.
    wf.write("at-epresl-struct.tmp", at_eresl(1, {}, {}, {}, {}));
    pw_cntl pc = base_cntl(1, 0);
    pc.isw_prev = 1;
    // The limit is compared with the sign kept: -0.5 is refused as below 1e-60 although its size
    // is far larger.
    pc.delta_t = -0.5;
    // The message quotes the step as text from this field, so it has to be set along with the
    // number.
    std::strcpy(pc.delta_t_text, "-0.5");
    const selka_test::Outcome o = run_power(wf, pc);
    EXPECT_EQ(o.status, 1);
    const std::string form = "time step delta_t (s) \"-0.5\" below the zero tolerance 1e-60: the "
                             "previous-step results (isw_prev 1) are divided by it at "
                             "pw-cntl-data.txt, line 4";
    EXPECT_EQ(o.log, head + "      Error. time step(delta_t) is zero.\n             " + form +
                         ".\n");
}

TEST(PowerFiles, MissingPreviousStepFileIsANote)
{
    WorkFolder wf;
    // No centres are given: this kind runs through without them.
    write_power_inputs(wf, 0, sc_felm(1, 204, 1) + sc_felm(0, 0, 0),
                       sc_eresl(1, {1, 0, 0}, {2, 0, 0}), "");
    pw_cntl pc = base_cntl(0, 0);
    pc.isw_prev = 1;
    pc.delta_t = 0.5;
    const selka_test::Outcome o = run_power(wf, pc);
    ASSERT_EQ(o.status, 0) << o.log;
    // The note falls between the two heading lines, so head cannot be used here.
    EXPECT_EQ(o.log, "    === func. pw_calc_felm_power ===\n"
                     "  Note. There isn't the file sc-epresl-struct.tmp.\n"
                     "    === in func. pw_calc_felm_power ===\n");
    // No previous values: pm = (h / 2) (b / delta_t).
    EXPECT_DOUBLE_EQ(read_powers(wf.read("pw-eresl-struct.tmp"))[0].pm, 2.0);
}
