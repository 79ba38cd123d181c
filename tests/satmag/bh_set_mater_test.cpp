// One material update on the files a satmag run prepared: the element
// records of the solver results are checked before they index anything,
// linear properties stay out of the tensors and the measure, harmonic fields
// enter as scaled amplitudes, and settings that must not matter leave the
// tensors unchanged.
#include <gtest/gtest.h>

#include "missing_file.hpp"

#include <cstring>
#include <filesystem>

#include "felm_override.hpp"
#include "model/felms_record.hpp"
#include "resl_records.hpp"
#include "satmag_fixture.hpp"
#include "satmag_steps.hpp"

using selka_test::WorkFolder;
using namespace satmag_test;

namespace {

// The settings satmag reads for the strip of write_strip of this kind.
cntl strip_cntl(int maxfelm, int kind = 0)
{
    cntl c;
    c.isw_analysis = kind;
    c.isw_dim = 0;
    c.maxprp = 2;
    c.maxfelm = maxfelm;
    c.maxtdat = 20;
    c.isproptv = 1;
    c.coef_bh = 0.5;
    return c;
}

template <class R>
std::string bytes_of(const std::vector<R>& recs)
{
    std::string s(recs.size() * sizeof(R), '\0');
    std::memcpy(s.data(), recs.data(), s.size());
    return s;
}

template <class R>
std::vector<R> records_of(const std::string& bytes)
{
    std::vector<R> out(bytes.size() / sizeof(R));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(R));
    return out;
}

// "bh-prop-iswtv.tmp" with the given count and arrays; no local systems, no
// directions.
std::string prop_iswtv(std::int32_t count, const std::vector<std::int32_t>& idefprp,
                       const std::vector<std::int32_t>& iswtvp)
{
    const std::vector<std::int32_t> lnomprp(idefprp.size(), 0);
    const std::vector<double> vecmprp(3 * idefprp.size(), 0.0);
    return bytes_of(std::vector<std::int32_t>{count}) + bytes_of(idefprp) + bytes_of(iswtvp) +
           bytes_of(lnomprp) + bytes_of(vecmprp);
}

// A scalar strip whose files satmag prepared (no iteration).
void prepared_strip(WorkFolder& wf, int kind = 0)
{
    Strip s;
    s.kind = kind;
    s.field = kind == 0 ? 300.0 : 0.9;
    s.itmax = 0;
    write_strip(wf, s);
    ASSERT_EQ(wf.run("satmag"), 0) << wf.read("satmag.log");
}

// Update `iter` in the folder; the log ends with a line "measure <value>".
selka_test::Outcome update(const WorkFolder& wf, int iter, const cntl& c)
{
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        satmag_optional opt{0, 0};
        const double m = satmag_update(iter, c, opt, log);
        std::fprintf(log, "measure %.17g\n", m);
    });
}

double measure_of(const std::string& log)
{
    const std::size_t at = log.rfind("measure ");
    return at == std::string::npos ? -1.0 : std::stod(log.substr(at + 8));
}

void expect_diagonal(const as_proptv& r, int noe, double mu, const double (&m)[3])
{
    EXPECT_EQ(r.noe, noe);
    EXPECT_EQ(r.iswitch, 1);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(r.tens[i][j], i == j ? mu : 0.0, 1e-15 * mu) << noe << " " << i << j;
        EXPECT_NEAR(r.vect[i], m[i], 1e-14) << noe << " " << i;
    }
}

sc_eresl elem(int noe, int type, int nop)
{
    sc_eresl r{};
    r.noe = noe;
    r.itype = type;
    r.nop = nop;
    r.h[0] = 300.0;
    r.b[0] = 1.5;
    return r;
}

} // namespace

TEST(BhSetMater, ElementRecordsAreCheckedBeforeUse)
{
    WorkFolder wf;
    Strip s;
    s.itmax = 0;
    write_strip(wf, s);
    ASSERT_EQ(wf.run("satmag"), 0) << wf.read("satmag.log");

    struct Case {
        const char* what;
        std::vector<sc_eresl> recs;
        int maxfelm;
        const char* message;
    };
    const Case cases[] = {
        {"property beyond the limit", {elem(1, 204, 5)}, 5,
         "      Error. prop no. over the limit. noe = 1 \n"},
        {"undefined property", {elem(1, 204, 2)}, 5, "      Error. prop data not defined. nop = 2 \n"},
        {"element beyond the limit", {elem(9, 204, 1)}, 5,
         "      Error. finite element no. over the limit.\n"},
        {"solid type in a planar model", {elem(1, 305, 1)}, 5,
         "      Error. finite element type no. is illegal.\n             noe = 1 \n"},
        {"element out of step with the centres", {elem(2, 204, 1)}, 5,
         "      Error. in t-felm-cntr.tmp(r1).\n             finite element no. is different. \n"},
        {"short file", {elem(1, 204, 1)}, 5, "      Error. in sc-eresl-struct.tmp(r).\n"},
        {"no end record within maxfelm",
         {elem(1, 204, 1), elem(2, 204, 1), elem(3, 204, 1), elem(4, 204, 1)}, 4,
         "      Error. in sc-eresl-struct.tmp(r).\n"
         "             There is no end-data(noe=0),\n"
         "             or, maxfelm is too small.\n"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        wf.write("sc-eresl-struct.tmp", bytes_of(t.recs));
        const selka_test::Outcome out = selka_test::run_captured(wf.path(), [&](FILE* log) {
            satmag_optional opt{0, 0};
            satmag_update(0, strip_cntl(t.maxfelm), opt, log);
        });
        EXPECT_EQ(out.status, 1);
        EXPECT_TRUE(out.log.ends_with(t.message)) << out.log;
    }
}

TEST(BhSetMater, SettingsThatChangeNothing)
{
    // A harmonic coef_bh below the zero tolerance is 0.707106781; a nodal
    // flag in a planar model, or an eighth limit, changes no solver.
    auto run = [](const Strip& s, const std::function<void(WorkFolder&)>& edit) {
        WorkFolder wf;
        write_strip(wf, s);
        edit(wf);
        // Whether three iterations reach eps_bh is part of what must match.
        const int status = wf.run("satmag");
        EXPECT_NE(status, 1) << wf.read("satmag.log");
        return std::to_string(status) +
               wf.read(s.kind == 2 ? "as-proptv-struct.tmp" : "sc-proptv-struct.tmp");
    };
    Strip h;
    h.kind = 2;
    h.field = 0.9;
    h.itmax = 3;
    auto coef = [](const char* v) {
        return [v](WorkFolder& wf) {
            std::string c = wf.read("bh-cntl-data.txt");
            wf.write("bh-cntl-data.txt", c.substr(0, c.find('\n') + 1) + v + "\n");
        };
    };
    EXPECT_EQ(run(h, coef("0.0")), run(h, coef("0.707106781")));
    EXPECT_NE(run(h, coef("0.5")), run(h, coef("0.707106781")));

    auto append_to_line1 = [](const char* file, const char* v) {
        return [file, v](WorkFolder& wf) {
            std::string c = wf.read(file);
            wf.write(file, c.substr(0, c.find('\n')) + v + c.substr(c.find('\n')));
        };
    };
    EXPECT_EQ(run(h, append_to_line1("bh-cntl-data.txt", " 1")), run(h, [](WorkFolder&) {}));
    EXPECT_EQ(run(h, append_to_line1("as-cntl-data.txt", " 0")), run(h, [](WorkFolder&) {}));
    Strip s;
    EXPECT_EQ(run(s, append_to_line1("bh-cntl-data.txt", " 1")), run(s, [](WorkFolder&) {}));
}

TEST(BhSetMater, LinearPropertiesGetNoTensorAndStayOutOfTheMeasure)
{
    WorkFolder wf;
    prepared_strip(wf);
    // Property 2 is defined without a table; elements 3 and 4 take it.
    wf.write("bh-prop-iswtv.tmp", prop_iswtv(2, {1, 1}, {1, 0}));
    std::vector<t_felms> felms = records_of<t_felms>(wf.read("t-felms-struct.tmp"));
    ASSERT_EQ(felms.size(), 5u);
    felms[2].nop = 2;
    felms[3].nop = 2;
    wf.write("t-felms-struct.tmp", bytes_of(felms));
    const std::string head = "      === in func. bh_set_mater ===\n"
                             "\n          no. of total finite element       === 4 \n";
    auto switches = [](std::vector<std::int32_t> v) { return bytes_of(v); };
    const double none[3] = {0.0, 0.0, 0.0};

    // Initial material: every element counts as renewed, mu(0) I.
    selka_test::Outcome out = update(wf, -1, strip_cntl(5));
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log, head + "          no. of element of renwal material === 4 \n\n"
                              "measure 0\n");
    EXPECT_EQ(wf.read("bh-rensmatr-switch.tmp"), switches({1, 0, 2, 0, 3, 0, 4, 0}));
    std::vector<as_proptv> tv = records_of<as_proptv>(wf.read("sc-proptv-struct.tmp"));
    ASSERT_EQ(tv.size(), 3u);
    expect_diagonal(tv[0], 1, 0.005, none);
    expect_diagonal(tv[1], 2, 0.005, none);
    EXPECT_EQ(bytes_of(std::vector<as_proptv>{tv[2]}), std::string(104, '\0'));

    // After a run: element 1 at H = 300 (its z parts dropped in a planar
    // model) lies on the law through (300, 0.9) with slope 0.002, so
    // dB = 1.5 - 0.9; element 2 has no field; the linear elements' B, far
    // off any table, counts nowhere.
    std::vector<sc_eresl> recs(5);
    recs[0] = elem(1, 204, 1);
    recs[0].h[2] = 5.0;
    recs[0].b[2] = 7.0;
    recs[1] = elem(2, 204, 1);
    recs[1].h[0] = 0.0;
    recs[1].b[0] = 0.0;
    recs[2] = elem(3, 204, 2);
    recs[2].b[0] = 100.0;
    recs[3] = elem(4, 204, 2);
    recs[3].b[1] = -100.0;
    wf.write("sc-eresl-struct.tmp", bytes_of(recs));
    out = update(wf, 0, strip_cntl(5));
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_EQ(out.log.substr(0, out.log.rfind("measure ")),
              head + "          no. of element of renwal material === 2 \n\n"
                     "      === convergence iter no. === 1 \n"
                     "          eps max       === 4.000000e-01 \n"
                     "          eps average   === 4.000000e-01 \n"
                     "          elem no.      === 1  \n"
                     "          dbx, dby === 6.000000e-01 0.000000e+00 \n"
                     "          bbx, bby === 1.500000e+00 0.000000e+00 \n");
    EXPECT_NEAR(measure_of(out.log), 0.4, 1e-14);
    EXPECT_EQ(wf.read("bh-rensmatr-switch.tmp"), switches({1, 0, 2, 0, 3, 1, 4, 1}));
    tv = records_of<as_proptv>(wf.read("sc-proptv-struct.tmp"));
    ASSERT_EQ(tv.size(), 3u);
    expect_diagonal(tv[0], 1, 0.002, {0.9 - 0.002 * 300.0, 0.0, 0.0});
    expect_diagonal(tv[1], 2, 0.005, none);

    // No element has a flux density: every value and the average are 0 and
    // no element is named.
    for (sc_eresl& r : recs)
        r.b[0] = r.b[1] = r.b[2] = 0.0;
    wf.write("sc-eresl-struct.tmp", bytes_of(recs));
    out = update(wf, 0, strip_cntl(5));
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_NE(out.log.find("          eps max       === 0.000000e+00 \n"
                           "          eps average   === 0.000000e+00 \n"
                           "          elem no.      === 0  \n"
                           "          dbx, dby === 0.000000e+00 0.000000e+00 \n"
                           "          bbx, bby === 0.000000e+00 0.000000e+00 \n"
                           "measure 0\n"),
              std::string::npos)
        << out.log;
}

TEST(BhSetMater, HarmonicFieldsAreScaledAmplitudes)
{
    WorkFolder wf;
    prepared_strip(wf, 2);
    // coef_bh 0.5. Element 1: |Hx| = 400 and |Bx| = 0.5 give H 200 and B
    // 0.25; at the table point (200, 0.8) the secant is 0.004, so dB = -0.55
    // and the element value 2.2. Element 2: |Hy| = 500 gives 250, where the
    // table has B 0.85 = 0.5 * 1.7: on the law. Average 0.55 / 1.1.
    std::vector<as_eresl> recs(3);
    recs[0].noe = 1;
    recs[0].itype = 204;
    recs[0].nop = 1;
    recs[0].h[0] = {240.0, 320.0};
    recs[0].b[0] = {0.3, 0.4};
    recs[0].h[2] = {0.0, 5.0};   // dropped in a planar model
    recs[0].b[2] = {1.0, 1.0};
    recs[1].noe = 2;
    recs[1].itype = 204;
    recs[1].nop = 1;
    recs[1].h[1] = {0.0, 500.0};
    recs[1].b[1] = {0.0, 1.7};
    wf.write("as-eresl-struct.tmp", bytes_of(recs));
    const selka_test::Outcome out = update(wf, 0, strip_cntl(5, 2));
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_NE(out.log.find("          eps max       === 2.200000e+00 \n"
                           "          eps average   === 5.000000e-01 \n"
                           "          elem no.      === 1  \n"
                           "          dbx, dby === -5.500000e-01 0.000000e+00 \n"
                           "          bbx, bby === 2.500000e-01 0.000000e+00 \n"),
              std::string::npos)
        << out.log;
    EXPECT_NEAR(measure_of(out.log), 2.2, 1e-14);
    const std::vector<as_proptv> tv = records_of<as_proptv>(wf.read("as-proptv-struct.tmp"));
    ASSERT_EQ(tv.size(), 3u);
    const double none[3] = {0.0, 0.0, 0.0};
    expect_diagonal(tv[0], 1, 0.8 / 200.0, none);
    expect_diagonal(tv[1], 2, 0.85 / 250.0, none);
}

TEST(BhSetMater, PropertyFileIsCheckedBeforeUse)
{
    WorkFolder wf;
    prepared_strip(wf);
    const std::string good = prop_iswtv(2, {1, 0}, {1, 0});
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"another property limit", prop_iswtv(3, {1, 0, 0}, {1, 0, 0}),
         "      Error. in bh-prop-iswtv.tmp(r1).\n             maxprp is different. \n"},
        {"short vectors", good.substr(0, good.size() - 8),
         "      Error. in bh-prop-iswtv.tmp(r5).\n"},
        // A table number beyond the table store would index past it.
        {"table beyond the limit", prop_iswtv(2, {1, 0}, {3, 0}),
         "      Error. table no. over the limit.\n"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        wf.write("bh-prop-iswtv.tmp", t.bytes);
        const selka_test::Outcome out = update(wf, -1, strip_cntl(5));
        EXPECT_EQ(out.status, 1);
        EXPECT_TRUE(out.log.ends_with(t.message)) << out.log;
    }
}

TEST(BhSetMater, AWrittenFileThatCannotBeFlushedStopsTheRun)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    WorkFolder wf;
    prepared_strip(wf);
    // The records fit the stream's buffer: only the close can find the
    // device full.
    for (const char* name : {"sc-proptv-struct.tmp", "bh-rensmatr-switch.tmp"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(wf.file(name));
        std::filesystem::create_symlink("/dev/full", wf.file(name));
        const selka_test::Outcome out = update(wf, -1, strip_cntl(5));
        EXPECT_EQ(out.status, 1);
        EXPECT_TRUE(out.log.ends_with(std::string("      Error. in ") + name + "(w).\n"))
            << out.log;
        std::filesystem::remove(wf.file(name));
    }
}

TEST(BhSetMater, OptionalInputsOfTheStreamSet)
{
    WorkFolder wf;
    prepared_strip(wf);
    std::vector<sc_eresl> recs = {elem(1, 204, 1), elem(2, 204, 1), elem(3, 204, 1),
                                  elem(4, 204, 1), sc_eresl{}};
    wf.write("sc-eresl-struct.tmp", bytes_of(recs));
    // Update iter with the switches given; the log ends with the switches
    // as the update left them.
    auto run = [&](int iter, satmag_optional opt) {
        return selka_test::run_captured(wf.path(), [&](FILE* log) {
            satmag_update(iter, strip_cntl(5), opt, log);
            std::fprintf(log, "iswflac %d iswflth %d\n", opt.iswflac, opt.iswflth);
        });
    };
    const std::string in_func = "      === in func. bh_set_mater ===\n";
    const std::string end_record = bytes_of(std::vector<std::int32_t>{0});

    // Absent at the initial update: notes, and both switched off.
    selka_test::Outcome out = run(-1, {});
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_TRUE(out.log.starts_with("  Note. Can't open bh-anisocoef-data.tmp.\n"
                                    "  Note. Can't open bh-tableh-data.tmp.\n" + in_func))
        << out.log;
    EXPECT_TRUE(out.log.ends_with("iswflac 0 iswflth 0\n")) << out.log;
    EXPECT_FALSE(wf.exists("bh-anisocoef-hrefer.tmp"));
    EXPECT_FALSE(wf.exists("hs-fehys-hresl.tmp"));

    // Present (no sets, no hysteresis records): both outputs hold only their
    // end record; a missing reference file is a note.
    wf.write("bh-anisocoef-data.tmp", end_record);
    wf.write("bh-tableh-data.tmp", "");
    out = run(-1, {});
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_TRUE(out.log.starts_with("  Note. Can't open bh-anisocoef-hrefer.org.\n" + in_func))
        << out.log;
    EXPECT_TRUE(out.log.ends_with("iswflac 1 iswflth 1\n")) << out.log;
    EXPECT_EQ(wf.read("bh-anisocoef-hrefer.tmp"), end_record);
    EXPECT_EQ(wf.read("hs-fehys-hresl.tmp"), end_record);
    wf.write("bh-anisocoef-hrefer.org", "");
    out = run(0, {});
    ASSERT_EQ(out.status, 0) << out.log;
    EXPECT_TRUE(out.log.starts_with(in_func)) << out.log;

    // In the loop a switched-on input must be there; a switched-off one is
    // not looked for.
    std::filesystem::remove(wf.file("bh-tableh-data.tmp"));
    out = run(0, {});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.log, selka_test::cant_open_log("bh-tableh-data.tmp"));
    out = run(0, {1, 0});
    EXPECT_EQ(out.status, 0) << out.log;
    std::filesystem::remove(wf.file("bh-anisocoef-data.tmp"));
    out = run(0, {1, 0});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.log, selka_test::cant_open_log("bh-anisocoef-data.tmp"));

    // A solver that wrote no element results.
    std::filesystem::remove(wf.file("sc-eresl-struct.tmp"));
    out = run(0, {0, 0});
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.log, selka_test::cant_open_log("sc-eresl-struct.tmp"));
}
