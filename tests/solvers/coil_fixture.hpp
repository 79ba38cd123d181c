// A stranded coil in a slot-like strip for the coupled end-to-end runs: the
// model, the circuit text that drives it through circdrv, the master control
// file of the circuit programs, the analysis control files, and the coil's
// flux linkage computed from node potentials.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <map>
#include <string>

#include "model_writer.hpp"
#include "road_fixture.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace coil_test {

using cplx = std::complex<double>;

// A strip of 24 x 2 squares of 5 mm with A = 0 at both ends: the go side
// of the coil (property 2) in columns 4-7, the return side (property 3) in
// columns 16-19, air (property 1) elsewhere. The field is one-dimensional in
// x, which gives a closed-form inductance to check the discrete one against.
constexpr double h = 0.005;
constexpr int nx = 24, ny = 2;
constexpr int go_col = 4, back_col = 16, side_cols = 4;
constexpr double turns = 100.0;
constexpr double depth = 0.5;   // the coil's length along z: the coupling factor c7
// Turns per square metre of one side: the stored branch weight.
constexpr double density = turns / (side_cols * ny * h * h);

// The model's dimension code: 0 planar, 1 axisymmetric with the strip
// between r = r_axi and r_axi + nx h.
constexpr double r_axi = 0.05;

inline double strip_start(int dim)
{
    return dim == 1 ? r_axi : 0.0;
}

// The coupling factor c7 of the coil's branch: its length along z in the
// planar model, 2 pi in the axisymmetric one (the flux through a turn at r is
// 2 pi r A).
inline double coupling_factor(int dim)
{
    return dim == 1 ? 2.0 * road_test::pi : depth;
}

// The coil model; with i_ref != 0 the sides carry the current density of
// i_ref amperes in each turn (the current-driven reference run).
inline selka_test::Model coil_model(double i_ref, int dim = 0)
{
    selka_test::Model m = selka_test::strip_model(nx, ny, strip_start(dim), nx * h, ny * h);
    for (auto& e : m.elems) {
        const int col = (e.noe - 1) % nx;
        if (col >= go_col && col < go_col + side_cols)
            e.nop = 2;
        else if (col >= back_col && col < back_col + side_cols)
            e.nop = 3;
    }
    selka_test::ModelProp go{2}, back{3};
    go.j0 = i_ref * density;
    back.j0 = -i_ref * density;
    m.props.push_back(go);
    m.props.push_back(back);
    for (int row = 0; row <= ny; ++row) {
        m.fixes.push_back({row * (nx + 1) + 1, 0.0, 0.0});
        m.fixes.push_back({row * (nx + 1) + nx + 1, 0.0, 0.0});
    }
    return m;
}

// The inductance of the coil in the exact one-dimensional field: with
// J = +-density I in the sides and no net flux between the fixed ends,
// H(x)/(density I) is -2h outside the sides, +2h between them and linear
// across each side, so L = mu0 density^2 depth (ny h) integral of that squared.
inline double coil_inductance_exact()
{
    const double a = side_cols * h / 2.0;   // the profile's plateau value
    const double outer = (nx - 2 * side_cols - (back_col - go_col - side_cols)) * h;
    const double inner = (back_col - go_col - side_cols) * h;
    const double ramps = 2.0 * side_cols * h / 3.0;   // integral of a ramp squared, over a^2
    const double profile = a * a * (outer + inner + ramps);
    return road_test::mu0 * density * density * depth * ny * h * profile;
}

// The flux linkage of the coil from node potentials: the coupling factor
// times the integral of the branch weight times A over both sides (times r
// in the axisymmetric model), the integral the unit-source load of the
// assembly takes. On a rectangle of the strip the bilinear A integrates to
// the area over 4 times its corner values; with the factor r, corner i
// weighs h^2 (2 r_i + r_o) / 12, r_o the element's other radius.
inline cplx flux_linkage(const selka_test::Model& m, const std::map<int, cplx>& a, int dim = 0)
{
    std::map<int, double> x;
    for (const auto& n : m.nodes)
        x[n.nog] = n.x;
    cplx sum = 0.0;
    for (const auto& e : m.elems) {
        const double w = e.nop == 2 ? density : e.nop == 3 ? -density : 0.0;
        if (w == 0.0)
            continue;
        const double r0 = x.at(e.nodes[0]), r1 = x.at(e.nodes[1]);
        for (int nog : e.nodes) {
            const double ri = x.at(nog), ro = ri == r0 ? r1 : r0;
            const double weight = dim == 1 ? h * h * (2.0 * ri + ro) / 12.0 : h * h / 4.0;
            sum += w * weight * a.at(nog);
        }
    }
    return coupling_factor(dim) * sum;
}

// Line 1 of an analysis control file: 10 properties, maxedg 2.
inline std::string limits_line(const selka_test::Model& m)
{
    const int maxnog = selka_test::model_maxnog(m);
    return std::to_string(maxnog) + " " + std::to_string(selka_test::model_maxfelm(m)) + " 0 10 " +
           std::to_string(maxnog) + " 40 2\n";
}

// ICCG with a tolerance far below the checks' 1e-6.
inline const char* solver_lines = "1 1\n5000 1e-14 1.0\n0 0\n";

// "as-cntl-data.txt" at frequency f.
inline std::string as_cntl(const selka_test::Model& m, double f)
{
    char line[64];
    std::snprintf(line, sizeof line, "0 0 %.6f\n", f);
    return limits_line(m) + "1 1 0 0 0 0 0\n" + line + solver_lines;
}

// "at-cntl-data.txt" with iswtrans and the time step.
inline std::string at_cntl(const selka_test::Model& m, int iswtrans, double dt)
{
    char line[64];
    std::snprintf(line, sizeof line, "%d %.10e\n", iswtrans, dt);
    return limits_line(m) + "1 1 0 0 0 0 0\n" + line + solver_lines;
}

// The twelve lines of "t-cntl-data.txt" the circuit programs read: analysis
// kind (1 transient, 2 harmonic), dimension code, 10 properties, frequency f.
inline std::string master_cntl(int kind, double f, int dim = 0)
{
    char last[64];
    std::snprintf(last, sizeof last, "%.6f\n", f);
    return std::to_string(kind) + " " + std::to_string(dim) + "\n56 41 0 0 10 3\n56 20 2 1\n0 0 0 0 0 0 0\n"
                                  "0 0 0 0 0 0 0\n1 1\n1000 2\n2000 1e-13 1.0 1 1 0.5\n"
                                  "0 1e-10\n0 1e-4 1 0.5\n0 0.25 1 0\n" +
           last;
}

// The coil as branch 1 of "t-volt-data.txt": source V at phase (degrees),
// resistance R, inductance outside the model L, the coupling factor of the
// dimension code; both sides list the branch along z with the turn
// density as weight (negative on the return side). With diode_sign != 0
// the branch holds diode table 1 in that direction.
struct CoilBranch {
    double V = 0.0, phase = 0.0, R = 0.0, L = 0.0;
    int dim = 0;
    int diode_sign = 0;
    // Diode table points (v, i), rising, and the iteration settings.
    std::vector<std::pair<double, double>> table;
    int itermax = 100;
    double eps = 0.0;
};

inline std::string coil_circuit(const CoilBranch& b)
{
    char buf[256];
    std::string s;
    if (b.diode_sign != 0) {
        std::snprintf(buf, sizeof buf, "  10 %d %d %.10g\n", static_cast<int>(b.table.size()) + 2,
                      b.itermax, b.eps);
        s += buf;
    } else {
        s += "  10\n";
    }
    for (int nop : {2, 3}) {
        std::snprintf(buf, sizeof buf, "  %d 1 0\n  1 1\n  0 0 0 1 %.10g\n  0 0\n", nop,
                      nop == 2 ? density : -density);
        s += buf;
    }
    s += "  0 0 0\n";
    std::snprintf(buf, sizeof buf, "  1 %.10g %.10g %.10g %.10g 0.0 0.0 %.10g\n", b.V, b.phase, b.R,
                  b.L, coupling_factor(b.dim));
    s += buf;
    if (b.diode_sign != 0) {
        std::snprintf(buf, sizeof buf, "  0 0 1 %d\n", b.diode_sign);
        s += buf;
    } else {
        s += "  0 0\n";
    }
    s += "0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
    if (b.diode_sign != 0) {
        s += "  1\n";
        int id = 0;
        for (const auto& [v, i] : b.table) {
            std::snprintf(buf, sizeof buf, "  %d %.10g %.10g\n", ++id, v, i);
            s += buf;
        }
        s += "  0 0 0\n  0\n";
    }
    return s;
}

// The coil model's texts for transolv, planar.
inline void write_transient_model(const selka_test::WorkFolder& wf, const selka_test::Model& m)
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "at");
    wf.write("t-dimension-data.txt", "0\n");
}

// One transolv step in a folder that holds the model texts.
inline void run_transolv(selka_test::WorkFolder& wf, const selka_test::Model& m, int iswtrans,
                         double dt)
{
    wf.write("at-cntl-data.txt", at_cntl(m, iswtrans, dt));
    ASSERT_EQ(wf.run("transolv"), 0) << wf.read("transolv.log");
}

// The planar coil's inductance in transolv's field, flux linkage over turn
// current, from one step of the coil carrying i_ref in each turn in wf.
inline double transient_coil_inductance(selka_test::WorkFolder& wf, double i_ref)
{
    const selka_test::Model m = coil_model(i_ref);
    write_transient_model(wf, m);
    run_transolv(wf, m, 0, 1e-3);
    return flux_linkage(m, road_test::read_nresl(wf.read("at-nresl-struct.tmp"), false)).real() /
           i_ref;
}

// What circmatr and circvecr write for a one-unknown circuit:
// "t-voltr-matrix.tmp" (int32 1, the one entry) and "t-voltr-vector.tmp"
// (int32 1, the one value).
inline void write_voltr_system(const selka_test::WorkFolder& wf, double f, double b)
{
    wf.write("t-voltr-matrix.tmp", selka_test::Bytes{}.i32(1).f64(f).s);
    wf.write("t-voltr-vector.tmp", selka_test::Bytes{}.i32(1).f64(b).s);
}

} // namespace coil_test
