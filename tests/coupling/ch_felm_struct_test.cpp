// The element records with the solved circuit currents, and the circuit
// counts of the roads.
#include <gtest/gtest.h>

#include "circuit_steps.hpp"
#include "coupling_fixture.hpp"

using namespace coupling_test;
using selka_test::WorkFolder;

namespace {

template <class Felm>
Felm elem(int noe, int nop)
{
    // Both elements use the same three nodes. These tests look at the sources in the records, not
    // at the geometry.
    Felm f;
    f.noe = noe;
    f.itype = 203;
    f.nop = nop;
    f.nodes[0] = 1;
    f.nodes[1] = 2;
    f.nodes[2] = 3;
    return f;
}

// Property 1 carries branch 1 along z (weight 2) and branch 2 as a field
// along (1, -1, 0); property 2 is not coupled. Branch 1 has unknown 1,
// branch 2 unknown 2, both coupled.
void write_circuit(WorkFolder& w)
{
    w.write("t-volt-data1.tmp", data1_bytes(4, {{1, 1, 0,
                                                 {{1, 1, {0.0, 0.0, 2.0}},
                                                  {2, 2, {1.0, -1.0, 0.0}}}}}));
    Data2 d;
    // Two coupled branches and no group, so the tests pass 2 as the number of unit sources and the
    // solution needs two currents.
    d.nvoltv = 2;
    d.nvoltve = 2;
    d.branches = {{1, 1, {0, 0, 1, 0, 0, 0, 1}}, {2, 2, {0, 0, 1, 0, 0, 0, 1}}};
    w.write("t-volt-data2.tmp", d.bytes());
    w.write("t-lcs-struct.tmp", lcs_end_bytes());
    w.write("t-felm-cntr.tmp", cntr_bytes({{1, {0.3, 0.3}}, {2, {0.6, 0.3}}}));
    // One node record is written for each kind of run, harmonic and transient, so the same set-up
    // serves both roads.
    as_node n;
    n.nog = 1;
    w.write("as-node-struct.tmp", records_bytes(std::vector<as_node>{n}));
    at_node m;
    m.nog = 1;
    w.write("at-node-struct.tmp", records_bytes(std::vector<at_node>{m}));
}

template <class Felm>
Felm record_at(const std::string& file, int k)
{
    Felm f;
    // The bytes are copied because a position inside a string need not be aligned for Felm. The
    // index k counts from 0 and is not checked against the file's length.
    std::memcpy(&f, file.data() + k * sizeof(Felm), sizeof f);
    return f;
}

} // namespace

TEST(ChFelmStruct, HarmonicCurrentsScaleTheSources)
{
    WorkFolder w;
    write_circuit(w);
    // Element 1 has the coupled property and element 2 the uncoupled one. Element 2 gets its own
    // source of 9, which must come through untouched.
    as_felm a = elem<as_felm>(1, 1), b = elem<as_felm>(2, 2);
    a.j0[2] = cplx(1.0, 0.0);
    b.j0[2] = cplx(9.0, 0.0);
    const std::string org = records_bytes(std::vector<as_felm>{a, b});
    w.write("as-felm-struct.tmp", org);
    Bytes sol;
    // The count is followed by two complex currents, 3 + 4j for branch 1 and 0.5 - j for branch 2.
    sol.i32(2).f64(3).f64(4).f64(0.5).f64(-1);
    w.write("t-voltc-solution.tmp", sol.s);
    cntl c = limits();
    auto o = selka_test::run_captured(w.path(), [c](FILE* log) {
        t_road_ch_felm_struct_voltc(c, 2, log);
    });
    ASSERT_EQ(o.status, 0) << o.log;
    // The input must survive under the .org name, byte for byte, because the new records take over
    // its old name.
    EXPECT_EQ(w.read("as-felm-struct.org"), org);
    const std::string out = w.read("as-felm-struct.tmp");
    // Two elements and the end record. The check also keeps the record and substring reads below
    // within the file.
    ASSERT_EQ(out.size(), 3 * sizeof(as_felm));
    const as_felm r = record_at<as_felm>(out, 0);
    // J0z = 1 + 2 (3 + 4j); H = (0.5 - j) (1, -1).
    EXPECT_EQ(r.j0[2], cplx(7.0, 8.0));
    EXPECT_EQ(r.h0[0], cplx(0.5, -1.0));
    EXPECT_EQ(r.h0[1], cplx(-0.5, 1.0));
    // The whole second record is compared, so none of its other fields may change either.
    EXPECT_EQ(out.substr(sizeof(as_felm), sizeof(as_felm)), org.substr(sizeof(as_felm), sizeof(as_felm)));
    EXPECT_EQ(out.substr(2 * sizeof(as_felm)), std::string(sizeof(as_felm), '\0'));
    EXPECT_NE(o.log.find("    === func. as_ch_felm_struct_voltc ===\n"
                         "    === in func. as_ch_felm_struct_voltc ===\n"),
              std::string::npos);
}

TEST(ChFelmStruct, TransientGivenJ0IsThePatternOfTheCurrent)
{
    WorkFolder w;
    write_circuit(w);
    at_felm a = elem<at_felm>(1, 1);
    // Two components are non-zero, which shows whether the current scales the whole vector or only
    // its z part.
    a.j0[0] = 0.5;
    a.j0[2] = 2.0;
    w.write("at-felm-struct.tmp", records_bytes(std::vector<at_felm>{a, elem<at_felm>(2, 2)}));
    Bytes sol;
    // The transient file holds a count and the currents 3 and 7, then a second count and the
    // charges.
    sol.i32(2).f64(3).f64(7).i32(2).f64(0).f64(0);
    w.write("t-voltr-solution.tmp", sol.s);
    cntl c = limits();
    // With this switch the given J0 is multiplied by the current. Adding weight times current, as
    // in the harmonic test, would give 2 + 2 * 3 = 8 along z instead of 6.
    c.iswj0vect = 1;
    auto o = selka_test::run_captured(w.path(), [c](FILE* log) {
        t_road_ch_felm_struct_voltr(c, 2, log);
    });
    ASSERT_EQ(o.status, 0) << o.log;
    const at_felm r = record_at<at_felm>(w.read("at-felm-struct.tmp"), 0);
    // Only the switch-1 branch scales J0 (current 3); H stays.
    EXPECT_EQ(r.j0[0], 1.5);
    EXPECT_EQ(r.j0[2], 6.0);
    // Branch 2 carries a current of 7, so a field added by mistake would not be 0.
    EXPECT_EQ(r.h0[0], 0.0);
}

TEST(ChFelmStruct, SolutionShorterThanTheSourcesStops)
{
    WorkFolder w;
    write_circuit(w);
    w.write("as-felm-struct.tmp", records_bytes(std::vector<as_felm>{elem<as_felm>(1, 1)}));
    Bytes sol;
    // The file itself is complete but holds one current where the call asks for two. The count
    // must be compared before a second value is read.
    sol.i32(1).f64(3).f64(4);
    w.write("t-voltc-solution.tmp", sol.s);
    auto o = selka_test::run_captured(w.path(), [](FILE* log) {
        t_road_ch_felm_struct_voltc(limits(), 2, log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.log.find("      Error. in t-voltc-solution.tmp(r:nvolt).\n"
                         "             nvolt is different.\n"),
              std::string::npos)
        << o.log;
}

// Each case gives the files to write and a part of the log to look for. The two counts are
// compared only when that part contains no error message.
struct CountsCase {
    bool data1;
    std::string data2;
    int nvolte, maxvlt;
    std::string lines;
};

TEST(CircuitCounts, NotesAndCounts)
{
    Data2 grads;
    grads.maxvlt = 7;
    // nvolte is nvoltg + nvoltve = 2 + 1 = 3. The three branches in nvoltv do not enter the sum,
    // and maxvlt is taken from the file.
    grads.nvoltg = 2;
    grads.nvoltv = 3;
    grads.nvoltve = 1;
    Data2 empty;
    // nvoltg + nvoltve beyond int32, and a negative sum: a damaged file.
    Data2 huge = grads, negative = grads;
    // Together with nvoltve = 1 this is one more than an int32 can hold.
    huge.nvoltg = 2147483647;
    // The sum is -2 + 1 = -1. It must end as an error, unlike the sum 0 of the empty file, which
    // only gives a note.
    negative.nvoltg = -2;
    const std::vector<CountsCase> cases = {
        {false, "", 0, 0, "    === Now, reading t-volt-data1.tmp ===\n  Note. Can't open t-volt-data1.tmp.\n"},
        {true, grads.bytes(), 3, 7,
         "    === Now, reading t-volt-data2.tmp ===\n        +++ nvolte = 3 ...\n"},
        {true, empty.bytes(), 0, 0,
         "        +++ nvolte = 0 ...\n        Note: nvolt(=nvoltg+nvoltv+nvoltm) <= 0.\n"},
        {true, grads.bytes().substr(0, 10), 0, 0, "      Error. in t-volt-data2.tmp(r:nvoltv).\n"},
        {true, huge.bytes(), 0, 0, "      Error. in t-volt-data2.tmp(r:nvoltve).\n"},
        {true, negative.bytes(), 0, 0, "      Error. in t-volt-data2.tmp(r:nvoltve).\n"},
    };
    for (const CountsCase& k : cases) {
        WorkFolder w;
        // One byte is enough: these cases depend on the file being there, not on its content.
        if (k.data1)
            w.write("t-volt-data1.tmp", "x");
        if (!k.data2.empty())
            w.write("t-volt-data2.tmp", k.data2);
        auto o = selka_test::run_captured(w.path(), [&](FILE* log) {
            cntl c = limits(99);
            const int nvolte = t_road_circuit_counts(c, log);
            // The two values are printed into the log, as in "<3 7>", so that they can be checked
            // outside the captured call.
            std::fprintf(log, "<%d %d>", nvolte, c.maxvlt);
        });
        EXPECT_NE(o.log.find(k.lines), std::string::npos) << o.log;
        if (k.lines.find("Error") == std::string::npos) {
            EXPECT_EQ(o.status, 0);
            EXPECT_NE(o.log.find("<" + std::to_string(k.nvolte) + " " + std::to_string(k.maxvlt) + ">"),
                      std::string::npos)
                << o.log;
        } else {
            EXPECT_EQ(o.status, 1);
        }
    }
}

namespace {

// Returns 0, the status of success, without writing a file. The caller therefore can't rely on the
// status alone.
int writes_nothing()
{
    return 0;
}

int writes_data1_only()
{
    // Opening for writing and closing at once leaves an empty file, which is enough to get past
    // the first check.
    std::fclose(std::fopen("t-volt-data1.tmp", "wb"));
    return 0;
}

} // namespace

TEST(CircuitPreparation, CircdrvMustLeaveBothFiles)
{
    struct Case {
        int (*circdrv)();
        const char* tail;
    };
    const Case cases[] = {
        {writes_nothing, "  Error. Can't open t-volt-data1.tmp.\n"},
        {writes_data1_only, "  Error. Can't open t-volt-data2.tmp.\n"},
    };
    for (const Case& k : cases) {
        WorkFolder w;
        w.write("t-volt-data.txt", "1\n");
        // An older second file is planted. The case that writes only the first file must still
        // fail, so the old one has to be gone before circdrv runs.
        w.write("t-volt-data2.tmp", "stale");
        const t_circuit_entries e{k.circdrv, nullptr, nullptr};
        auto o = selka_test::run_captured(w.path(), [&](FILE* log) { t_road_prepare_circuit(&e, log); });
        EXPECT_EQ(o.status, 1);
        // The whole log is compared, so nothing may be printed after the error.
        EXPECT_EQ(o.log, std::string("    === execute circdrv.exe ===\n") + k.tail);
    }
}

TEST(CircuitPreparation, FailingConsoleCircdrvIsReported)
{
    WorkFolder w;
    w.write("t-volt-data.txt", "1\n");   // and no "t-cntl-data.txt"
    // PATH is reduced to the test's program folder, so circdrv.exe is looked up there. putenv
    // keeps the pointer instead of copying the text, so this string has to outlive the call that
    // uses it.
    const std::string path = "PATH=" + selka_test::bin_dir().string();
    auto o = selka_test::run_captured(w.path(), [&](FILE* log) {
        ::putenv(const_cast<char*>(path.c_str()));
        // Null instead of a table of entries makes the road start the console program, unlike the
        // test above.
        t_road_prepare_circuit(nullptr, log);
    });
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.log, "    === execute circdrv.exe ===\n  Error. Can't execute circdrv.exe.\n"
                     "             circdrv.exe ended with status 1: see circdrv.log\n");
}

TEST(CircuitPreparation, WithoutTheTextTheOldFilesStay)
{
    WorkFolder w;
    w.write("t-volt-data1.tmp", "old");
    auto o = selka_test::run_captured(w.path(), [](FILE* log) { t_road_prepare_circuit(nullptr, log); });
    EXPECT_EQ(o.status, 0);
    // The log holds only the note and no line about executing circdrv.exe, so the old data is kept
    // without a new preparation.
    EXPECT_EQ(o.log, "  Note. Can't open t-volt-data.txt.\n");
    EXPECT_EQ(w.read("t-volt-data1.tmp"), "old");
}
