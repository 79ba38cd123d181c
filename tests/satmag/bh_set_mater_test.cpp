// One material update on the files a satmag run prepared: the element
// records of the solver results are checked before they index anything, and
// settings that must not matter leave the tensors unchanged.
#include <gtest/gtest.h>

#include <cstring>

#include "resl_records.hpp"
#include "satmag_fixture.hpp"
#include "satmag_steps.hpp"

using selka_test::WorkFolder;
using namespace satmag_test;

namespace {

// The settings satmag reads for the scalar strip of write_strip.
cntl strip_cntl(int maxfelm)
{
    cntl c;
    c.isw_analysis = 0;
    c.maxprp = 2;
    c.maxfelm = maxfelm;
    c.maxtdat = 20;
    c.isproptv = 1;
    return c;
}

std::string eresl_bytes(const std::vector<sc_eresl>& recs)
{
    std::string s(recs.size() * sizeof(sc_eresl), '\0');
    std::memcpy(s.data(), recs.data(), s.size());
    return s;
}

sc_eresl elem(int noe, int type, int nop)
{
    sc_eresl r;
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
        wf.write("sc-eresl-struct.tmp", eresl_bytes(t.recs));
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
        EXPECT_EQ(wf.run("satmag"), 0) << wf.read("satmag.log");
        return wf.read(s.kind == 2 ? "as-proptv-struct.tmp" : "sc-proptv-struct.tmp");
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
