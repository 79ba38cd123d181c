// Whole runs of a stranded coil driven through its circuit against the same
// coil carrying a prescribed current: the harmonic branch current
// V / (R + j omega L) with L from the flux linkage of the current-driven run,
// backward-Euler RL steps of transolv, and a diode in the coil's branch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <map>
#include <string>

#include "coil_fixture.hpp"
#include "felm_struct.hpp"
#include "road_fixture.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace coil_test;

namespace {

constexpr double i_ref = 3.0;   // turn current of the reference runs
constexpr double rel = 1e-6;    // agreement of the coupled and the reference runs

// Largest |a| over the nodes.
double peak(const std::map<int, cplx>& a)
{
    double p = 0.0;
    for (const auto& [nog, v] : a)
        p = std::max(p, std::abs(v));
    return p;
}

// Every node potential of `got` against scale times `ref`, within rel of
// the largest.
void expect_scaled(const std::map<int, cplx>& got, const std::map<int, cplx>& ref, cplx scale)
{
    ASSERT_EQ(got.size(), ref.size());
    const double tol = rel * peak(got);
    for (const auto& [nog, v] : ref)
        EXPECT_LT(std::abs(got.at(nog) - scale * v), tol) << "node " << nog;
}

std::map<int, cplx> nodal_a(const WorkFolder& wf, bool harmonic)
{
    return road_test::read_nresl(wf.read(harmonic ? "as-nresl-struct.tmp" : "at-nresl-struct.tmp"),
                                 harmonic);
}

// The element records after the circuit step: the coil's sides carry the
// solved turn current times the turn density, every other element none.
template <class Felm>
void expect_coil_j0(const WorkFolder& wf, const char* name, cplx I)
{
    const auto recs = road_test::read_eresl<Felm>(wf.read(name));
    ASSERT_EQ(recs.size(), static_cast<std::size_t>(nx * ny));
    for (const Felm& f : recs) {
        const double w = f.nop == 2 ? density : f.nop == 3 ? -density : 0.0;
        EXPECT_LT(std::abs(cplx(f.j0[2]) - w * I), rel * density * std::abs(I)) << "element " << f.noe;
    }
}

// The harmonic runs at 50 Hz.
constexpr double freq = 50.0;
const double omega = freq * 6.2831852;   // the control record's omega

void run_harmsolv(WorkFolder& wf, const Model& m, int dim)
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "as");
    wf.write("as-cntl-data.txt", as_cntl(m, freq));
    wf.write("t-dimension-data.txt", std::to_string(dim) + "\n");
    ASSERT_EQ(wf.run("harmsolv"), 0) << wf.read("harmsolv.log");
}

// The current-driven reference of one analysis: its node potentials and the
// coil's inductance, flux linkage over turn current.
struct Reference {
    std::map<int, cplx> a;
    double L = 0.0;
};

Reference harmonic_reference(int dim)
{
    Reference r;
    WorkFolder wf;
    const Model m = coil_model(i_ref, dim);
    run_harmsolv(wf, m, dim);
    r.a = nodal_a(wf, true);
    const cplx psi = flux_linkage(m, r.a, dim);
    EXPECT_LT(std::abs(psi.imag()), 1e-12 * std::abs(psi.real()));
    r.L = psi.real() / i_ref;
    return r;
}

Reference transient_reference()
{
    Reference r;
    WorkFolder wf;
    r.L = transient_coil_inductance(wf, i_ref);
    r.a = nodal_a(wf, false);
    return r;
}

// The turn current of a circuit solution file: the first value after nvolt.
cplx harmonic_current(const WorkFolder& wf)
{
    const std::string s = wf.read("t-voltc-solution.tmp");
    EXPECT_EQ(selka_test::i32_at(s, 0), 1);
    return {selka_test::f64_at(s, 4), selka_test::f64_at(s, 12)};
}

double transient_current(const WorkFolder& wf)
{
    const std::string s = wf.read("t-voltr-solution.tmp");
    EXPECT_EQ(selka_test::i32_at(s, 0), 1);
    return selka_test::f64_at(s, 4);
}

// A folder ready for transolv steps of the coil in its circuit: the model
// without sources, and circdrv's circuit files of a transient analysis.
void prepare_transient_circuit(WorkFolder& wf, const CoilBranch& b)
{
    write_transient_model(wf, coil_model(0.0));
    wf.write("t-cntl-data.txt", master_cntl(1, 0.0));
    wf.write("t-volt-data.txt", coil_circuit(b));
    ASSERT_EQ(wf.run("circdrv"), 0) << wf.read("circdrv.log");
    ASSERT_TRUE(wf.exists("t-voltp-solution.tmp")) << wf.read("circdrv.log");
}

} // namespace

// The discrete inductance both kinds of run share, against the closed-form
// one-dimensional field (the discretisation error of 4 elements across a
// side) and between the harmonic and transient assemblies.
TEST(CoupledPhysics, CoilInductanceFromFluxLinkage)
{
    const Reference hr = harmonic_reference(0);
    const Reference tr = transient_reference();
    const double exact = coil_inductance_exact();
    // Galerkin energy lies below the exact one.
    EXPECT_LT(hr.L, exact);
    EXPECT_GT(hr.L, 0.98 * exact);
    EXPECT_NEAR(tr.L, hr.L, rel * hr.L);
}

// harmsolv runs circdrv, circmat and circvec on the coil's circuit: the
// branch current is V / (R + j omega L) and the field is the reference field
// scaled by I / i_ref, in the planar and the axisymmetric model.
TEST(CoupledPhysics, HarmonicCoilCurrentFollowsItsImpedance)
{
    for (int dim : {0, 1}) {
        SCOPED_TRACE(dim);
        const Reference ref = harmonic_reference(dim);
        CoilBranch b;
        b.V = 10.0;
        b.phase = 30.0;
        b.R = 5.0;
        b.dim = dim;
        // Both parts of the impedance matter.
        EXPECT_GT(omega * ref.L, 0.5 * b.R);
        EXPECT_LT(omega * ref.L, 2.0 * b.R);

        WorkFolder wf;
        const Model m = coil_model(0.0, dim);
        wf.write("t-cntl-data.txt", master_cntl(2, freq, dim));
        wf.write("t-volt-data.txt", coil_circuit(b));
        run_harmsolv(wf, m, dim);
        const std::string log = wf.log("harmsolv.log");
        EXPECT_NE(log.find("    === execute circvec.exe ===\n"), std::string::npos);
        EXPECT_NE(log.find("    === func. as_ch_felm_struct_voltc ===\n"), std::string::npos);

        const cplx V = std::polar(b.V, b.phase * 0.017453292222222222);
        const cplx expect = V / cplx(b.R, omega * ref.L);
        const cplx I = harmonic_current(wf);
        EXPECT_LT(std::abs(I - expect), rel * std::abs(expect)) << I << " vs " << expect;
        const auto a = nodal_a(wf, true);
        expect_scaled(a, ref.a, I / i_ref);
        expect_coil_j0<as_felm>(wf, "as-felm-struct.tmp", I);
        // The coupled field's own flux linkage closes the circuit equation.
        EXPECT_LT(std::abs(b.R * I + cplx(0, omega) * flux_linkage(m, a, dim) - V), rel * b.V);
    }
}

// Two transolv steps of the coil with an outer inductance: the circuit
// matrix and vector of each step are what circmatr and circvecr write for
// backward Euler on the outer inductance, R + Le/dt and V + (Le/dt) I_prev;
// the field adds its part through the coupling terms and the previous
// potentials. I_n = (V + (L/dt) I_{n-1}) / (R + L/dt), L = Le + the coil's.
TEST(CoupledPhysics, TransientCoilStepsFollowBackwardEuler)
{
    const Reference ref = transient_reference();
    const double dt = 2e-3, V = 12.0, R = 5.0, Le = 0.01;
    const double L = Le + ref.L;
    ASSERT_GT(ref.L / dt, 0.5 * R);

    WorkFolder wf;
    const Model m = coil_model(0.0);
    CoilBranch b;
    b.V = V;
    b.R = R;
    b.L = Le;
    prepare_transient_circuit(wf, b);

    // Step 1 from rest: no previous potentials, zero current before.
    write_voltr_system(wf, R + Le / dt, V);
    run_transolv(wf, m, 0, dt);
    const double I1 = transient_current(wf);
    const double expect1 = V / (R + L / dt);
    EXPECT_LT(std::abs(I1 - expect1), rel * expect1) << I1 << " vs " << expect1;
    expect_scaled(nodal_a(wf, false), ref.a, I1 / i_ref);

    // Step 2 from step 1, handed over as the time-stepping driver does.
    wf.write("at-npresl-struct.tmp", wf.read("at-nresl-struct.tmp"));
    wf.write("t-voltp-solution.tmp", wf.read("t-voltr-solution.tmp"));
    write_voltr_system(wf, R + Le / dt, V + Le / dt * I1);
    run_transolv(wf, m, 1, dt);
    const double I2 = transient_current(wf);
    const double expect2 = (V + L / dt * I1) / (R + L / dt);
    EXPECT_LT(std::abs(I2 - expect2), rel * expect2) << I2 << " vs " << expect2;
    EXPECT_GT(I2, 1.2 * I1);
    expect_scaled(nodal_a(wf, false), ref.a, I2 / i_ref);
    expect_coil_j0<at_felm>(wf, "at-felm-struct.tmp", I2);
}

namespace {

// A diode in the coil's branch, one step from rest: 5 V through R and the
// coil, table with a reverse segment of 1e6 ohm and forward segments to
// (1 V, 20 A).
struct DiodeRun {
    double I = 0.0;         // branch current
    double Vd = 0.0;        // the diode's voltage in its own direction
    double epsi = 0.0;      // the loop's tolerance on the current
    double table_i = 0.0;   // the table current at Vd
    int iterations = 0;
    double last_eps = -1.0;
    std::map<int, cplx> a;
};

constexpr double diode_V = 5.0, diode_R = 1.0, diode_dt = 0.01;

double table_current(const CoilBranch& b, double v)
{
    // Linear on the segment that holds v, extrapolated beyond the ends.
    std::size_t s = 1;
    while (s + 1 < b.table.size() && b.table[s].first < v)
        ++s;
    const auto [v0, i0] = b.table[s - 1];
    const auto [v1, i1] = b.table[s];
    return i0 + (i1 - i0) / (v1 - v0) * (v - v0);
}

DiodeRun run_diode(int sign, double eps, double L)
{
    CoilBranch b;
    b.V = diode_V;
    b.R = diode_R;
    b.diode_sign = sign;
    b.table = {{-10.0, -1e-5}, {0.0, 0.0}, {0.6, 0.5}, {0.8, 3.0}, {1.0, 20.0}};
    b.itermax = 1000;
    b.eps = eps;
    WorkFolder wf;
    prepare_transient_circuit(wf, b);
    write_voltr_system(wf, diode_R, diode_V);
    run_transolv(wf, coil_model(0.0), 0, diode_dt);

    DiodeRun r;
    r.I = transient_current(wf);
    r.a = nodal_a(wf, false);
    // Branch: (R + L/dt) I + sign Vd = V, the diode carrying sign I.
    r.Vd = sign * (diode_V - (diode_R + L / diode_dt) * r.I);
    r.table_i = table_current(b, r.Vd);
    r.epsi = (b.table.back().second - b.table.front().second) * b.eps;
    const std::string report = wf.read("t-voltr-result.txt");
    for (std::size_t at = 0; (at = report.find("=== iter no. for diode ===", at)) != std::string::npos;
         ++at)
        ++r.iterations;
    const std::size_t at = report.rfind("eps = ");
    if (at != std::string::npos)
        r.last_eps = std::atof(report.c_str() + at + 6);
    return r;
}

} // namespace

// Forward, the converged current lies on the table within the loop's
// tolerance (1e-6 of the table's current span), on the segment
// (0.6 V, 0.5 A)-(0.8 V, 3 A), which the loop reaches from its start on the
// last one. Reversed (tolerance 1e-9 of the span, below the leakage), the
// diode blocks: the current is the reverse-segment leakage at about -5 V.
TEST(CoupledPhysics, DiodeInTheCoilBranch)
{
    const Reference ref = transient_reference();
    const double L = ref.L;

    const DiodeRun fwd = run_diode(1, 1e-6, L);
    EXPECT_GT(fwd.iterations, 1);
    EXPECT_LT(fwd.iterations, 1000);
    EXPECT_LE(fwd.last_eps, fwd.epsi);
    EXPECT_GT(fwd.Vd, 0.6);
    EXPECT_LT(fwd.Vd, 0.8);
    EXPECT_LE(std::abs(fwd.I - fwd.table_i), fwd.epsi) << fwd.I << " vs " << fwd.table_i;
    expect_scaled(fwd.a, ref.a, fwd.I / i_ref);

    const DiodeRun rev = run_diode(-1, 1e-9, L);
    EXPECT_LT(rev.iterations, 1000);
    EXPECT_LE(rev.last_eps, rev.epsi);
    EXPECT_NEAR(rev.Vd, -diode_V, 1e-3);
    // The diode carries -I.
    EXPECT_LE(std::abs(-rev.I - rev.table_i), rev.epsi) << rev.I << " vs " << rev.table_i;
    EXPECT_GT(rev.I, 0.0);
    EXPECT_LT(rev.I, 1e-5);
    EXPECT_GT(fwd.I, 1e5 * rev.I);
}
