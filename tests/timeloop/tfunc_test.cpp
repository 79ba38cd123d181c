// The time-function readers and the values and property scaling they give,
// run in process on small texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "at_tfunc.hpp"
#include "props/sc_prop.hpp"
#include "readme_domains.hpp"
#include "timeloop_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Outcome;
using selka_test::WorkFolder;
using tl_test::f64;
using tl_test::i32;

namespace {

// `maxvlt` stays 0 for tests that read no voltage functions. Fields not set here, such as the
// `eps_zero` that values_at passes on, keep what a default cntl holds.
cntl limits(int maxprp, int maxtdat, int maxvlt = 0)
{
    cntl c;
    c.maxprp = maxprp;
    c.maxtdat = maxtdat;
    c.maxvlt = maxvlt;
    c.maxnog = 10;
    return c;
}

// Converts `text` with the tfunc (or vfunc) reader in wf.
Outcome convert(WorkFolder& wf, const std::string& text, const cntl& c, bool vfunc = false)
{
    // The binary file written here stays in the folder as the input of values_at and renew, so a
    // test converts its text before it calls either of them.
    const char* in_name = vfunc ? "at-vfunc-data.txt" : "at-tfunc-data.txt";
    const char* out_name = vfunc ? "at-vfunc-data.tmp" : "at-tfunc-data.tmp";
    wf.write(in_name, text);
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen(in_name, "r");
        FILE* out = std::fopen(out_name, "wb");
        (vfunc ? at_rd_vfunc_data : at_rd_tfunc_data)(c, in, out, log);
        std::fclose(in);
        std::fclose(out);
    });
}

// The factor of property nop at each time, written as doubles to "values".
Outcome values_at(WorkFolder& wf, const cntl& c, int nop, const std::vector<double>& times)
{
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* in = std::fopen("at-tfunc-data.tmp", "rb");
        // The whole table is read before the first lookup, so the file can be closed here and one
        // table serves each of the times.
        const at_tfunc_table f = at_rd_tfunc_struct(c, in, log);
        std::fclose(in);
        FILE* out = std::fopen("values", "wb");
        for (double t : times) {
            // A lookup that fails ends the run with status 1 and its message in the log, so a test
            // checks the status before it reads "values".
            const double v = at_tfunc_value(f, nop, t, c.eps_zero, log);
            std::fwrite(&v, 8, 1, out);
        }
        std::fclose(out);
    });
}

std::vector<double> doubles(const std::string& bytes)
{
    // Whole doubles are counted and bytes beyond the last full 8 are dropped. The copy goes
    // through memcpy because a string's bytes need not be aligned for double.
    std::vector<double> v(bytes.size() / 8);
    std::memcpy(v.data(), bytes.data(), v.size() * 8);
    return v;
}

} // namespace

TEST(TimeFunction, ValuesOfTheTableAndTheClosedForm)
{
    struct Case {
        const char* what;
        std::string header;   // the function's header line
        double t;
        double expected;
    };
    // The rounded 6.2831852 is the factor the struct file holds as well. With a full-precision 2
    // pi the angle at t = 3 would differ by about 8e-8, and the result by more than the 1e-12
    // allowed.
    const double omega = 6.2831852 * 0.25, phi = 0.017453292222222222 * 30.0;
    // The header holds nop, f, phi, a, c0 and c1; with four values c0 is 0 and c1 is 1. Between
    // the points (0, 2) and (10, 4) the table gives 2 + t/5, and the same line runs on outside
    // them: 5 at t = 15 and 1 at t = -5, not the end values. The result is the table value times
    // c0 + c1 exp(-a t) cos(omega t + phi), so the fifth case is 3 exp(-1).
    const Case cases[] = {
        {"inside the table", "2 0 0 0 0 1", 5.0, 3.0},
        {"beyond the last point", "2 0 0 0 0 1", 15.0, 5.0},
        {"before the first point", "2 0 0 0 0 1", -5.0, 1.0},
        {"at a point", "2 0 0 0 0 1", 10.0, 4.0},
        {"decay with four header values", "2 0 0 0.2", 5.0, 3.0 * std::exp(-0.2 * 5.0)},
        {"offset and amplitude", "2 0 0 0.2 1.5 -2", 5.0, 3.0 * (1.5 - 2.0 * std::exp(-1.0))},
        {"frequency and phase", "2 0.25 30 0", 3.0, 2.6 * std::cos(omega * 3.0 + phi)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        const cntl lim = limits(4, 5);
        // The first row of zeros ends the points, the second ends the functions. The fourth
        // column, 7 and 9, has no part in the expected values, so a lookup that took w for v would
        // show.
        const Outcome o = convert(wf, c.header + "\n1 0 2 7\n2 10 4 9\n0 0 0 0\n0 0 0 0\n", lim);
        ASSERT_EQ(o.status, 0) << o.log;
        const Outcome v = values_at(wf, lim, 2, {c.t});
        ASSERT_EQ(v.status, 0) << v.log;
        EXPECT_NEAR(doubles(wf.read("values")).at(0), c.expected, 1e-12);
    }
}

TEST(TimeFunction, StructFileLayout)
{
    WorkFolder wf;
    // Property 3 with two points, property 1 with an empty table.
    const Outcome o = convert(wf,
                              "3 2 90 0.5 1 2\n1 0 2 7\n2 10 4 9\n0 0 0 0\n"
                              "1 0 0 0\n0 0 0 0\n0 0 0 0\n",
                              limits(4, 4));
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.log, "    === in func. at_rd_tfunc_data ===\n"
                     "        Now, reading at-tfunc-data.txt. \n");
    // Each function is nop, the number of points, omega, phase in radians, a, c0, c1, then t, v, w
    // of each point; a single zero integer ends the file. Property 1's empty table is written as
    // two points, (0, 1, 1) and (1, 1, 1), a constant 1, so a lookup still finds the two points it
    // needs. The functions keep the order of the text, 3 before 1.
    EXPECT_EQ(wf.read("at-tfunc-data.tmp"),
              i32(3) + i32(2) + f64(6.2831852 * 2) + f64(0.017453292222222222 * 90) + f64(0.5) +
                  f64(1) + f64(2) + f64(0) + f64(2) + f64(7) + f64(10) + f64(4) + f64(9) +
                  i32(1) + i32(2) + f64(0) + f64(0) + f64(0) + f64(0) + f64(1) + f64(0) +
                  f64(1) + f64(1) + f64(1) + f64(1) + f64(1) + i32(0));
}

TEST(TimeFunction, ReaderErrors)
{
    // Each case brings its own limits, since several errors depend on them, and `vfunc` picks the
    // reader and with it the input file's name.
    struct Case {
        const char* what;
        std::string text;
        cntl c;
        bool vfunc;
        std::string tail;
    };
    // The limits count the closing zero line as well: maxtdat 3 admits two points and their end,
    // and maxprp 2 admits one function and the end header, so a second header already fails. In
    // the messages `ip` is the position of the value in its line, from 1: in "4 0.5 2 7" the time
    // 0.5 is ip 2. A header may have four or six values, not five; a vfunc point has three, a
    // tfunc point four.
    const Case cases[] = {
        {"one point", "2 0 0 0\n1 0 2 7\n0 0 0 0\n", limits(4, 5), false,
         "      Error. in at-tfunc-data.txt(r).\n"
         "             No. of tfunc data point too small.\n"
         "             Prop(tfunc) no. === 2 \n"},
        {"no end point line", "2 0 0 0\n1 0 2 7\n2 1 2 7\n3 2 2 7\n", limits(4, 3), false,
         "      Error. in at-tfunc-data.txt(r).\n"
         "             There is no end-data(id=0),\n"
         "             or, maxtdat is too small.\n"
         "             Prop(tfunc) no. === 2 \n"},
        {"no end header", "1 0 0 0\n0 0 0 0\n2 0 0 0\n0 0 0 0\n0 0 0 0\n", limits(2, 5), false,
         "      Error. in at-tfunc-data.txt(r).\n"
         "             There is no end-data(nop=0),\n"
         "             or, maxprp is too small.\n"},
        {"property over the limit", "5 0 0 0\n0 0 0 0\n0 0 0 0\n", limits(4, 5), false,
         "      Error. integer parameter over the limit. ip = 1 \n"
         "             at line : 5 0 0 0\n"
         "             property no. nop \"5\" above 4 at at-tfunc-data.txt, line 1.\n"},
        {"five header values", "1 0 0 0 0\n", limits(4, 5), false,
         "      Error. no. of parameters is illegal.\n"
         "             at line : 1 0 0 0 0\n"},
        {"vfunc point with a third column", "1 0 0 0\n1 0 2 7\n", limits(4, 5, 3), true,
         "      Error. no. of parameters is illegal.\n"
         "             at line : 1 0 2 7\n"},
        {"vfunc one point", "1 0 0 0\n1 0 2\n0 0 0\n", limits(4, 5, 3), true,
         "      Error. in at-vfunc-data.txt(r).\n"
         "             No. of vfunc data point too small.\n"
         "             novlt(vfunc) no. === 1 \n"},
        // Equal times are a jump; a time below the one before is no function.
        {"a time below the one before", "2 0 0 0\n1 0 2 7\n2 1 2 7\n3 1 3 7\n4 0.5 2 7\n",
         limits(4, 6), false,
         "      Error. double parameter over the limit. ip = 2 \n"
         "             at line : 4 0.5 2 7\n"
         "             time t (s) \"0.5\" is below the time 1 s of the point before: the times "
         "of a function do not decrease at at-tfunc-data.txt, line 5.\n"},
        {"vfunc, a time below the one before", "1 0 0 0\n1 2 1\n2 -1 1\n", limits(4, 5, 3),
         true,
         "      Error. double parameter over the limit. ip = 2 \n"
         "             at line : 2 -1 1\n"
         "             time t (s) \"-1\" is below the time 2 s of the point before: the times "
         "of a function do not decrease at at-vfunc-data.txt, line 3.\n"},
        // A block copied to edit it, its number left: the copy would win.
        {"a property's function twice", "1 0 0 0\n1 0 1 0\n2 1 1 0\n0 0 0 0\n1 0 0 0\n",
         limits(4, 5), false,
         "      Error. time function of property no. 1 is given twice: lines 1 and 5 of "
         "at-tfunc-data.txt.\n"},
        // With maxprp at its default of 2 the second header meets the limit:
        // the duplicate is named all the same.
        {"a property's function twice, maxprp 2",
         "1 0 0 0\n1 0 1 0\n2 1 1 0\n3 2 1 0\n4 3 1 0\n5 4 1 0\n0 0 0 0\n1 0 0 0\n",
         limits(2, 6), false,
         "      Error. time function of property no. 1 is given twice: lines 1 and 8 of "
         "at-tfunc-data.txt.\n"},
        {"a branch's function twice, maxvlt 2", "1 0 0 0\n1 0 1\n2 1 1\n0 0 0\n1 0 0 0\n",
         limits(4, 5, 2), true,
         "      Error. voltage function of branch no. 1 is given twice: lines 1 and 5 of "
         "at-vfunc-data.txt.\n"},
        {"a function without points, then again", "2 0 0 0\n0 0 0 0\n2 5 0 0\n",
         limits(4, 5), false,
         "      Error. time function of property no. 2 is given twice: lines 1 and 3 of "
         "at-tfunc-data.txt.\n"},
        {"a branch's function twice", "1 0 0 0\n1 0 1\n2 1 1\n0 0 0\n1 0 0 0\n",
         limits(4, 5, 3), true,
         "      Error. voltage function of branch no. 1 is given twice: lines 1 and 5 of "
         "at-vfunc-data.txt.\n"},
        {"negative frequency", "1 -50 0 0\n", limits(4, 5), false,
         "      Error. double parameter over the limit. ip = 2 \n"
         "             at line : 1 -50 0 0\n"
         "             frequency f (Hz) \"-50\" below 0 at at-tfunc-data.txt, line 1.\n"},
        {"point number over maxtdat", "1 0 0 0\n6 0 1 0\n", limits(4, 5), false,
         "      Error. integer parameter over the limit. ip = 1 \n"
         "             at line : 6 0 1 0\n"
         "             point no. id \"6\" above 5 at at-tfunc-data.txt, line 2.\n"},
        {"branch over maxvlt", "3 0 0 0\n", limits(4, 5, 2), true,
         "      Error. integer parameter over the limit. ip = 1 \n"
         "             at line : 3 0 0 0\n"
         "             branch no. novlt \"3\" above 2 at at-vfunc-data.txt, line 1.\n"},
        {"vfunc no end header", "1 0 0 0\n0 0 0\n2 0 0 0\n", limits(4, 5, 2), true,
         "      Error. in at-vfunc-data.txt(r).\n"
         "             There is no end-data(novlt=0),\n"
         "             or, maxvlt is too small.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        const Outcome o = convert(wf, c.text, c.c, c.vfunc);
        EXPECT_EQ(o.status, 1);
        // The tail is compared, not the whole log, because the reader's opening lines stand before
        // the error.
        EXPECT_TRUE(o.log.ends_with(c.tail)) << o.log;
    }
}

// Each row of the README's table of "at-tfunc-data.txt", a value just
// outside its domain: the reader's lines, then the one form.
TEST(TimeFunction, EachReadmeDomainRowStopsTheReader)
{
    // `ip` is the field's position in its line, from 1; it tells which value to replace below. The
    // README gives the field and its line, but the position is kept here, so a change in the order
    // of the columns has to be made here too.
    const struct {
        const char* field;
        const char* line;   // the README's Line cell
        int ip;
    } places[] = {{"nop", "header", 1}, {"f", "header", 2}, {"phi", "header", 3},
                  {"a", "header", 4},   {"c0", "header", 5}, {"c1", "header", 6},
                  {"id", "point", 1},   {"t", "point", 2},   {"v", "point", 3},
                  {"w", "point", 4}};
    const auto rows =
        selka_test::readme_domains("drivers/timeloop/README.md",
                                   "\"at-tfunc-data.txt\" (`maxtdat` above 0)");
    // A row added to the README or taken out of it fails here, before the rows are matched by
    // name.
    ASSERT_EQ(rows.size(), std::size(places));
    const cntl c = limits(4, 5);
    for (const selka_test::ReadmeDomain& row : rows) {
        SCOPED_TRACE(row.field + ": " + row.domain);
        const auto* at = std::find_if(std::begin(places), std::end(places),
                                      [&](const auto& p) { return row.field == p.field; });
        // The search gives the end of the array for an unknown field, which must not be
        // dereferenced below.
        ASSERT_NE(at, std::end(places));
        EXPECT_EQ(row.line, at->line);
        // A domain may name a limit instead of a number. The names are replaced by the values the
        // reader runs with, 4 and 5, so that the values just outside fit this run.
        const selka_test::DomainRange range = selka_test::domain_range(
            row.domain, {{"maxprp", std::to_string(c.maxprp)},
                         {"maxtdat", std::to_string(c.maxtdat)}});
        for (const selka_test::OutsideValue& v : selka_test::outside_values(range)) {
            SCOPED_TRACE(v.text);
            // A six-value header and its first point line.
            std::vector<std::string> lines = {"1 50 0 0 0 1", "1 0 1 0", "2 1 1 0", "0 0 0 0",
                                              "0 0 0 0 0 0"};
            // The std::string makes this a comparison of the text; two `const char*` would be
            // compared by address.
            const int line = at->line == std::string("header") ? 1 : 2;
            std::string& changed = lines.at(static_cast<std::size_t>(line - 1));
            // `changed` is a reference, so the new value lands in the text given to the reader.
            // For `f`, ip 2, the 50 of "1 50 0 0 0 1" is replaced and the other five values stay
            // valid, which leaves one cause for the error. The same string is expected back in the
            // message.
            changed = selka_test::with_field(changed, at->ip, v.text);
            std::string text;
            for (const std::string& l : lines)
                text += l + "\n";
            WorkFolder wf;
            const Outcome o = convert(wf, text, c);
            EXPECT_EQ(o.status, 1);
            // The comparison starts at the "at line" row. The row above it differs between integer
            // and double fields and is left out.
            EXPECT_TRUE(o.log.ends_with(
                "             at line : " + changed + "\n             " +
                selka_test::domain_form(row, v, "at-tfunc-data.txt", line) + "\n"))
                << o.log;
        }
    }
}

TEST(TimeFunction, EqualTimesFailWhenEvaluatedNotWhenRead)
{
    WorkFolder wf;
    const cntl lim = limits(4, 5);
    ASSERT_EQ(convert(wf, "1 0 0 0\n1 2 1 0\n2 2 3 0\n0 0 0 0\n0 0 0 0\n", lim).status, 0);
    // The time 1 lies before both points, so the lookup has to extend the line through them, and
    // with both at t = 2 that line has no slope.
    const Outcome v = values_at(wf, lim, 1, {1.0});
    EXPECT_EQ(v.status, 1);
    // The log is compared whole: reading the struct file without an error writes nothing to it.
    EXPECT_EQ(v.log, "      Error. in at_tfunc_refer.\n             t2 < t1 \n");
    // A property without a function cannot be looked up.
    const Outcome none = values_at(wf, lim, 2, {1.0});
    // This differs from st_renew_prop_step, which copies the record of a property without a
    // function as it is.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.log, "      Error. in at_tfunc_refer.\n             notd < 2 \n");
}

namespace {

sc_prop prop(int nop, double h0x, double h0y)
{
    // Fields not named below are zero. The others get values other than zero so that a change to
    // them shows in the byte comparison, and the third component of `h0` is set so that leaving it
    // unscaled shows as well.
    sc_prop r{};
    r.nop = nop;
    r.coef = 50.0;
    r.b0[2] = 0.5;
    r.h0[0] = h0x;
    r.h0[1] = h0y;
    r.h0[2] = -1.0;
    r.value2 = 1000.0;
    r.value3 = 2e6;
    r.lnoh = 1;
    return r;
}

std::string bytes_of(const std::vector<sc_prop>& recs)
{
    std::string s;
    for (const sc_prop& r : recs)
        s.append(reinterpret_cast<const char*>(&r), sizeof r);
    // A record of zero bytes closes the list, its nop being 0. The records are the structs' own
    // memory, so the file follows the layout of sc_prop in this build.
    return s + std::string(sizeof(sc_prop), '\0');
}

// st_renew_prop_step at `time`; with_tfunc: "at-tfunc-data.tmp" is given.
Outcome renew(WorkFolder& wf, const cntl& c, double time, bool with_tfunc)
{
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* tf = with_tfunc ? std::fopen("at-tfunc-data.tmp", "rb") : nullptr;
        // The scaled records are made from the ".org" file and written to the ".tmp" file. The
        // base values are never overwritten, so calls at several times in one folder do not
        // multiply their factors together.
        FILE* org = std::fopen("sc-prop-struct.org", "rb");
        FILE* out = std::fopen("sc-prop-struct.tmp", "wb");
        st_renew_prop_step(time, c, tf, org, out, log);
        // The pointer is null when no time functions are given, and fclose must not be called on a
        // null pointer.
        if (tf != nullptr)
            std::fclose(tf);
        std::fclose(org);
        std::fclose(out);
    });
}

} // namespace

TEST(TimeFunction, PropertyScalingIsLinearInTheFunctionValue)
{
    WorkFolder wf;
    const cntl lim = limits(4, 5);
    // Property 2: v(t) = 2 + t/5 over (0, 2), (10, 4); property 1 has none.
    ASSERT_EQ(convert(wf, "2 0 0 0\n1 0 2 0\n2 10 4 0\n0 0 0 0\n0 0 0 0\n", lim).status, 0);
    const std::vector<sc_prop> base = {prop(1, 3.0, 4.0), prop(2, 3.0, 4.0)};
    wf.write("sc-prop-struct.org", bytes_of(base));
    // The factors are 2, 3, 5 and 0. The last two times lie outside the table, and t = -10 scales
    // the field to zero. The times are multiples of 5, so the factors are exact and the files can
    // be compared byte for byte.
    for (double t : {0.0, 5.0, 15.0, -10.0}) {
        SCOPED_TRACE(t);
        const Outcome o = renew(wf, lim, t, true);
        ASSERT_EQ(o.status, 0) << o.log;
        EXPECT_EQ(o.log, "      === in func. st_renew_prop_step ===\n");
        const double f = 2.0 + t / 5.0;
        // Property 1 keeps its base record, since it has no function. In property 2 the three
        // components of `h0` are scaled and the other fields stay as they are.
        std::vector<sc_prop> expected = base;
        for (double& h : expected[1].h0)
            h *= f;
        EXPECT_EQ(wf.read("sc-prop-struct.tmp"), bytes_of(expected));
    }
    // Without time functions the records are copied unchanged.
    cntl none = lim;
    // "at-tfunc-data.tmp" is still in the folder from the conversion above, but renew passes a
    // null pointer for it, together with maxtdat 0.
    none.maxtdat = 0;
    ASSERT_EQ(renew(wf, none, 5.0, false).status, 0);
    EXPECT_EQ(wf.read("sc-prop-struct.tmp"), wf.read("sc-prop-struct.org"));
}

TEST(TimeFunction, PropertyCopyErrors)
{
    struct Case {
        const char* what;
        std::string tfunc;   // "at-tfunc-data.tmp" bytes
        std::string org;
        cntl c;
        std::string tail;
    };
    const std::string one_prop = bytes_of({prop(1, 1.0, 0.0)});
    // Property 2 with two points: 8 bytes of integers, five doubles of header values and six of
    // points, 96 bytes in all. No end record is included; a case that needs one adds i32(0).
    const std::string func2 = i32(2) + i32(2) + std::string(5 * 8, '\0') + f64(0) + f64(1) +
                              f64(0) + f64(1) + f64(1) + f64(0);
    // A function file of i32(0) holds just its end, so the first three errors come from the
    // property file. There maxprp 2 is used up by two records before the end record. The numbers
    // after r tell the reads apart: r1 the property number, r2 the number of points, r3 the five
    // header values, r4 the points. So 30 bytes stop within the header values, and 8 bytes short
    // of 96 stops within the last point.
    const Case cases[] = {
        {"property records without end", i32(0), bytes_of({prop(1, 1, 0), prop(2, 1, 0)}),
         limits(2, 5),
         "      Error. in sc-prop-struct.org(r).\n"
         "             There is no end-data(nop=0),\n"
         "             or, maxprp is too small.\n"},
        {"property over the limit", i32(0), bytes_of({prop(7, 1, 0)}), limits(4, 5),
         "      Error. prop no. over the limit.\n"
         "             in sc-prop-struct.org, record 1: nop = 7, outside 0 .. maxprp = 4.\n"},
        {"short property file", i32(0), one_prop.substr(0, 100), limits(4, 5),
         "      Error. in sc-prop-struct.org(r).\n"},
        {"function over the limit", i32(9), one_prop, limits(4, 5),
         "      Error. prop(tfunc) no.(nop) over the limit.\n"},
        {"function with too many points", func2 + i32(0), one_prop, limits(4, 1),
         "      Error. in at-tfunc-data.tmp(r2).\n"
         "             No. of tfunc data point over the limit.\n"
         "             Prop(tfunc) no. === 2 \n"},
        {"function cut short", func2.substr(0, 30), one_prop, limits(4, 5),
         "      Error. in at-tfunc-data.tmp(r3).\n"},
        {"function points cut short", func2.substr(0, func2.size() - 8), one_prop, limits(4, 5),
         "      Error. in at-tfunc-data.tmp(r4).\n"},
        {"function file without end", func2, one_prop, limits(4, 5),
         "      Error. in at-tfunc-data.tmp(r1).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder wf;
        wf.write("at-tfunc-data.tmp", c.tfunc);
        wf.write("sc-prop-struct.org", c.org);
        // The function file is passed in each case, so both inputs have to be written before this
        // call.
        const Outcome o = renew(wf, c.c, 1.0, true);
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.log.ends_with(c.tail)) << o.log;
    }
}
