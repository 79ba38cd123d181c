// circdrv's errors found after a line was read name "t-volt-data.txt" and
// the lines concerned; a coupled property that no element has is noted.
#include <gtest/gtest.h>

#include <string>

#include "circ_fixtures.hpp"
#include "model/felms_record.hpp"

using namespace circ_test;

namespace {

// Lines 1-6: header, property 2 with branch 1 (direction and weight on
// line 4), the end lines; the branch records from line 7.
std::string circuit(const std::string& pair_b, const std::string& branches,
                    const std::string& pair_a = "1 1")
{
    return "10\n2 1 0\n" + pair_a + "\n" + pair_b + "\n0 0\n0 0 0\n" + branches + end_branches;
}

// Both nodes are 0, which stands for no node, so these records bring in no node unknowns.
const std::string branch1 = "1 1.0 0.0 0.5 0.0 0.0 0.0 1.0\n0 0\n";
const std::string branch3 = "3 1.0 0.0 0.5 0.0 0.0 0.0 1.0\n0 0\n";

// "t-felms-struct.tmp" with one element of each property given.
std::string felms(std::initializer_list<int> props)
{
    // Elements are numbered from 1 in the order of the list, and a record of zeros closes the
    // file. Each record is the raw memory of t_felms, so the bytes follow the struct's layout.
    bytes b;
    int noe = 0;
    auto record = [&](int number, int type, int nop) {
        // The braces zero the members not set below, so no stray stack values reach the file.
        t_felms r{};
        r.noe = number;
        r.type = type;
        r.nop = nop;
        b.s.append(reinterpret_cast<const char*>(&r), sizeof r);
    };
    for (int nop : props)
        record(++noe, 203, nop);
    record(0, 0, 0);
    return b.s;
}

} // namespace

TEST(CircdrvNamedLines, ErrorsNameTheLinesOfTheCircuitText)
{
    struct Row {
        const char* what;
        cntl_lines cntl;
        std::string volt;
        std::string error;   // part of the line on standard error
    };
    // The default control lines stand for the harmonic kind; the scalar row changes the kind
    // alone.
    cntl_lines harmonic;
    cntl_lines scalar;
    scalar.kind = 0;
    const Row rows[] = {
        {"a branch given twice", harmonic, circuit("0 0 0 1 1.0e6", branch1 + branch1),
         "volt data defined twice. novlt = 1 branch 1 has its record at line 7 and again at "
         "line 9. at t-volt-data.txt, line 9: 1 1.0"},
        {"a listed branch not defined", harmonic, circuit("0 0 0 1 1.0e6", branch3, "2 1"),
         "volt data not defined. novlt = 2 t-volt-data.txt line 3 lists branch 2, but the "
         "branch records of lines 7 to 8 define only 3."},
        {"no branch defined", harmonic, circuit("0 0 0 1 1.0e6", ""),
         "volt data not defined. novlt = 1 t-volt-data.txt line 3 lists branch 1, but the "
         "branch records, due from line 7, define none."},
        {"a weight of 0", harmonic, circuit("0 0 0 1 0.0", branch1),
         "Error. weight w (turns/m²) \"0.0\" is 0 or within the zero tolerance (line 9 of "
         "t-cntl-data.txt) at t-volt-data.txt, line 4."},
        {"a zero direction of an impressed field", harmonic,
         circuit("0 0 0 0 1.0e6", branch1, "1 2"),
         "norm of N vector is zero. nop = 2 novlt = 1 the direction (nx, ny, nz) is 0 or "
         "within the zero tolerance. at t-volt-data.txt, line 4"},
        {"the scalar analysis", scalar, circuit("0 0 0 1 1.0e6", branch1),
         "Error. analysis kind isw_analysis \"0\" is the scalar analysis, which takes no "
         "circuit: a circuit needs an eddy-current analysis, line 1's first value 1 or 2 at "
         "t-cntl-data.txt, line 1."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        selka_test::WorkFolder wf;
        wf.write("t-cntl-data.txt", r.cntl.text());
        wf.write("t-volt-data.txt", r.volt);
        EXPECT_EQ(wf.run("circdrv"), 1);
        EXPECT_NE(wf.stderr_text().find(r.error), std::string::npos) << wf.stderr_text();
        // A failed run must leave neither circuit file behind, whichever stage found the error.
        EXPECT_FALSE(wf.exists("t-volt-data1.tmp"));
        EXPECT_FALSE(wf.exists("t-volt-data2.tmp"));
    }
}

// A current along z in a two-dimensional model takes no direction: 0 0 0
// reads as z, as stored files may hold it.
TEST(CircdrvNamedLines, AZeroDirectionOfACurrentAlongZIsTaken)
{
    for (int dim : {0, 1}) {
        SCOPED_TRACE(dim);
        selka_test::WorkFolder wf;
        cntl_lines cl;
        cl.dim = dim;
        wf.write("t-cntl-data.txt", cl.text());
        // pair_a stays at "1 1", a current. The same zero direction with "1 2" is refused in the
        // test above.
        wf.write("t-volt-data.txt", circuit("0 0 0 0 1.0e6", branch1));
        EXPECT_EQ(wf.run("circdrv"), 0) << wf.read("circdrv.log");
        EXPECT_TRUE(wf.exists("t-volt-data1.tmp"));
    }
}

TEST(CircdrvNamedLines, ACoupledPropertyWithoutElementsIsNoted)
{
    const std::string note = "      Note. property 2 (t-volt-data.txt, line 2) is coupled, but no "
                             "element has it: branch 1 drives no region.\n";
    struct Row {
        const char* what;
        std::string elements;   // "" : no element file
        bool noted;
    };
    // The note needs a complete element file that lacks property 2. With no file, or one cut after
    // 50 bytes, the absence of the property is not shown, and the run stays silent.
    const Row rows[] = {
        {"elements of property 1 only", felms({1, 1, 3}), true},
        {"an element of property 2", felms({1, 2}), false},
        {"no element file", "", false},
        {"an element file cut short", felms({1}).substr(0, 50), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        selka_test::WorkFolder wf;
        wf.write("t-cntl-data.txt", cntl_lines{}.text());
        wf.write("t-volt-data.txt", circuit("0 0 0 1 1.0e6", branch1));
        if (!r.elements.empty())
            wf.write("t-felms-struct.tmp", r.elements);
        // The note is no error: the status is 0 in every row.
        EXPECT_EQ(wf.run("circdrv"), 0) << wf.read("circdrv.log");
        // Standard error and the log must agree, both when the note is due and when it is not.
        EXPECT_EQ(wf.stderr_text().find(note) != std::string::npos, r.noted) << wf.stderr_text();
        EXPECT_EQ(wf.read("circdrv.log").find(note) != std::string::npos, r.noted);
    }
}
