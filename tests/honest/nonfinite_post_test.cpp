// A value that is not a finite number, read from a file or made by an
// overflow of finite inputs, stops every post-processing program with its
// error line naming the file and the record, exit status 1, and no result
// that carries it on to the next program of the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "post_runs.hpp"

using post_runs::PostRun;
using selka_test::WorkFolder;

namespace {

// Also used negated, as -a_nan: that flips only the sign bit, so the value is still a NaN but may
// print as "-nan". Neither this value nor an_inf can come from parsing the ordinary numbers of the
// fixtures, so a row that needs one patches it into a binary file.
constexpr double a_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double an_inf = std::numeric_limits<double>::infinity();

// Looks the program up by its text and returns a reference into the list post_runs() gives, so
// that list has to outlive the call. If a program has several entries, the first one is used.
const PostRun& run_of(const std::string& program)
{
    for (const PostRun& p : post_runs::post_runs())
        if (p.program == program)
            return p;
    // A misspelled program name in the table ends the test with that name instead of running some
    // other program's fixture.
    throw std::runtime_error(program);
}

// Puts v at `offset` of a struct file.
void put_f64(const WorkFolder& wf, const std::string& file, std::size_t offset, double v)
{
    // The whole file is read, changed in memory and written back, so its length and every byte
    // outside the eight replaced stay as the fixture made them. The program then meets a
    // well-formed file with one bad value, not a short one.
    std::string s = wf.read(file);
    // An offset of size - 8, the last double of the file, is still allowed. A failed assertion
    // returns from this helper alone: the file stays unspoilt and the caller goes on to run the
    // program.
    ASSERT_LE(offset + 8, s.size()) << file;
    // Offsets need not be multiples of 8 (the volume row uses 4), so the bytes are copied rather
    // than stored through a double pointer. They go in the byte order of the machine running the
    // test.
    std::memcpy(s.data() + offset, &v, 8);
    wf.write(file, s);
}

// Three nodes 1e-290 mm apart with values of plus and minus 1e300: finite
// inputs whose slope overflows the double range.
void write_steep_triangle(const WorkFolder& wf)
{
    wf.write("Model.msh", "TITL\nt\nMSIZ\n    1,    3,    1\nGRID\n    1,0,0,0\n"
                          "    2,1e-290,0,0\n    3,0,1e-290,0\n   -1\nCONC\n"
                          "    1,  203,    3,    1,    2,    3,    1\n   -1\n\n");
    // Whether 2e-294 is taken in metres (2e-291 mm) or in millimetres, the point lies inside the
    // triangle: x + y is at most 4e-291, below the 1e-290 of the sloping side. The run therefore
    // gets as far as interpolating instead of finding the point outside the mesh.
    wf.write("Model.pin", "1 2e-294 2e-294\n0\n");
}

// A plain substring search without regard to case: "-NAN", "-INF" and "Infinity" all count, but so
// would a word such as "info", so a text result that gains such a word would fail here.
bool holds_not_finite_text(const std::string& text)
{
    std::string low = text;
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(low.begin(), low.end(), low.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return low.find("nan") != std::string::npos || low.find("inf") != std::string::npos;
}

// One way to spoil a working run. The fixture is written first and spoil then changes it, so spoil
// may patch a file in place or replace it whole; error is matched as a substring and may stop
// before the end of the line.
struct Case {
    const char* name;
    const char* program;
    std::function<void(const WorkFolder&)> spoil;
    const char* error;                 // the stderr line holds it
    std::vector<std::string> absent;   // results that must not be left
};

} // namespace

TEST(NonFinitePost, StopsWhereReadOrBeforeWritten)
{
    // Offsets are in bytes. Where the error names record 2, the first number of a sum skips record
    // 1: 112 + 40 is byte 40 of the second 112-byte record. Where it names record 1, as for 88 +
    // 16, the sum still lies in the first record. A change to a struct's layout therefore has to
    // be followed here, in the offset and in the expected record.
    const std::vector<Case> cases = {
        // coilcalc: fort.17 held "-2 3 NAN NAN".
        {"NaN flux density of a transient result", "coilcalc",
         [](const WorkFolder& wf) { put_f64(wf, "at-eresl-struct.tmp", 16, a_nan); },
         "a value of at-eresl-struct.tmp is not a finite number. record = 1, noe = 1 "
         "(log lintranc.log)",
         {}},
        {"centre radius 1e308 of an axisymmetric coil", "coilcalc",
         [](const WorkFolder& wf) {
             // The radius itself is finite, as 1e308 is below the largest double (about 1.8e308),
             // so reading it raises no error. The overflow appears only in the sums, which is why
             // the expected line names an element and not a file.
             wf.write("fort.15", "2.0 1.0 0 1 50.0 1\n");
             put_f64(wf, "t-felm-cntr.tmp", 28 + 4, 1e308);
         },
         "Joule or energy sum is not a finite number. from element noe = 2", {}},
        {"infinite source current density", "coilcalc",
         [](const WorkFolder& wf) { put_f64(wf, "at-felm-struct.tmp", 216 + 16, -an_inf); },
         "a value of at-felm-struct.tmp is not a finite number. record = 1, noe = 1", {}},
        {"NaN imaginary field of a harmonic result", "coilcalc",
         [](const WorkFolder& wf) {
             // This control line goes with the harmonic "as-" results, where the other coilcalc
             // rows use the transient "at-" ones. Byte 256 + 208 + 40 = 504 is the last double of
             // the second 256-byte record, so the check has to reach the very end of a record.
             wf.write("fort.15", "2.0 1.0 0 2 50.0 0\n");
             put_f64(wf, "as-eresl-struct.tmp", 256 + 208 + 40, a_nan);
         },
         "a value of as-eresl-struct.tmp is not a finite number. record = 2, noe = 2", {}},
        {"NaN of the second result set", "coilcalc",
         [](const WorkFolder& wf) {
             // With this control line the run reads the second result set and logs to nontranc.log
             // instead of lintranc.log, so the expected text shows which path was taken as well as
             // which file was bad.
             wf.write("fort.15", "2.0 1.0 1 1 50.0 0\n");
             put_f64(wf, "at-eresl2-struct.tmp", 112 + 40, a_nan);
         },
         "a value of at-eresl2-struct.tmp is not a finite number. record = 2, noe = 2 "
         "(log nontranc.log)",
         {}},
        {"NaN volume", "coilcalc",
         [](const WorkFolder& wf) { put_f64(wf, "t-felm-vole.tmp", 4, a_nan); },
         "a value of t-felm-vole.tmp is not a finite number. record = 1", {}},
        // probeheat holds coordinates and temperatures in 32 bits: 1e308
        // was written as -NAN and -INF.
        {"node temperature 1e308", "probeheat",
         [](const WorkFolder& wf) {
             // 1e308 is a valid double but far above the 32-bit limit of about 3.4e38. It stands
             // on the seventh line of the text, which is the line the error must give; adding a
             // line before it changes that number.
             wf.write("Temp.pst", "TEMP\n1\nNODE\n1\n20\n2\n1e308\n3\n40\n-1\n");
         },
         "temperature 1 of node 2 \"1e308\" beyond the 32-bit real range at Temp.pst, line 7.",
         {"out.csv"}},
        {"point coordinate -1e308", "probeheat",
         [](const WorkFolder& wf) { wf.write("ctl.txt", "1 -1e308 0.0002\n0\n"); },
         "x (m) \"-1e308\" beyond the 32-bit real range at ctl.txt, line 1.", {"out.csv"}},
        {"geometry coordinate beyond 32 bits", "probeheat",
         [](const WorkFolder& wf) {
             // The bad coordinate belongs to node 2, on the seventh line counted from TITL. The
             // rest of the mesh is a complete triangle, so nothing else gives a reason to refuse
             // it.
             wf.write("Model.msh", "TITL\nt\nMSIZ\n    1,    3,    1\nGRID\n    1,0,0,0\n"
                                   "    2,1e300,0,0\n    3,0,1,0\n   -1\nCONC\n"
                                   "    1,  203,    3,    1,    2,    3,    1\n   -1\n\n");
         },
         "x (mm) \"1e300\" beyond the 32-bit real range at Model.msh, line 7.", {"out.csv"}},
        // powscale: a factor of 1e308 made an infinite Joule power.
        {"factor 1e308", "powscale",
         [](const WorkFolder& wf) {
             // Both numbers are finite and pass the reading checks; their product, 1e309, is not.
             // The error must then speak of a result, not of a value read.
             wf.write("AnaP.csv", "1e308\n");
             put_f64(wf, "pw-eresl-structd.tmp", 40, 10.0);
         },
         "a result for pw-eresl-struct.tmp is not a finite number. record = 1, noe = 1",
         {"pw-eresl-struct.tmp"}},
        {"NaN energy density copied", "powscale",
         [](const WorkFolder& wf) { put_f64(wf, "pw-eresl-structd.tmp", 16, a_nan); },
         "a value of pw-eresl-structd.tmp is not a finite number. record = 1",
         {"pw-eresl-struct.tmp"}},
        // losssum passed a NaN into "pw-eresl2-struct.tmp".
        {"NaN Joule power of the earlier run", "losssum",
         [](const WorkFolder& wf) { put_f64(wf, "pw-eresl1-struct.tmp", 56 + 40, a_nan); },
         "a value of pw-eresl1-struct.tmp is not a finite number. record = 2, noe = 2",
         {"pw-eresl2-struct.tmp"}},
        {"sum of two runs beyond the double range", "losssum",
         [](const WorkFolder& wf) {
             // Each run's value is in range, but 1e308 + 1e308 = 2e308 is past the limit of about
             // 1.8e308, so only a check on the sum can catch it.
             put_f64(wf, "pw-eresl-struct.tmp", 40, 1e308);
             put_f64(wf, "pw-eresl1-struct.tmp", 40, 1e308);
         },
         "a result for pw-eresl2-struct.tmp is not a finite number. record = 1",
         {"pw-eresl2-struct.tmp"}},
        // losscalc: a previous-step value gave "pm(=h*db/dt) === -nan".
        {"NaN flux density of the previous step", "losscalc",
         [](const WorkFolder& wf) { put_f64(wf, "at-epresl-struct.tmp", 112 + 16, a_nan); },
         "a value of at-epresl-struct.tmp is not a finite number. record = 2, noe = 2",
         {"pw-eresl-struct.tmp", "pw-felm-resl.txt"}},
        {"NaN field of the step's results", "losscalc",
         [](const WorkFolder& wf) { put_f64(wf, "at-eresl-struct.tmp", 88 + 16, -a_nan); },
         "a value of at-eresl-struct.tmp is not a finite number. record = 1",
         {"pw-eresl-struct.tmp", "pw-felm-resl.txt"}},
        {"Joule density beyond the double range", "losscalc",
         [](const WorkFolder& wf) {
             // Both inputs are finite, while a product of the two, or the square of either, is
             // 1e400. The check must therefore sit on the computed density, before either result
             // file is left behind.
             put_f64(wf, "at-eresl-struct.tmp", 88 + 16, 1e200);
             put_f64(wf, "at-felm-struct.tmp", 216 + 16, 1e200);
         },
         "a result for pw-eresl-struct.tmp is not a finite number. record = 1",
         {"pw-eresl-struct.tmp", "pw-felm-resl.txt"}},
        {"NaN centre of an element", "losscalc",
         [](const WorkFolder& wf) { put_f64(wf, "t-felm-cntr.tmp", 28 + 12, a_nan); },
         "a value of t-felm-cntr.tmp is not a finite number. record = 2",
         {"pw-eresl-struct.tmp", "pw-felm-resl.txt"}},
        {"total beyond the double range", "losscalc",
         [](const WorkFolder& wf) { put_f64(wf, "t-felm-vole.tmp", 4, 1e308); },
         "a total power is not a finite number", {}},
        // reswrite wrote an inf node value into "Model_post.pst".
        {"infinite node potential", "reswrite",
         [](const WorkFolder& wf) { put_f64(wf, "as-nresl-struct.tmp", 24 + 8, an_inf); },
         "a value of as-nresl-struct.tmp is not a finite number. record = 2, nog = 2",
         {"Model_post.pst"}},
        {"NaN Joule density", "reswrite",
         [](const WorkFolder& wf) { put_f64(wf, "pw-eresl-struct.tmp", 40, a_nan); },
         "a value of pw-eresl-struct.tmp is not a finite number. record = 1",
         {"Model_post.pst"}},
        {"flux density magnitude beyond the double range", "reswrite",
         [](const WorkFolder& wf) { put_f64(wf, "as-eresl-struct.tmp", 256 + 16, 1e200); },
         "a result for Model_post.pst is not a finite number. record = 2", {"Model_post.pst"}},
        // heatprop passed a NaN into "nsc-propsc-struct.tmp".
        {"NaN heat source", "heatprop",
         [](const WorkFolder& wf) { put_f64(wf, "sc-propsc-struct.tmp", 8 + 24, a_nan); },
         "a value of sc-propsc-struct.tmp is not a finite number. record = 1, noe = 1",
         {"as-propsg-struct.tmp", "as-proptv-struct.tmp", "nsc-propsc-struct.tmp",
          "sc-proptv-struct.tmp"}},
        {"NaN node temperature", "heatprop",
         [](const WorkFolder& wf) { put_f64(wf, "sc-nresl-struct.tmp", 16 + 8, a_nan); },
         "a value of sc-nresl-struct.tmp is not a finite number. record = 2, nog = 2",
         {"nsc-propsc-struct.tmp"}},
        {"mean temperature beyond the double range", "heatprop",
         [](const WorkFolder& wf) {
             // Two nodes are raised because one value of 1e308 added to ordinary temperatures
             // stays in range; two reach 2e308 in the sum, before any division by the number of
             // nodes.
             put_f64(wf, "sc-nresl-struct.tmp", 8, 1e308);
             put_f64(wf, "sc-nresl-struct.tmp", 16 + 8, 1e308);
         },
         "the mean temperature of an element is not a finite number. noe = 1",
         {"nsc-propsc-struct.tmp"}},
        // The probe tools: finite values whose slope overflows.
        {"potential slope beyond the double range", "probeval2",
         [](const WorkFolder& wf) {
             write_steep_triangle(wf);
             // Nodes 1 and 2 differ by 2e300 over 1e-290 mm, a slope of about 2e590 per mm. Node 3
             // has the value of node 1, so the slope lies along x alone.
             wf.write("Model.pst", "NODE\n1\n1e300\n2\n-1e300\n3\n1e300\n-1\nEVAL\n1\n"
                                   "1, 2, 3, 4, 5, 6, 7, 8, 9\n-1\n");
         },
         "a value interpolated at the point is not a finite number. at Model.pin, line 1",
         {"Model.field"}},
        {"temperature slope beyond the double range", "probeheat2",
         [](const WorkFolder& wf) {
             // The mesh and the point are those of the potential row; only the temperatures are
             // written in the layout of Temp.pst.
             write_steep_triangle(wf);
             wf.write("Temp.pst", "TEMP\n1\nNODE\n1\n1e300\n2\n-1e300\n3\n1e300\n-1\n");
         },
         "the temperature of step 1 interpolated at point 1 of Model.pin is not a finite",
         {"Temp.field"}},
    };
    for (const Case& c : cases) {
        // Every row has its own folder, so damage from one cannot reach the next, and the trace
        // names the row in any failure below.
        SCOPED_TRACE(c.name);
        const PostRun& p = run_of(c.program);
        WorkFolder wf;
        p.write(wf);
        c.spoil(wf);
        EXPECT_EQ(wf.run(p.program, p.args), 1);
        const std::string& err = wf.stderr_text();
        // Searching backwards from position 0 can match only at the start, so this checks that
        // standard error begins with the name of the program that was run.
        EXPECT_EQ(err.rfind(std::string(p.program) + ": ", 0), 0u) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        for (const std::string& f : c.absent)
            EXPECT_FALSE(wf.exists(f)) << f;
        // No text result carries a NaN or an infinity on.
        for (const std::string& f : wf.files()) {
            // Left out are the .tmp files, whose binary bytes could spell the letters by chance,
            // the logs, which may quote the bad value, and the named text inputs. Any other file
            // in the folder is searched, so a new text output is covered without being listed.
            if (!f.ends_with(".tmp") && !f.ends_with(".log") && f != "ctl.txt" &&
                f != "Temp.pst" && f != "Model.pst" && f != "Model.msh" && f != "AnaP.csv") {
                EXPECT_FALSE(holds_not_finite_text(wf.read(f))) << f << ": " << wf.read(f);
            }
        }
        // The coilcalc rows leave their absent lists empty; its result is checked here instead.
        // fort.17 has to read as empty, so not even the lines of elements before the bad one may
        // stay in it.
        if (std::string(c.program) == "coilcalc") {
            EXPECT_EQ(wf.read("fort.17"), "");
        }
    }
}
