// The front end's electromagnetic step from the splitter on: the model
// preparer's text inputs and struct files written by the fixture, then
// inpsplit, harmsolv, losscalc and reswrite in one folder.
#include <array>
#include <cmath>

#include "../solvers/results_fixture.hpp"
#include "losscalc_fixture.hpp"
#include "resl_records.hpp"

using namespace losscalc_test;

namespace {

using resl_test::fmt;

// A planar 3 x 2 grid of quadrilaterals, 10 mm cells: the left column is a
// coil (region 2, J0, no conductivity), the rest a conductor (region 1).
const int nx = 3, ny = 2;
// Twelve nodes and six elements; every record count and file size checked below follows from these
// two.
const int n_nodes = (nx + 1) * (ny + 1), n_elems = nx * ny;
const double cell_mm = 10.0, freq = 50.0, j_coil = 1e6, sigma = 1e7;
// Uses pi cut to seven decimals. This value is written on the diagonal of every element's
// permeability tensor.
const double mu = 4.0e-7 * 3.1415926;
const char* title = "Chain test, planar coil and plate";

// Elements are numbered from 1 along x first, so the remainder by nx gives the column: elements 1
// and 4 are the coil, 2, 3, 5 and 6 the plate.
int region_of(int noe)
{
    return (noe - 1) % nx == 0 ? 2 : 1;
}
// Takes column and row from 0 and returns a node number from 1, with nx + 1 nodes to a row: (1, 1)
// gives 1 * 4 + 1 + 1 = 6.
int node_of(int i, int j)
{
    return j * (nx + 1) + i + 1;
}
// Inverts the element numbering to column and row, then walks the corners counter-clockwise from
// the lower left. Element 5 is column 1, row 1 and has nodes 6, 7, 11, 10. Both mesh files take
// their connectivity from here, so they cannot disagree.
std::array<int, 4> corners(int noe)
{
    const int i = (noe - 1) % nx, j = (noe - 1) / nx;
    return {node_of(i, j), node_of(i + 1, j), node_of(i + 1, j + 1), node_of(i, j + 1)};
}

void write_front_end_files(const WorkFolder& wf)
{
    wf.write("Ana.csv", std::string(title) + "\n2DIM\n");
    std::string msh = "TITL\n" + fmt("%-80s", title) + "\nMSIZ\n" +
                      fmt("%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d\n", n_elems, n_nodes,
                          1, 1, n_elems, n_nodes, 1, 1, 4, 1, 1, 1) +
                      "GRID\n";
    // Coordinates stay in millimetres here, whereas t-node-data.txt gets the same nodes in metres.
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            msh += fmt("%5d,%14.6E,%14.6E,%14.6E\n", node_of(i, j), i * cell_mm, j * cell_mm, 0.0);
    msh += "   -1\nCONC\n";
    // The region goes in the third column and the four corners follow; the loop must use the same
    // numbering as region_of, which places the coil.
    for (int e = 1; e <= n_elems; ++e) {
        const auto c = corners(e);
        msh += fmt("%5d,%5d,%5d,%5d,%5d,%5d,%5d,%5d\n", e, 204, region_of(e), c[0], c[1], c[2],
                   c[3], 0);
    }
    wf.write("Model.msh", msh + "   -1\n\n");
}

// What the model preparer writes for the splitter and losscalc in
// electromagnetic mode: region r gets property r (temperature column 0)
// and B-H table r; only region 1 conducts.
void write_preparer_texts(const WorkFolder& wf)
{
    // Two properties, one for each region. The limits in the control text are written one above
    // the counts: 13 nodes, 7 elements, 3 properties.
    const int maxprp = 2;
    wf.write("t-dimension-data.txt", "0\n");
    wf.write("ch-curr-data.txt", fmt("%10d%9d%9d%9d%9d\n", 0, 0, 0, 0, 0));
    wf.write("g-celm-data.txt", fmt("%d%2d%2d\n", 0, 0, 0));
    wf.write("t-lcs-data.txt", fmt("%d%2d%2d\n", 0, 0, 0));
    std::string cntl = fmt("%10d%9d%9d\n", 2, 0, 0) +
                       fmt("%10d%9d%9d%9d%9d%9d\n", n_nodes + 1, n_elems + 1, 1, 1, maxprp + 1, 1000) +
                       fmt("%10d%9d%9d%9d\n", 10 * (n_nodes + 1), 100, 10 * (n_elems + 1), 1) +
                       fmt("%10d%9d%9d%9d%9d%9d%9d\n", 1, 1, 1, 1, 1, 1, 1) +
                       fmt("%10d%9d%9d%9d%9d%9d%9d\n", 1, 1, 0, 0, 0, 0, 0) +
                       fmt("%10d%9d\n", 1, 1) + fmt("%10d%9d\n", 100 * (n_nodes + 1), 10) +
                       fmt("%10d % 1.5E % 1.5E%9d%9d % 1.5E\n", 500, 1e-13, 1.2, 1, 1, 0.0) +
                       fmt("%10d % 1.5E\n", 0, 0.0) + fmt("%10d % 1.5E%9d % 1.5E\n", 20, 0.05, 0, 0.0) +
                       fmt("%10d % 1.5E%9d % 1.5E\n", 0, 1.0, 0, 0.0) + fmt(" % 1.5E\n", freq);
    wf.write("t-cntl-data.txt", cntl);
    // The far node of the planar model is held at 0.
    wf.write("t-fixc-data.txt", fmt("%d%2d %1.1lf %1.1lf%2d%2d %1.1lf\n%9d %1.1lf %1.1lf%2d %1.1lf\n",
                                    0, 0, 0.0, 0.0, 0, 0, 0.0, 1, 0.0, 0.0, 0, 0.0) +
                                    fmt("%d %1.1lf %1.1lf%2d %1.1lf\n", 0, 0.0, 0.0, 0, 0.0));
    // Divided by 1000 to give metres, so a cell is 0.01 on a side; the areas and centres checked
    // in the test rest on this.
    std::string nodes;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            nodes += fmt("%8d 0 % 1.7E % 1.7E % 1.7E\n", node_of(i, j), i * cell_mm / 1000,
                         j * cell_mm / 1000, 0.0);
    wf.write("t-node-data.txt", nodes + fmt("%d%2d %1.1E %1.1E %1.1E\n", 0, 0, 0.0, 0.0, 0.0));
    // Each element takes two lines, first number, type and region, then its corners. A line of
    // zeros ends the list.
    std::string felm;
    for (int e = 1; e <= n_elems; ++e) {
        const auto c = corners(e);
        felm += fmt("%8d%4d%6d\n", e, 204, region_of(e)) +
                fmt("%8d%8d%8d%8d\n", c[0], c[1], c[2], c[3]);
    }
    wf.write("t-felm-data.txt", felm + "0 0 0\n");
    // Region number and property number coincide, which is why r serves as both here. The third
    // column of the header line is 1 for the plate alone.
    std::string prop;
    for (int r = 1; r <= 2; ++r) {
        prop += fmt("%10d%9d%9d%9d%9d%9d\n", r, r, r == 1 ? 1 : 0, 0, 0, 0) +
                fmt(" % 1.5E % 1.5E % 1.5E % 1.5E\n", 0.0, 0.0, 0.0, 0.0);
        // One line per direction x, y, z. The current density appears just in the z line of
        // property 2, so the coil drives current out of the plane and the test needs to look at z
        // components only.
        for (int k = 0; k < 3; ++k)
            prop += fmt("%10d % 1.5E % 1.5E % 1.5E % 1.5E % 1.5E\n", 0, 0.0, 0.0, 0.0,
                        k == 2 && r == 2 ? j_coil : 0.0, 0.0);
    }
    wf.write("t-prop-data.txt", prop + fmt("%10d%9d%9d%9d%9d%9d\n", 0, 0, 0, 0, 0, 0));
    wf.write("g-belm-data.txt", fmt("%d%2d%2d\n", 0, 0, 0));
    // Kind 2, mode 2, text output on and no element field vectors, then the limits 7 and 3. The
    // last line holds the phase switch at 0, so losscalc gives time-averaged complex powers, which
    // is what the factor 0.5 in the test expects.
    wf.write("pw-cntl-data.txt", fmt("%6d%6d%6d%6d\n", 2, 2, 1, 0) +
                                     fmt("%9d%4d\n", n_elems + 1, maxprp + 1) +
                                     fmt("%6d     %1.3lf\n", 0, 0.0) +
                                     fmt("%6d    % 1.1E   %1.3lf\n", 0, freq, 0.0));
    // The end line alone: no impressed fields.
    wf.write("pw-propev-data.txt", fmt("%6d%6d\n", 0, 0));
    // Asks for totals over property 1, the plate; the coil stays out of the sum, as it does in the
    // test's own total.
    wf.write("pw-setsum-data.txt", fmt("%10d%10d%10d\n", 0, 0, 1) + fmt("%10d%10d%10d\n", 1, 1, 1) +
                                       fmt("%10d%10d%10d\n", 0, 0, 0));
}

// The struct files beside the texts: the conductor's per-element
// conductivity (the preparer's) and the permeability of every element with
// a B-H table (the material update's, linear here).
void write_element_tensors(const WorkFolder& wf)
{
    // Records are appended in element order and both files close with a record of zeros.
    std::string propsg, proptv;
    for (int e = 1; e <= n_elems; ++e) {
        Bytes t;
        t.i32(e).i32(1);
        // Nine entries of a 3 x 3 tensor; k % 4 == 0 picks 0, 4 and 8, the diagonal, so the
        // material is isotropic.
        for (int k = 0; k < 9; ++k)
            t.f64(k % 4 == 0 ? mu : 0.0);
        proptv += t.f64(0).f64(0).f64(0).s;
        // The coil gets a permeability record but no conductivity record, so this skip has to come
        // after proptv is extended.
        if (region_of(e) != 1)
            continue;
        Bytes s;
        s.i32(e).i32(1);
        for (int k = 0; k < 9; ++k)
            s.f64(k % 4 == 0 ? sigma : 0.0);
        propsg += s.s;
    }
    // The zero records match the record sizes: 4 + 4 + 9 * 8 = 80 bytes here, and three more
    // doubles make 104 for the permeability.
    wf.write("as-propsg-struct.tmp", propsg + std::string(80, '\0'));
    wf.write("as-proptv-struct.tmp", proptv + std::string(104, '\0'));
}

// Copies the bytes instead of casting the pointer, so alignment does not matter. R must be
// trivially copyable and match the file's record layout; a partial record at the end is dropped by
// the integer division.
template <class R>
std::vector<R> records(const std::string& bytes)
{
    std::vector<R> out(bytes.size() / sizeof(R));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(R));
    return out;
}

} // namespace

TEST(Chain, SplitterSolverLossesAndResultFile)
{
    WorkFolder wf;
    write_front_end_files(wf);
    write_preparer_texts(wf);
    write_element_tensors(wf);
    // The order matters, since each program works on files left in the folder by the earlier ones.
    // ASSERT stops at the first failure and shows that program's log.
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.read("inpsplit.log");
    ASSERT_EQ(wf.run("harmsolv"), 0) << wf.read("harmsolv.log");
    ASSERT_EQ(wf.run("losscalc"), 0) << wf.read("losscalc.log");
    ASSERT_EQ(wf.run("reswrite"), 0);

    // Joule density of each element from the field results alone:
    // 0.5 Re(E conj(J)); the total over property 1 times the areas.
    const std::string eresl = wf.read("as-eresl-struct.tmp");
    const std::string vole = wf.read("t-felm-vole.tmp");
    const std::string power = wf.read("pw-eresl-struct.tmp");
    // Six elements and the end record, 7 * 256 = 1792 bytes. The size file ends with a lone int32
    // instead: 6 * 12 + 4 = 76.
    ASSERT_EQ(eresl.size(), (n_elems + 1) * 256u);
    ASSERT_EQ(vole.size(), n_elems * 12u + 4);
    double total = 0.0;
    for (int e = 0; e < n_elems; ++e) {
        // In a result record je starts at 112 and e at 208; z is the third complex value, 32 bytes
        // further, with its imaginary part 8 bytes after the real one.
        const double ez_re = selka_test::f64_at(eresl, e * 256 + 240);
        const double ez_im = selka_test::f64_at(eresl, e * 256 + 248);
        const double jz_re = selka_test::f64_at(eresl, e * 256 + 144);
        const double jz_im = selka_test::f64_at(eresl, e * 256 + 152);
        const double pj = 0.5 * (ez_re * jz_re + ez_im * jz_im);
        const double area = selka_test::f64_at(vole, e * 12 + 4);
        EXPECT_NEAR(area, 1e-4, 1e-16);
        // Relative tolerance; in the coil pj is 0 and the bound shrinks to 1e-300, so losscalc has
        // to give practically zero there.
        EXPECT_NEAR(selka_test::f64_at(power, e * 56 + 40), pj, 1e-12 * std::abs(pj) + 1e-300);
        // The coil carries no eddy current; the plate's density is |J|^2 / (2 sigma).
        if (region_of(e + 1) == 1) {
            EXPECT_NEAR(pj, (jz_re * jz_re + jz_im * jz_im) / (2 * sigma), 1e-9 * pj);
            total += pj * area;
        } else {
            EXPECT_EQ(pj, 0.0);
        }
    }
    // Without this, a solution of zero fields would satisfy the comparisons above.
    ASSERT_GT(total, 0.0);

    const std::vector<std::string> lines = selka_test::lines_of(wf.read("losscalc.log"));
    ASSERT_GE(lines.size(), 30u);
    // Entries 26 to 28 are copied from the log itself and match by construction; only the label of
    // the first is checked, after the loop.
    const std::vector<std::string> want = {
        "",
        " Pellam   <losscalc>  Apr.2005",
        "",
        "   Copyright (C) Pellam 2005. All rights reserved.",
        "   Pellam products are based on KORU-SUITE.",
        "   Element power losses and their totals from the field results.",
        "",
        "",
        "    === Now, reading pw-cntl-data.txt ===",
        "    === Now, reading t-dimension-data.txt ===",
        "    === func. t_rd_lcs_data ===",
        "    === in func. t_rd_lcs_data ===",
        "        Now, reading t-lcs-data.txt. ",
        "    === func. pw_rd_setsum_data ===",
        "    === in func. pw_rd_setsum_data ===",
        "        Now, reading pw-setsum-data.txt. ",
        "    === func. pw_rd_propev_data ===",
        "    === in func. pw_rd_propev_data ===",
        "        Now, reading pw-propev-data.txt. ",
        "    === func. pw_calc_felm_power ===",
        "    === in func. pw_calc_felm_power ===",
        "    === func. pw_set_sum_power ===",
        "    === in func. pw_set_sum_power ===",
        "",
        "",
        "    +++ total powers +++",
        lines[26],
        lines[27],
        lines[28],
        fmt("      pj(=jc*ec)   === %15.5e ", total),
    };
    for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_EQ(lines[k], want[k]) << "line " << k + 1;
    EXPECT_EQ(lines[26].substr(0, 23), "      em(=0.5*h*b) === ");

    // The total goes through its five-decimal text first, so the comparison is made at the
    // precision of the log.
    EXPECT_EQ(wf.read("losscalcPj.log"), fmt("% 1.5E\n", std::stod(fmt("%.5e", total))));

    // The result file as its layout puts the records together.
    std::string post = std::string("TITL\n") + title + "\nGVAL\n";
    // The record numbered 0 is the end mark and is not printed. Only the real part of the
    // potential reaches the result file.
    for (const as_nresl& n : records<as_nresl>(wf.read("as-nresl-struct.tmp")))
        if (n.nog != 0)
            post += fmt("%5d\n % 1.5E\n", n.nog, n.aval.real());
    post += "   -1\n           0\nEVAL\n";
    const std::string cntr = wf.read("t-felm-cntr.tmp");
    for (int e = 0; e < n_elems; ++e) {
        // Real parts of B, at 16, 32 and 48; the magnitude printed fourth is formed from these,
        // not from the complex amplitudes.
        double b[3];
        for (int k = 0; k < 3; ++k)
            b[k] = selka_test::f64_at(eresl, e * 256 + 16 + 16 * k);
        // Nine values per element: B and its magnitude, the centre, the area and the Joule
        // density.
        post += fmt("%5d\n % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E, % 1.5E\n",
                    e + 1, b[0], b[1], b[2], std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]),
                    selka_test::f64_at(cntr, e * 28 + 4), selka_test::f64_at(cntr, e * 28 + 12),
                    selka_test::f64_at(cntr, e * 28 + 20), selka_test::f64_at(vole, e * 12 + 4),
                    selka_test::f64_at(power, e * 56 + 40));
    }
    post += "   -1\n  0,  0,  0,  0,  0,  0,  0,  0,  0\n";
    EXPECT_EQ(wf.read("Model_post.pst"), post);
    // Centres in metres: element 1 at (5 mm, 5 mm).
    EXPECT_NE(post.find("    1\n"), std::string::npos);
    EXPECT_NEAR(selka_test::f64_at(cntr, 4), 0.005, 1e-15);
}
