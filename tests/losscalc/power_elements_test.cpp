// The power step on single elements: every kind's formulas, the phase and
// the planar masking, the time step, impressed fields turned from a local
// system, and the files it writes.
#include <cmath>
#include <functional>

#include "losscalc_fixture.hpp"

using namespace losscalc_test;

namespace {

// Builds a table of one-element models whose powers can be worked out by hand and runs the power
// step on each. cases() sets field vectors and control settings beside the powers they must give.
// The test takes the base control values for the kind and dimension, lets the case change them,
// writes the inputs into a new work folder, runs the step, then compares the log and the first
// power record. Harmonic cases give means over a cycle unless a phase is switched on, which gives
// the products at that instant.
const double deg = 0.017453292222222222;

struct ElemCase {
    const char* name;
    std::function<void(pw_cntl&)> set;   // kind and dimension come first
    int kind, dimension;
    std::string felm, eresl;
    Powers expect;
    std::string epresl = {};
    std::string lcs = lcs_end();
    std::string propev = propev_end();
    V3 centre = {};
    const char* notes = "";
    double tol = 1e-12;
};

const std::string head = "    === func. pw_calc_felm_power ===\n"
                         "    === in func. pw_calc_felm_power ===\n";
const char* dt_notes = "      Note. time step(delta_t) is changed \n"
                       "            as delta_t = 1.0. \n";

std::vector<ElemCase> cases()
{
    const cplx j(0, 1);
    const auto none = [](pw_cntl&) {};
    std::vector<ElemCase> v;
    // Without a phase the harmonic fields are peak values and em is a cycle mean: 0.25 Re(h b*) =
    // 0.25 * 2 * 1 = 0.5.
    v.push_back({"complex em", none, 2, 0, as_felm(1, 204, 1),
                 as_eresl(1, {1, 0, 0}, {2, 0, 0}), {.em = 0.5}});
    // The mean of h db/dt is 0.5 * 2 * 10 = 10. It needs h a quarter cycle ahead of b; with both
    // in phase it would be 0.
    v.push_back({"complex pm", [](pw_cntl& pc) { pc.omega = 10; }, 2, 0, as_felm(1, 204, 1),
                 as_eresl(1, {1, 0, 0}, {2.0 * j, 0, 0}), {.pm = 10}});
    // b(t) = 1, h(t) = 2, db/dt = -10 * 3.
    v.push_back({"phase 0",
                 [](pw_cntl& pc) {
                     pc.omega = 10;
                     pc.isw_phase = 1;
                 },
                 2, 0, as_felm(1, 204, 1), as_eresl(1, {1.0 + 3.0 * j, 0, 0}, {2.0 + 5.0 * j, 0, 0}),
                 {.em = 1, .pm = -60}});
    // b(t) = -3, h(t) = -5, db/dt = -10 * 1; cos of the suite's 90 degrees
    // is 2.7e-8.
    ElemCase ninety{"phase 90",
                    [](pw_cntl& pc) {
                        pc.omega = 10;
                        pc.isw_phase = 1;
                        // deg is 3.1415926 / 180, so this angle is 2.7e-8 short of a right angle
                        // and a trace of the real parts stays in b(t) and h(t).
                        pc.phase = 90 * deg;
                    },
                    2, 0, as_felm(1, 204, 1),
                    as_eresl(1, {1.0 + 3.0 * j, 0, 0}, {2.0 + 5.0 * j, 0, 0}),
                    {.em = 7.5, .pm = 50}};
    // That trace moves em by about 1.5e-7, far more than the default tolerance lets through.
    ninety.tol = 1e-6;
    v.push_back(ninety);
    // Planar: B and H lose z, currents and fields keep only z.
    const std::string mixed = as_eresl(1, {1, 0, 7}, {2, 0, 9}, {4, 0, 2}, {1, 1, 5}, {3, 0, 3});
    // pe = 0.5 * 5 * 3 and pj = 0.5 * 2 * 3 come from z alone, while em = 0.25 * 2 * 1 leaves out
    // the 7 * 9 of z.
    v.push_back({"planar mask", none, 2, 0, as_felm(1, 204, 1), mixed,
                 {.em = 0.5, .pe = 7.5, .pj = 3}});
    v.push_back({"axisymmetric mask", none, 2, 1, as_felm(1, 203, 1), mixed,
                 {.em = 0.5, .pe = 7.5, .pj = 3}});
    // With no mask em = 0.25 * (2 + 63), pe = 0.5 * (3 + 15) and pj = 0.5 * (12 + 6).
    v.push_back({"solid keeps all", none, 2, 2, as_felm(1, 308, 1), mixed,
                 {.em = 16.25, .pe = 9, .pj = 9}});
    // Without a previous step the field counts as rising from zero: pm = (h / 2)(b / delta_t) = 3
    // * 2 + 4 * 4 = 22, with delta_t replaced by 1.
    ElemCase no_dt{"kind 0 delta_t 0", none, 0, 0, sc_felm(1, 204, 1),
                   sc_eresl(1, {2, 4, 0}, {6, 8, 0}), {.em = 22, .pm = 22}};
    no_dt.notes = dt_notes;
    v.push_back(no_dt);
    // db/dt = ((2 - 1), (4 - 1)) / 0.5, h_avg = ((6 + 2), (8 + 0)) / 2.
    ElemCase prev{"kind 0 previous step",
                  [](pw_cntl& pc) {
                      pc.isw_prev = 1;
                      pc.delta_t = 0.5;
                  },
                  0, 0, sc_felm(1, 204, 1), sc_eresl(1, {2, 4, 0}, {6, 8, 0}),
                  {.em = 22, .pm = 32}};
    // pm = 2 * 4 + 6 * 4 = 32, but em takes the present fields only and stays 22.
    prev.epresl = sc_eresl(1, {1, 1, 0}, {2, 0, 0});
    v.push_back(prev);
    // Transient planar: j0 and e0 keep z; p0 = e0z jcz.
    ElemCase transient{"kind 1 planar", [](pw_cntl& pc) { pc.delta_t = 0.5; }, 1, 0,
                       at_felm(1, 204, 1, {1, 1, 5}),
                       at_eresl(1, {1, 0, 0}, {2, 0, 0}, {0, 0, 2}, {0, 0, 3}),
                       {.em = 1, .pm = 2, .pj = 28, .p0 = 7}};
    // The imaginary parts play no role in a transient run: in z, ec = 1 + 3 and jc = 5 + 2, so pj
    // = 28.
    transient.propev = propev(1, 0, {6.0 + 9.0 * j, 8, 1.0 + 4.0 * j}, 0) + propev_end();
    v.push_back(transient);
    // pj = 0.5 * (1 * 6 + 2 * 8) = 11; p0 equals it because the result record's own e is zero.
    ElemCase solid{"impressed field", none, 2, 2, as_felm(1, 308, 1, {1, 2, 0}),
                   as_eresl(1, {}, {}), {.pj = 11, .p0 = 11}};
    solid.propev = propev(1, 0, {6, 8, 0}, 0) + propev_end();
    v.push_back(solid);
    // At 90 degrees e0 and j0 become minus their imaginary parts.
    ElemCase phased{"impressed field at a phase",
                    [](pw_cntl& pc) {
                        pc.isw_phase = 1;
                        pc.phase = 90 * deg;
                    },
                    2, 2, as_felm(1, 308, 1, {3.0 + 5.0 * j, 0, 0}), as_eresl(1, {}, {}),
                    {.pj = 10, .p0 = 10}};
    // An instant's product carries no factor 0.5: (-5) * (-2) = 10.
    phased.propev = propev(1, 0, {1.0 + 2.0 * j, 0, 0}, 0) + propev_end();
    phased.tol = 1e-6;
    v.push_back(phased);
    // Radial 1 + 1j and tangential 2 at (0, 2, 0): global (-2, 1 + 1j, 0).
    ElemCase cyl{"cylindrical system", none, 2, 2,
                 as_felm(1, 308, 1, {3.0 + 4.0 * j, 5.0 + 6.0 * j, 0}), as_eresl(1, {}, {}),
                 {.pj = 2.5, .p0 = 2.5}};
    // The last argument picks local system 1. Only the impressed field is turned, j0 is already
    // global: 0.5 * (3 * -2 + 5 * 1 + 6 * 1) = 2.5.
    cyl.propev = propev(1, 0, {1.0 + 1.0 * j, 2, 0}, 1) + propev_end();
    cyl.lcs = lcs(1, 1) + lcs_end();
    cyl.centre = {0, 2, 0};
    v.push_back(cyl);
    // A property without an impressed field: ec = e.
    ElemCase other{"other property", none, 2, 2, as_felm(1, 308, 2, {1, 2, 0}),
                   as_eresl(1, {}, {}, {}, {}, {3, 0, 0}), {.pj = 1.5}};
    other.propev = propev(1, 0, {6, 8, 0}, 0) + propev_end();
    v.push_back(other);
    // This kind keeps x and y in a planar model, where the harmonic kind would keep z: pj = 2 * 4
    // + 3 * 5.
    v.push_back({"current flow in the plane", none, 3, 0, sc_felm(1, 204, 1),
                 sc_eresl(1, {2, 3, 0}, {4, 5, 0}), {.pj = 23}});
    return v;
}

void expect_near(double got, double want, double tol, const char* what)
{
    // The tolerance is relative for expected values above 1 and absolute below, so an expected 0
    // still has a usable margin.
    EXPECT_NEAR(got, want, tol * std::max(1.0, std::abs(want))) << what;
}

} // namespace

TEST(PowerElements, TableOfSingleElements)
{
    for (const ElemCase& c : cases()) {
        SCOPED_TRACE(c.name);
        pw_cntl pc = base_cntl(c.kind, c.dimension);
        c.set(pc);
        WorkFolder wf;
        write_power_inputs(wf, c.kind, c.felm + felm_end(c.kind), c.eresl,
                           cntr(1, c.centre) + end_i32(), c.lcs, c.propev);
        if (!c.epresl.empty())
            wf.write(pw_kind_file_names(c.kind).epresl, c.epresl);
        const selka_test::Outcome o = run_power(wf, pc);
        ASSERT_EQ(o.status, 0) << o.log;
        EXPECT_EQ(o.log, head + c.notes);
        const std::vector<Powers> p = read_powers(wf.read("pw-eresl-struct.tmp"));
        ASSERT_EQ(p.size(), 2u);
        // All five powers are compared, so one that a case leaves out of expect is checked as
        // well.
        expect_near(p[0].em, c.expect.em, c.tol, "em");
        expect_near(p[0].pm, c.expect.pm, c.tol, "pm");
        expect_near(p[0].pe, c.expect.pe, c.tol, "pe");
        expect_near(p[0].pj, c.expect.pj, c.tol, "pj");
        expect_near(p[0].p0, c.expect.p0, c.tol, "p0");
        EXPECT_EQ(p[0].noe, 1);
    }
}
