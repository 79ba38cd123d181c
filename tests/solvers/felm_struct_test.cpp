// The element records of the three analyses: reluctivity and material
// tensors, per-element overrides, local systems, and their messages.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "fem2d_fixture.hpp"
#include "felm_struct_steps.hpp"
#include "model/felm_cntr_record.hpp"
#include "model/lcs_record.hpp"
#include "props/as_prop.hpp"
#include "props/at_prop.hpp"
#include "props/sc_prop.hpp"
#include "work_folder.hpp"

using namespace fem2d_test;
using cplx = std::complex<double>;
using model_test::f64_at;
using model_test::i32_at;
using selka_test::Outcome;
using selka_test::WorkFolder;

namespace {

// The suite's pi and the vacuum reluctivity from it.
constexpr double suite_pi = 3.1415926;
// The shortened pi matters here: it gives 795774.7290339301, the literal the byte tests expect.
// HarmonicRecordBytes compares the two for exact equality, so a longer pi would break it.
const double nu_vacuum = 1.0 / (4.0 * suite_pi * 1e-7);

// The common start of the tests below. It returns a value, so each test can switch on override
// files or change maxfelm and eps_zero in its own copy without touching another test.
cntl felm_limits()
{
    cntl c = numb_limits();
    c.maxprp = 5;
    return c;
}

// Copies the structs byte for byte, so the file has exactly the in-memory layout of Prop, padding
// included. The zero record added at the end has nop = 0 and closes the list; an empty vector
// gives that record alone.
template <class Prop>
std::string props_bytes(const std::vector<Prop>& props)
{
    std::string s;
    for (const Prop& p : props)
        s.append(reinterpret_cast<const char*>(&p), sizeof p);
    return s + std::string(sizeof(Prop), '\0');
}

// Centres at (noe, 2 noe, 0) for the given element numbers.
std::string cntr_bytes(const std::vector<Elem>& elems)
{
    // Element 5 gets the centre (5, 10, 0), so each centre can be told from the next. Only a zero
    // element number closes the list, not a whole zero record.
    Bytes b;
    for (const Elem& e : elems)
        b.i32(e.noe).f64(e.noe).f64(2.0 * e.noe).f64(0.0);
    return b.i32(0).s;
}

// System 1: cartesian, local axes u = global y, v = -x, w = z.
std::string lcs_bytes()
{
    // One record is 4 + 4 + 24 + 72 = 104 bytes: number, kind, origin, matrix. The matrix goes row
    // by row with the local axes as its columns, so local (1, 0, 0) becomes global (0, 1, 0) and
    // local (0, 1, 0) becomes (-1, 0, 0). The 104 zero bytes are the closing record.
    Bytes b;
    b.i32(1).i32(0).f64(0).f64(0).f64(0);
    for (double a : {0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0})
        b.f64(a);
    return b.zeros(104).s;
}

// A tensor record of the proptv files: element, flag, 9 + 3 doubles.
void tensor_record(Bytes& b, int noe, int flag, const double t[9], const double v[3])
{
    // The size is 4 + 4 + 72 + 24 = 104 bytes, which is why callers close a file with zeros(104),
    // and why the first 100 bytes of a record make a short read.
    b.i32(noe).i32(flag);
    for (int i = 0; i < 9; ++i)
        b.f64(t[i]);
    for (int i = 0; i < 3; ++i)
        b.f64(v[i]);
}

// Writes the inputs that all three analyses read under the same t- names. A test that needs a
// different centre file overwrites it after this call.
void write_common(const WorkFolder& wf, const std::vector<Elem>& elems)
{
    wf.write("t-felms-struct.tmp", felms_bytes(elems));
    wf.write("t-felm-cntr.tmp", cntr_bytes(elems));
    wf.write("t-lcs-struct.tmp", lcs_bytes());
}

// Runs the harmonic step. The order of the file list is a contract with the lambda below, which
// picks the handles out by position: elements and properties first, then the override files that
// are switched on, then local systems, centres and the output.
Outcome run_eas(const WorkFolder& wf, const cntl& c)
{
    std::vector<model_test::File> files{{"t-felms-struct.tmp", "rb"}, {"as-prop-struct.tmp", "rb"}};
    for (auto [on, file] : {std::pair{c.isproptv, "as-proptv-struct.tmp"},
                            std::pair{c.iswpropcp, "as-propcp-struct.tmp"},
                            std::pair{c.iswj0vect, "as-j0vect-struct.tmp"}})
        if (on == 1)
            files.push_back({file, "rb"});
    files.insert(files.end(), {{"t-lcs-struct.tmp", "rb"}, {"t-felm-cntr.tmp", "rb"},
                               {"as-felm-struct.tmp", "wb"}});
    return model_test::run_step(wf, files, [&](std::vector<FILE*>& f, FILE* log) {
        // Each override file that is on moves k one further, so these three lines must keep the
        // order of the list above. With iswj0vect alone, jv is f[2] and the last three are f[3],
        // f[4] and f[5]; a file that is off is passed as a null pointer.
        std::size_t k = 2;
        FILE* tv = c.isproptv == 1 ? f[k++] : nullptr;
        FILE* cp = c.iswpropcp == 1 ? f[k++] : nullptr;
        FILE* jv = c.iswj0vect == 1 ? f[k++] : nullptr;
        eas_set_felm_struct(c, f[0], f[1], tv, cp, jv, f[k], f[k + 1], f[k + 2], log);
    });
}

// The transient step takes no propcp file, so at most two override files stand between the
// properties and the local systems. The position rule is the same as in run_eas.
Outcome run_eat(const WorkFolder& wf, const cntl& c)
{
    std::vector<model_test::File> files{{"t-felms-struct.tmp", "rb"}, {"at-prop-struct.tmp", "rb"}};
    if (c.isproptv == 1)
        files.push_back({"at-proptv-struct.tmp", "rb"});
    if (c.iswj0vect == 1)
        files.push_back({"at-j0vect-struct.tmp", "rb"});
    files.insert(files.end(), {{"t-lcs-struct.tmp", "rb"}, {"t-felm-cntr.tmp", "rb"},
                               {"at-felm-struct.tmp", "wb"}});
    return model_test::run_step(wf, files, [&](std::vector<FILE*>& f, FILE* log) {
        std::size_t k = 2;
        FILE* tv = c.isproptv == 1 ? f[k++] : nullptr;
        FILE* jv = c.iswj0vect == 1 ? f[k++] : nullptr;
        eat_set_felm_struct(c, f[0], f[1], tv, jv, f[k], f[k + 1], f[k + 2], log);
    });
}

// The scalar step has proptv as its one optional file; otherwise it is laid out as the other two.
Outcome run_esc(const WorkFolder& wf, const cntl& c)
{
    std::vector<model_test::File> files{{"t-felms-struct.tmp", "rb"}, {"sc-prop-struct.tmp", "rb"}};
    if (c.isproptv == 1)
        files.push_back({"sc-proptv-struct.tmp", "rb"});
    files.insert(files.end(), {{"t-lcs-struct.tmp", "rb"}, {"t-felm-cntr.tmp", "rb"},
                               {"sc-felm-struct.tmp", "wb"}});
    return model_test::run_step(wf, files, [&](std::vector<FILE*>& f, FILE* log) {
        std::size_t k = 2;
        FILE* tv = c.isproptv == 1 ? f[k++] : nullptr;
        esc_set_felm_struct(c, f[0], f[1], tv, f[k], f[k + 1], f[k + 2], log);
    });
}

// Everything not set here stays zero: no override flags, no local systems, no sources and no
// conductivity. The permeability is absolute, not relative, so mu = 0.5 means a reluctivity of 2.
as_prop harmonic_prop(int nop, cplx mu)
{
    as_prop p{};
    p.nop = nop;
    p.mu_re = mu.real();
    p.mu_im = mu.imag();
    return p;
}

// Complex entry (r, c) of the reluctivity of element record k.
cplx as_nu(const std::string& bytes, int k, int r, int c)
{
    // A harmonic record is 408 bytes. The head takes 96, then come nine complex numbers row by
    // row, 16 bytes each and so 48 a row. Entry (1, 1) of record 0 lies at 96 + 48 + 16 = 160.
    const std::size_t at = 408 * k + 96 + 48 * r + 16 * c;
    return {f64_at(bytes, at), f64_at(bytes, at + 8)};
}

cplx as_vec(const std::string& bytes, int k, std::size_t offset, int i)
{
    // The tensor ends at 96 + 144 = 240, and three complex vectors of 48 bytes follow: nu M at
    // 240, H0 at 288 and J0 at 336. These are the offsets the tests pass.
    const std::size_t at = 408 * k + offset + 16 * i;
    return {f64_at(bytes, at), f64_at(bytes, at + 8)};
}

void head(Bytes& b, const Elem& e)
{
    // Three integers, 20 node slots and 4 bytes of padding make 12 + 80 + 4 = 96, which puts the
    // doubles that follow on a multiple of 8. Unused node slots are zero.
    b.i32(e.noe).i32(e.type).i32(e.nop);
    for (int k = 0; k < 20; ++k)
        b.i32(k < static_cast<int>(e.nodes.size()) ? e.nodes[k] : 0);
    b.zeros(4);
}

} // namespace

// Compares the whole output file byte by byte, so it fixes the field order, the padding and the
// closing record, not just the values. The other harmonic tests read single entries at offsets
// that rest on this layout.
TEST(FelmStruct, HarmonicRecordBytes)
{
    // mu' = 0.5 keeps every step of the inverse exact: nu = 2 in the plane.
    const Elem e{5, 203, 2, {3, 1, 2}};
    // The vectors are chosen so that each slot tells where its value came from: M has a z part
    // that must vanish, while H0 has one that must stay.
    as_prop p = harmonic_prop(2, 0.5);
    p.isw_propsg = 1;
    p.m0[0] = {1.0, 0.5};
    p.m0[1] = -2.0;
    p.m0[2] = {0.0, 3.0};
    p.h0[0] = 0.25;
    p.h0[2] = {0.0, 7.0};
    p.j0[2] = {1e6, 2e5};
    p.sigma = 5.8e7;
    p.value3 = 0.125;
    WorkFolder wf;
    write_common(wf, {e});
    wf.write("as-prop-struct.tmp", props_bytes<as_prop>({p}));
    Outcome out = run_eas(wf, felm_limits());
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. eas_set_felm_struct ===\n");

    Bytes b;
    head(b, e);
    // The zz entry is the vacuum reluctivity although the material has mu = 0.5: the material acts
    // only in the plane.
    const double nu[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 795774.7290339301}};
    for (auto& row : nu)
        for (double v : row)
            b.f64(v).f64(0.0);
    // nu M with M's z dropped: (2 + 1j, -4, 0); H0 keeps its z.
    b.f64(2).f64(1).f64(-4).f64(0).f64(0).f64(0);
    // H0 and J0 are passed through as given, without a factor nu, each component as a real and
    // imaginary pair.
    b.f64(0.25).f64(0).f64(0).f64(0).f64(0).f64(7);
    b.f64(0).f64(0).f64(0).f64(0).f64(1e6).f64(2e5);
    b.f64(5.8e7).f64(0.125).i32(1).i32(0);
    // The output closes with a record of zeros, so a file of n elements holds n + 1 records.
    b.zeros(408);
    EXPECT_EQ(wf.read("as-felm-struct.tmp"), b.s);
    EXPECT_EQ(795774.7290339301, nu_vacuum);
}

TEST(FelmStruct, HarmonicReluctivityOfMaterials)
{
    // Two element types and two materials show that each element finds its own property. The
    // expected in-plane values are about 795.8 for the iron and 862 + 345j for the lossy one.
    const std::vector<Elem> elems{{1, 204, 1, {1, 2, 3, 4}}, {2, 203, 2, {1, 2, 3}}};
    const cplx iron(1.25663704e-3, 0.0), lossy(1e-3, -4e-4);
    WorkFolder wf;
    write_common(wf, elems);
    wf.write("as-prop-struct.tmp", props_bytes<as_prop>({harmonic_prop(1, iron),
                                                         harmonic_prop(2, lossy)}));
    Outcome out = run_eas(wf, felm_limits());
    ASSERT_EQ(out.status, 0) << out.log;
    const std::string s = wf.read("as-felm-struct.tmp");
    // Two elements and the closing zero record.
    ASSERT_EQ(s.size(), 3u * 408);
    for (int k = 0; k < 2; ++k) {
        const cplx expected = 1.0 / (k == 0 ? iron : lossy);
        for (int d = 0; d < 2; ++d) {
            // The complex division rounds, so the bound is relative to the size of nu. The entries
            // off the diagonal and the zz entry are not computed from mu and are compared exactly.
            EXPECT_NEAR(as_nu(s, k, d, d).real(), expected.real(), 1e-12 * std::abs(expected));
            EXPECT_NEAR(as_nu(s, k, d, d).imag(), expected.imag(), 1e-12 * std::abs(expected));
        }
        EXPECT_EQ(as_nu(s, k, 0, 1), cplx(0.0));
        EXPECT_EQ(as_nu(s, k, 1, 0), cplx(0.0));
        EXPECT_EQ(as_nu(s, k, 2, 2), cplx(795774.7290339301));
    }
    EXPECT_NE(as_nu(s, 1, 0, 0).imag(), 0.0) << "a complex mu gives a complex nu";
}

TEST(FelmStruct, HarmonicOverrides)
{
    // Elements 1..3 of property 1 (iswtv 1, propcp and j0vect flags 1).
    const std::vector<Elem> elems{
        {1, 203, 1, {1, 2, 3}}, {2, 203, 1, {1, 2, 3}}, {3, 203, 1, {1, 2, 3}}};
    // The property's own values, nu = 2 and M = (1, 0, 0), differ from those in each override
    // file, so every result below shows which source won.
    as_prop p = harmonic_prop(1, 0.5);
    p.iswtv = 1;
    p.isw_propcp = 1;
    p.isw_j0vect = 1;
    p.m0[0] = 1.0;
    WorkFolder wf;
    write_common(wf, elems);
    wf.write("as-prop-struct.tmp", props_bytes<as_prop>({p}));
    // proptv: element 1 flag 0 (consumed, ignored), 2 and 3 flag 1 with
    // mu = 0.25 in the plane and a z block that must not matter.
    Bytes tv;
    // The nines fill the third row and column, and the 5 is the z part of M. If any of them were
    // used, nu_zz would not be the vacuum value or nu M would gain a z part.
    const double t25[9] = {0.25, 0, 9, 0, 0.25, 9, 9, 9, 9}, v1[3] = {0, 1, 5};
    tensor_record(tv, 1, 0, t25, v1);
    tensor_record(tv, 2, 1, t25, v1);
    tensor_record(tv, 3, 1, t25, v1);
    wf.write("as-proptv-struct.tmp", tv.zeros(104).s);
    // propcp: element 3 only applies, mu = 0.125 (1 - 1j)... taken as global.
    Bytes cp;
    // These records are complex: 8 + 144 + 48 = 200 bytes. i % 4 == 0 picks entries 0, 4 and 8,
    // the diagonal. The single 4 is the imaginary part of M's y component, so M = (0, 4j, 0).
    for (int noe = 1; noe <= 3; ++noe) {
        cp.i32(noe).i32(noe == 3 ? 1 : 0);
        for (int i = 0; i < 9; ++i)
            cp.f64(i % 4 == 0 ? 0.125 : 0.0).f64(i % 4 == 0 ? -0.125 : 0.0);
        cp.f64(0).f64(0).f64(0).f64(4).f64(0).f64(0);
    }
    wf.write("as-propcp-struct.tmp", cp.s);
    Bytes jv;
    // There is a record for each element even where the flag is 0, because the step reads one per
    // element and checks its number. Only element 2 takes the current 3e6 - 1e6j along z.
    for (int noe = 1; noe <= 3; ++noe)
        jv.i32(noe).i32(noe == 2 ? 1 : 0).f64(0).f64(0).f64(0).f64(0).f64(3e6).f64(-1e6);
    wf.write("as-j0vect-struct.tmp", jv.s);

    cntl c = felm_limits();
    c.isproptv = c.iswpropcp = c.iswj0vect = 1;
    Outcome out = run_eas(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    const std::string s = wf.read("as-felm-struct.tmp");
    // Element 1: the property's own values; M = (1, 0, 0).
    EXPECT_EQ(as_nu(s, 0, 0, 0), cplx(2.0));
    EXPECT_EQ(as_vec(s, 0, 240, 0), cplx(2.0));
    // Element 2: the nonlinear tensor and vector, real; J0 from as-j0vect.
    EXPECT_EQ(as_nu(s, 1, 1, 1), cplx(4.0));
    // The tensor record has 9 at zz, yet the output keeps the vacuum value there.
    EXPECT_EQ(as_nu(s, 1, 2, 2), cplx(795774.7290339301));
    EXPECT_EQ(as_vec(s, 1, 240, 1), cplx(4.0));
    EXPECT_EQ(as_vec(s, 1, 240, 2), cplx(0.0));
    EXPECT_EQ(as_vec(s, 1, 336, 2), cplx(3e6, -1e6));
    // Element 3: as-propcp beats as-proptv: nu = 1 / (0.125 (1 - 1j)) = 4 + 4j,
    // nu M = (4 + 4j) * 4j = -16 + 16j along y.
    EXPECT_NEAR(as_nu(s, 2, 0, 0).real(), 4.0, 1e-12);
    EXPECT_NEAR(as_nu(s, 2, 0, 0).imag(), 4.0, 1e-12);
    EXPECT_NEAR(as_vec(s, 2, 240, 1).real(), -16.0, 1e-12);
    EXPECT_NEAR(as_vec(s, 2, 240, 1).imag(), 16.0, 1e-12);
    // Flag 0 in as-j0vect leaves the property's J0, which is zero here.
    EXPECT_EQ(as_vec(s, 2, 336, 2), cplx(0.0));
}

TEST(FelmStruct, LocalSystemsTurnVectorsAtTheCentre)
{
    // System 1 maps local u to global y: M = (1, 0, 0) local is (0, 1, 0).
    as_prop p = harmonic_prop(1, 0.5);
    // lnob turns M and lnoh turns H0, each by its own number, so the two vectors of one property
    // may use different systems.
    p.lnob = 1;
    p.lnoh = 1;
    p.m0[0] = {1.0, 2.0};
    p.h0[1] = 3.0;
    WorkFolder wf;
    write_common(wf, {{1, 203, 1, {1, 2, 3}}});
    wf.write("as-prop-struct.tmp", props_bytes<as_prop>({p}));
    ASSERT_EQ(run_eas(wf, felm_limits()).status, 0);
    const std::string s = wf.read("as-felm-struct.tmp");
    // Local M = (1 + 2j, 0, 0) turns to (0, 1 + 2j, 0), and nu = 2 makes it (0, 2 + 4j, 0). The
    // small bound leaves room for rounding in the rotation.
    EXPECT_NEAR(std::abs(as_vec(s, 0, 240, 0)), 0.0, 1e-15);
    EXPECT_NEAR(std::abs(as_vec(s, 0, 240, 1) - cplx(2.0, 4.0)), 0.0, 1e-15);
    // local v = global -x
    EXPECT_NEAR(std::abs(as_vec(s, 0, 288, 0) - cplx(-3.0)), 0.0, 1e-15);

    struct Bad {
        int lnob, lnoh, lnoj;
        const char* error;
    };
    // Number 2 is within the limit but has no record in the file, so it fails at the lookup; 6 and
    // -1 fail at the range check before it. Zero means no local system.
    const Bad bad[] = {
        {2, 0, 0, "      Error. lcs_data not defined. lno = 2 \n"},
        {6, 0, 0, "      Error. lnob no. over the limit.\n             nop = 1 lnob = 6 \n"},
        {0, -1, 0, "      Error. lnoh no. over the limit.\n             nop = 1 lnoh = -1 \n"},
        {0, 0, 6, "      Error. lnoj no. over the limit.\n             nop = 1 lnoj = 6 \n"},
    };
    for (const Bad& b : bad) {
        // All three numbers are set on every pass, or the bad number of one row would still be
        // there in the next and give the wrong message.
        p.lnob = b.lnob;
        p.lnoh = b.lnoh;
        p.lnoj = b.lnoj;
        wf.write("as-prop-struct.tmp", props_bytes<as_prop>({p}));
        Outcome out = run_eas(wf, felm_limits());
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.log, std::string("    === in func. eas_set_felm_struct ===\n") + b.error);
    }
}

TEST(FelmStruct, ElementAndPropertyErrors)
{
    struct Case {
        const char* what;
        std::vector<Elem> elems;
        std::string cntr;   // "" for the matching centres
        cplx mu;
        std::string error;
    };
    const std::string no_end = "      Error. in t-felms-struct.tmp(r).\n"
                               "             There is no end-data(noe=0),\n"
                               "             or, maxfelm is too small.\n";
    // Apart from the first row, mu is a valid 0.5, so the named fault is the only one that can
    // stop the run. Type 102, a line element, is refused here because only surface elements have a
    // record.
    const Case cases[] = {
        {"mu' = mu'' = 0", {{2, 203, 1, {1, 2, 3}}}, "", 0.0,
         "      Error. mu_tens is illegal.\n             noe = 2 \n"},
        {"property 0", {{2, 203, 0, {1, 2, 3}}}, "", 0.5,
         "      Error. prop no. over the limit.\n             nop = 0 \n"},
        {"property not in the file", {{2, 203, 3, {1, 2, 3}}}, "", 0.5,
         "      Error. prop data not defined.\n             nop = 3 \n"},
        {"type 102", {{2, 102, 1, {1, 2}}}, "", 0.5,
         "      Error. finite element type no. is illegal.\n             noe = 2 \n"},
        {"centre of another element", {{2, 203, 1, {1, 2, 3}}},
         Bytes().i32(5).f64(0).f64(0).f64(0).i32(0).s, 0.5,
         "      Error. in t-felm-cntr.tmp(r1).\n"
         "             finite element no. is different. \n"
         "             noe = 2, noet = 5 \n"},
        {"element list reaching maxfelm", {{1, 203, 1, {1, 2, 3}}, {2, 203, 1, {1, 2, 3}}}, "",
         0.5, no_end},
    };
    for (const Case& cs : cases) {
        WorkFolder wf;
        write_common(wf, cs.elems);
        if (!cs.cntr.empty())
            wf.write("t-felm-cntr.tmp", cs.cntr);
        wf.write("as-prop-struct.tmp", props_bytes<as_prop>({harmonic_prop(1, cs.mu)}));
        cntl c = felm_limits();
        // With maxfelm = 2 a single element still fits, but two elements leave no room to meet the
        // end record. That is why only the last row gives the no_end message.
        c.maxfelm = 2;
        Outcome out = run_eas(wf, c);
        EXPECT_EQ(out.status, 1) << cs.what;
        EXPECT_EQ(out.log, "    === in func. eas_set_felm_struct ===\n" + cs.error) << cs.what;
    }

    // A record of another element, and a short read, in a per-element file.
    WorkFolder wf;
    as_prop p = harmonic_prop(1, 0.5);
    // An iswtv of 2 makes the step read the element's record just as 1 does.
    p.iswtv = 2;
    write_common(wf, {{4, 203, 1, {1, 2, 3}}});
    wf.write("as-prop-struct.tmp", props_bytes<as_prop>({p}));
    cntl c = felm_limits();
    c.isproptv = 1;
    Bytes tv;
    const double t[9] = {}, v[3] = {};
    tensor_record(tv, 3, 1, t, v);
    wf.write("as-proptv-struct.tmp", tv.s);
    Outcome out = run_eas(wf, c);
    EXPECT_EQ(out.log, "    === in func. eas_set_felm_struct ===\n"
                       "      Error. in as-proptv-struct.tmp(r).\n"
                       "             finite element no. is illegal.\n"
                       "             noe = 4, noet = 3 \n");
    // Four bytes short of a full record. The message then stops after the file name, since there
    // is no element number to compare.
    wf.write("as-proptv-struct.tmp", tv.s.substr(0, 100));
    out = run_eas(wf, c);
    EXPECT_EQ(out.log, "    === in func. eas_set_felm_struct ===\n"
                       "      Error. in as-proptv-struct.tmp(r).\n");
}

// One zero tolerance serves quantities of very different size: with the
// control file's 1e-10 the squared determinant of a harmonic vacuum element
// (about 4e-36) and the determinant of a transient one (about 2e-18) both fall
// below it, and every such element stops the run. The default 1e-60 passes.
TEST(FelmStruct, ZeroToleranceAgainstTheTensorDeterminant)
{
    for (double eps : {1e-60, 1e-10}) {
        cntl c = felm_limits();
        c.eps_zero = eps;
        // The bound 1e-30 only tells the two loop values apart; it is not a limit of the code
        // under test.
        const bool fails = eps > 1e-30;
        const std::string error =
            fails ? "      Error. mu_tens is illegal.\n             noe = 1 \n" : "";

        WorkFolder wf;
        write_common(wf, {{1, 203, 1, {1, 2, 3}}});
        wf.write("as-prop-struct.tmp", props_bytes<as_prop>({harmonic_prop(1, 1.25663704e-6)}));
        Outcome out = run_eas(wf, c);
        EXPECT_EQ(out.status, fails ? 1 : 0) << eps;
        EXPECT_EQ(out.log, "    === in func. eas_set_felm_struct ===\n" + error) << eps;

        // The transient step tests the determinant itself: mu cubed is about 2e-18, below 1e-10
        // but far above 1e-60. The same material therefore fails or passes in both steps alike,
        // though they compare different quantities.
        at_prop tp{};
        tp.nop = 1;
        tp.mu = 1.25663704e-6;
        wf.write("at-prop-struct.tmp", props_bytes<at_prop>({tp}));
        out = run_eat(wf, c);
        EXPECT_EQ(out.status, fails ? 1 : 0) << eps;
        EXPECT_EQ(out.log, "    === in func. eat_set_felm_struct ===\n" + error) << eps;
    }
}

TEST(FelmStruct, TransientRecords)
{
    // Element 1 exact (mu 0.5); element 2 vacuum with M only along z;
    // element 3 nonlinear, its tensor record applied.
    const std::vector<Elem> elems{{1, 208, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
                                  {2, 206, 2, {1, 2, 3, 4, 5, 6}},
                                  {3, 204, 3, {1, 2, 3, 4}}};
    at_prop p1{}, p2{}, p3{};
    p1.nop = 1;
    p1.mu = 0.5;
    p1.isw_propsg = 1;
    p1.m0[0] = 1.5;
    p1.m0[1] = -0.5;
    p1.m0[2] = 9.0;
    p1.h0[2] = 2.0;
    p1.j0[2] = 1e5;
    p1.sigma = 3e7;
    p2.nop = 2;
    p2.mu = 1.25663704e-6;
    p2.m0[2] = 1.0;
    p3.nop = 3;
    p3.iswtv = 1;
    // A mu of 1 would give nu = 1, so the 4 and 2 expected further down can only come from the
    // tensor record.
    p3.mu = 1.0;
    WorkFolder wf;
    write_common(wf, elems);
    wf.write("at-prop-struct.tmp", props_bytes<at_prop>({p1, p2, p3}));
    Bytes tv;
    const double t[9] = {0.25, 0.0, 0, 0.0, 0.5, 0, 0, 0, 7}, v[3] = {1, 2, 3};
    // One record is enough: elements 1 and 2 have iswtv = 0 and read nothing from this file, so
    // the first record must be the one of element 3.
    tensor_record(tv, 3, 1, t, v);
    wf.write("at-proptv-struct.tmp", tv.zeros(104).s);
    cntl c = felm_limits();
    c.isproptv = 1;
    Outcome out = run_eat(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    const std::string s = wf.read("at-felm-struct.tmp");
    // A transient record is real and takes 256 bytes: head 96, tensor 72, then nu M at 168, H0 at
    // 192, J0 at 216, sigma at 240, one integer and 4 bytes of padding. The fourth record is the
    // closing one.
    ASSERT_EQ(s.size(), 4u * 256);

    Bytes b;
    head(b, elems[0]);
    for (double v9 : {2.0, 0.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0, 1.0 / 1.25663704e-6})
        b.f64(v9);
    b.f64(3.0).f64(-1.0).f64(0.0);   // nu (Mx, My, 0)
    b.f64(0).f64(0).f64(2.0);        // H0
    b.f64(0).f64(0).f64(1e5);        // J0
    b.f64(3e7).i32(1).zeros(4);
    EXPECT_EQ(s.substr(0, 256), b.s);

    // A step of 32 bytes is one row of three doubles plus one column, so it walks down the
    // diagonal.
    for (int d = 0; d < 3; ++d)
        EXPECT_NEAR(f64_at(s, 256 + 96 + 32 * d), nu_vacuum, 1e-9 * nu_vacuum) << d;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f64_at(s, 256 + 168 + 8 * i), 0.0) << "M along z has no field";
    // nu = diag(4, 2, 1/mu0); nu M = (4, 4, 0).
    EXPECT_EQ(f64_at(s, 512 + 96), 4.0);
    // The tensor diag(0.25, 0.5) inverts to 4 and 2. With M = (1, 2, 3) this gives 4 * 1 and 2 *
    // 2, and the z part is dropped.
    EXPECT_EQ(f64_at(s, 512 + 96 + 32), 2.0);
    EXPECT_NEAR(f64_at(s, 512 + 96 + 64), nu_vacuum, 1e-9 * nu_vacuum);
    EXPECT_EQ(f64_at(s, 512 + 168), 4.0);
    EXPECT_EQ(f64_at(s, 512 + 176), 4.0);
    EXPECT_EQ(f64_at(s, 512 + 184), 0.0);
    EXPECT_EQ(s.substr(768), std::string(256, '\0'));

    // A zero permeability, and a nonlinear block with a negative determinant.
    p1.mu = 0.0;
    wf.write("at-prop-struct.tmp", props_bytes<at_prop>({p1, p2, p3}));
    out = run_eat(wf, c);
    EXPECT_EQ(out.log, "    === in func. eat_set_felm_struct ===\n"
                       "      Error. mu_tens is illegal.\n             noe = 1 \n");
    // Element 1 must be valid again, or the run would stop there and never reach the tensor of
    // element 3.
    p1.mu = 0.5;
    wf.write("at-prop-struct.tmp", props_bytes<at_prop>({p1, p2, p3}));
    // The in-plane determinant is 0 * 0 - 1 * 1 = -1. The matrix can be inverted, but it is
    // refused all the same.
    const double flip[9] = {0.0, 1.0, 0, 1.0, 0.0, 0, 0, 0, 1};
    // Starts from an empty buffer; otherwise the valid record from before would still come first
    // and be the one read.
    tv = Bytes();
    tensor_record(tv, 3, 1, flip, v);
    wf.write("at-proptv-struct.tmp", tv.s);
    out = run_eat(wf, c);
    EXPECT_EQ(out.log, "    === in func. eat_set_felm_struct ===\n"
                       "      Error. mu_tens is illegal.\n             noe = 3 \n");
}

TEST(FelmStruct, TransientSourceCurrentRecord)
{
    at_prop p{};
    p.nop = 1;
    p.mu = 0.5;
    p.isw_j0vect = 1;
    p.j0[2] = 1.0;
    WorkFolder wf;
    write_common(wf, {{1, 203, 1, {1, 2, 3}}, {2, 203, 1, {1, 2, 3}}});
    wf.write("at-prop-struct.tmp", props_bytes<at_prop>({p}));
    // These records are real, 4 + 4 + 24 = 32 bytes. The second has flag 0 and a value of 7 that
    // must not show up in the output.
    wf.write("at-j0vect-struct.tmp",
             Bytes().i32(1).i32(1).f64(0).f64(0).f64(5e6).i32(2).i32(0).f64(0).f64(0).f64(7).s);
    cntl c = felm_limits();
    c.iswj0vect = 1;
    ASSERT_EQ(run_eat(wf, c).status, 0);
    const std::string s = wf.read("at-felm-struct.tmp");
    // J0 starts at 216 in a transient record, and its z component is 16 bytes further.
    EXPECT_EQ(f64_at(s, 216 + 16), 5e6);
    EXPECT_EQ(f64_at(s, 256 + 216 + 16), 1.0) << "flag 0 keeps the property's J0";
}

TEST(FelmStruct, ScalarRecords)
{
    // Element 1 from the property; element 2 from a tensor record whose (2,2)
    // entry and vector z must not survive; H0 keeps its z in both.
    const std::vector<Elem> elems{{1, 204, 1, {4, 3, 2, 1}}, {2, 203, 2, {1, 2, 3}}};
    sc_prop p1{}, p2{};
    p1.nop = 1;
    p1.coef = 1.5;
    p1.b0[0] = 0.5;
    p1.b0[2] = 8.0;
    p1.h0[0] = -1.0;
    p1.h0[2] = 3.0;
    p1.value2 = 1e6;
    p1.value3 = 4e6;
    // The copy gives both properties the same H0, value2 and value3, so any difference between the
    // two records comes from the tensor file.
    p2 = p1;
    p2.nop = 2;
    p2.iswtv = 1;
    WorkFolder wf;
    write_common(wf, elems);
    wf.write("sc-prop-struct.tmp", props_bytes<sc_prop>({p1, p2}));
    Bytes tv;
    // The in-plane block is 2, 0.5, 0.5, 3; its off-diagonal terms must be kept, while the third
    // row and column must go.
    const double t[9] = {2, 0.5, 1, 0.5, 3, 1, 1, 1, 9}, v[3] = {0.25, 0.75, 6};
    tensor_record(tv, 2, 1, t, v);
    wf.write("sc-proptv-struct.tmp", tv.zeros(104).s);
    cntl c = felm_limits();
    c.isproptv = 1;
    Outcome out = run_esc(wf, c);
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, "    === in func. esc_set_felm_struct ===\n");

    Bytes b;
    head(b, elems[0]);
    // The coefficient 1.5 is written as it stands, not inverted as mu is in the other two
    // analyses, and the zz entry is 0 rather than a vacuum value.
    for (double v9 : {1.5, 0.0, 0.0, 0.0, 1.5, 0.0, 0.0, 0.0, 0.0})
        b.f64(v9);
    // The 8 given as the z part of b0 comes out as 0, while the 3 in H0 stays.
    b.f64(0.5).f64(0).f64(0).f64(-1.0).f64(0).f64(3.0).f64(1e6).f64(4e6);
    head(b, elems[1]);
    for (double v9 : {2.0, 0.5, 0.0, 0.5, 3.0, 0.0, 0.0, 0.0, 0.0})
        b.f64(v9);
    b.f64(0.25).f64(0.75).f64(0).f64(-1.0).f64(0).f64(3.0).f64(1e6).f64(4e6);
    // A scalar record is 96 + 72 + 24 + 24 + 16 = 232 bytes, and one of zeros closes the file.
    b.zeros(232);
    EXPECT_EQ(wf.read("sc-felm-struct.tmp"), b.s);
}
