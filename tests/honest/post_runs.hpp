// One small complete run of each post-processing program: the inputs it
// reads, the files it writes, the input it cannot do without and a text
// input with one bad line. The terminal, stale-result, full-device and
// non-finite tests run the eleven programs from this one table.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../coilcalc/coil_fixture.hpp"
#include "../probe_full/probe_full_fixture.hpp"
#include "felm_struct.hpp"
#include "msh_fixture.hpp"
#include "resl_records.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace post_runs {

using selka_test::Bytes;
using selka_test::WorkFolder;

// A power record: number, type 204, property 1, the five densities.
inline std::string pw(int noe, double pj, double em = 1.5)
{
    // Four 4-byte integers and five 8-byte reals make 56 bytes, with pj the fourth real, at byte
    // 40. A zero noe clears the type and property too, but em and the fixed densities stay
    // non-zero, so an all-zero closing record comes from pw_end instead.
    return Bytes().i32(noe).i32(noe == 0 ? 0 : 204).i32(noe == 0 ? 0 : 1).i32(0).f64(em)
        .f64(2.5).f64(3.5).f64(pj).f64(4.5).s;
}
// One whole record of zeros, as long as what pw() returns; if a field is added there, this length
// must change with it.
inline const std::string pw_end = std::string(56, '\0');

inline std::string nresl(int nog, double t)
{
    // The zero between number and value fills the second integer, so the real starts at byte 8.
    // The heat fixtures end their list with nresl(0, 0).
    return Bytes().i32(nog).i32(0).f64(t).s;
}

inline std::string cntr(int noe, double x, double y)
{
    // The third coordinate is fixed at zero, so every element centre lies in the plane.
    return Bytes().i32(noe).f64(x).f64(y).f64(0.0).s;
}
inline std::string vole(int noe, double v)
{
    return Bytes().i32(noe).f64(v).s;
}
inline std::string end_i32()
{
    // The centre and volume lists end with a lone 4-byte zero where the next element number would
    // stand, not with a whole zero record as the power files do.
    return Bytes().i32(0).s;
}

// losscalc: two transient elements of property 1 with a previous step,
// every conversion and both steps (kind 1, mode 2, text conversion on).
inline void write_losscalc(const WorkFolder& wf)
{
    wf.write("pw-cntl-data.txt", "1 2 1 0\n3 2\n0 0\n1 0.5\n");
    wf.write("t-dimension-data.txt", "0\n");
    wf.write("t-lcs-data.txt", "0 0 0\n");
    wf.write("pw-setsum-data.txt", "0 0 1\n1 1 1\n0 0 0\n");
    wf.write("pw-propev-data.txt", "0 0\n");
    std::vector<at_felm> felm(2);
    std::vector<at_eresl> eresl(2), epresl(2);
    for (int k = 0; k < 2; ++k) {
        // Number, type and property are set alike in all three files, so the records at one
        // position describe the same element.
        felm[k].noe = eresl[k].noe = epresl[k].noe = k + 1;
        felm[k].itype = eresl[k].itype = epresl[k].itype = 204;
        felm[k].nop = eresl[k].nop = epresl[k].nop = 1;
        felm[k].j0[2] = 2.0;
        eresl[k].b[0] = 1.0;
        eresl[k].h[0] = 3.0;
        eresl[k].j[2] = 1.0;
        eresl[k].e[2] = 4.0;
        // The previous step differs from the present one: b goes from 0.5 to 1.0 and h from 1.0 to
        // 3.0. Equal values would make every change over the time step zero.
        epresl[k].b[0] = 0.5;
        epresl[k].h[0] = 1.0;
    }
    wf.write("at-felm-struct.tmp", selka_test::records_bytes(felm));
    wf.write("at-eresl-struct.tmp", selka_test::records_bytes(eresl));
    wf.write("at-epresl-struct.tmp", selka_test::records_bytes(epresl));
    wf.write("t-felm-cntr.tmp", cntr(1, 0.1, 0.0) + cntr(2, 0.3, 0.0) + end_i32());
    wf.write("t-felm-vole.tmp", vole(1, 0.5) + vole(2, 0.25) + end_i32());
}

// reswrite: two nodes, two elements (a log of 30 lines, the title, the
// counts of "Model.msh").
inline void write_reswrite(const WorkFolder& wf)
{
    std::string log;
    for (int k = 1; k <= 29; ++k)
        log += "line " + std::to_string(k) + "\n";
    wf.write("losscalc.log", log + "      pj(=jc*ec)   ===     1.50000e+00 \n");
    wf.write("Ana.csv", "A coil and a plate\n");
    // The two 2s under MSIZ match the two node and two element records written below; keep them in
    // step when adding either.
    wf.write("Model.msh", "TITL\nt\nMSIZ\n    2,    2,    1\nGRID\n");
    std::vector<as_nresl> nodes(2);
    std::vector<as_eresl> elems(2);
    for (int k = 0; k < 2; ++k) {
        nodes[k].nog = k + 1;
        nodes[k].aval = {0.5 * (k + 1), 0.0};
        elems[k].noe = k + 1;
        elems[k].itype = 204;
        elems[k].b[0] = {3.0, 1.0};
        elems[k].b[1] = {4.0, 0.0};
    }
    wf.write("as-nresl-struct.tmp", selka_test::records_bytes(nodes));
    wf.write("as-eresl-struct.tmp", selka_test::records_bytes(elems));
    wf.write("t-felm-cntr.tmp", cntr(1, 0.001, 0.002) + cntr(2, 0.5, 0.25) + end_i32());
    wf.write("t-felm-vole.tmp", vole(1, 2.5e-7) + vole(2, 1.0) + end_i32());
    // The second element has zero pj, so the run covers an element without loss as well as one
    // with 1.5e3.
    wf.write("pw-eresl-struct.tmp", pw(1, 1.5e3) + pw(2, 0.0) + pw_end);
}

// heatprop and heatcheck: node temperatures 40 and 80, one element.
inline std::string sc_felm_of(int noe, int nop, std::vector<int> nodes)
{
    // The node list is copied without a length check, so it must not be longer than f.nodes.
    sc_felm f;
    f.noe = noe;
    f.itype = 203;
    f.nop = nop;
    for (std::size_t k = 0; k < nodes.size(); ++k)
        f.nodes[k] = nodes[k];
    // The length is passed explicitly because the record holds zero bytes, at which a plain C
    // string would end. The bytes follow the struct's own memory layout, padding included.
    return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}

inline void write_heatprop(const WorkFolder& wf)
{
    wf.write("sc-nresl-struct.tmp", nresl(1, 40) + nresl(2, 80) + nresl(0, 0));
    wf.write("sc-felm-struct.tmp", sc_felm_of(1, 1, {1, 2}) + std::string(sizeof(sc_felm), '\0'));
    Bytes heat;
    // Two integers, the eight reals 10 to 17 and a last 0.5 make 8 + 64 + 8 = 80 bytes, the length
    // of the zero record that closes the file.
    heat.i32(1).i32(1);
    for (int k = 0; k < 8; ++k)
        heat.f64(10.0 + k);
    wf.write("sc-propsc-struct.tmp", heat.f64(0.5).s + std::string(80, '\0'));
    // The rows at 20 and 100 degrees bracket the node temperatures 40 and 80. Their mean, 60, is
    // halfway between the rows, where a straight line from sigma 1 to 5 gives 3.
    wf.write("heatprop.inp", "1\n1 20 1 2 3 4 0\n2 100 5 10 19 44 0\n0 0 0 0 0 0 0\n0\n");
}

inline void write_heatcheck(const WorkFolder& wf)
{
    wf.write("sc-nresl-struct.tmp", nresl(1, 40) + nresl(2, 80) + nresl(0, 0));
    // Node 1 differs by 0.5 from the file above and node 2 not at all, so both lie within the
    // tolerance of 1 K in heatcheck.inp. This file has no closing zero record, unlike the other.
    wf.write("sc-nresl0-struct.tmp", nresl(1, 40.5) + nresl(2, 80));
    wf.write("heatcheck.inp", "1\n");
}

// A triangle of region 3 with nodes at (0, 0), (1, 0), (0, 1) mm.
inline std::string triangle_msh()
{
    return selka_test::msh_text({{0, 0}, {1, 0}, {0, 1}}, {{203, 3, {1, 2, 3}}});
}

inline void write_powscale(const WorkFolder& wf)
{
    wf.write("AnaP.csv", "2\n");
    // The range row names 3, the region number of the triangle, whereas the power record below
    // carries property 1.
    wf.write("pw-setsum-data.txt", "0 0 1\n3 3 1\n0 0 0\n");
    wf.write("Model.msh", triangle_msh());
    // The input name ends in "structd"; the result goes to pw-eresl-struct.tmp, so the input is
    // not the file being written.
    wf.write("pw-eresl-structd.tmp", pw(1, 1.0) + pw_end);
}

// probeval: a 4 x 4 grid of element centres, one point inside.
inline void write_probeval(const WorkFolder& wf)
{
    wf.write("post.pst", probe_full::post_text(probe_full::grid_centres(
                             4, 4, 0.01, [](probe_full::PostElem& e) {
                                 // The fields are linear in position, which makes the value at any
                                 // point easy to work out: at (0.012, 0.017) bx is 1.012, by 1.983
                                 // and pj 3.029.
                                 e.bx = 1 + e.x;
                                 e.by = 2 - e.y;
                                 e.pj = 3 + e.x + e.y;
                             })));
    wf.write("ctl.txt", "1 0.012 0.017\n0\n");
}

// The probe tools on the triangle: node values 0.5, 0.7, 0.9 (one step of
// temperatures 20, 30, 40), the point (0.2, 0.2) mm.
inline void write_probe_mesh(const WorkFolder& wf)
{
    wf.write("Model.msh", triangle_msh());
    // Coordinates here are in metres while the mesh is in millimetres, so 0.0002 is 0.2 mm. The
    // point is inside the triangle, since 0.2 + 0.2 is below 1.
    wf.write("Model.pin", "1 0.0002 0.0002\n0\n");
}
// At the probe point the corner weights are 0.6, 0.2 and 0.2, so linear interpolation of the node
// values gives 0.3 + 0.14 + 0.18 = 0.62. A -1 closes each block.
inline const std::string model_pst =
    "NODE\n1\n0.5\n2\n0.7\n3\n0.9\n-1\nEVAL\n1\n1, 2, 3, 4, 5, 6, 7, 8, 9\n-1\n";
// With the same weights the temperature at the probe point is 12 + 6 + 8 = 26.
inline const std::string temp_pst = "TEMP\n1\nNODE\n1\n20\n2\n30\n3\n40\n-1\n";

// One program's run.
struct PostRun {
    const char* program;
    // Empty for the programs that find their files by fixed names; the probe tools take theirs,
    // log included, on the command line.
    std::vector<std::string> args;
    const char* log;                     // nullptr: the program keeps none
    // Must run before a test replaces or damages a file, as it writes the whole set of good inputs
    // and would overwrite the change.
    std::function<void(const WorkFolder&)> write;
    std::vector<std::string> outputs;    // what a complete run writes, logs included
    const char* first_input;             // the input it cannot do without, opened first
    const char* first_open_error;        // what the stderr line says of it missing
    // Both are empty, as is `where`, for losssum, whose inputs here are all binary; a test of bad
    // lines has to pass over such an entry.
    std::string bad_file, bad_text;      // a text input with one bad line
    std::string where;                   // "file, line N" the stderr line names for it
};

inline const std::vector<PostRun>& post_runs()
{
    // Built once, on the first call, and never changed afterwards, so the references post_run()
    // hands out stay valid until the program ends.
    static const std::vector<PostRun> runs = {
        {"losscalc", {}, "losscalc.log", write_losscalc,
         {"losscalc.log", "t-lcs-struct.tmp", "pw-setsum-data.tmp", "pw-propev-struct.tmp",
          "pw-felm-resl.txt", "pw-eresl-struct.tmp"},
         "pw-cntl-data.txt", "Error. Can't open pw-cntl-data.txt.", "pw-cntl-data.txt",
         "1 2 1 0\n3 2x\n0 0\n1 0.5\n", "pw-cntl-data.txt, line 2"},
        {"coilcalc", {}, "coilcalc.log",
         [](const WorkFolder& wf) {
             coil_fix::write_all(wf, coil_fix::two_elements());
             wf.write("fort.15", "2.0 1.0 0 1 50.0 0\n");
         },
         {"coilcalc.log", "fort.16", "fort.17", "lintranc.log"}, "fort.15",
         "Error. Can't open fort.15.", "fort.15", "2.0x 1.0 0 1 50.0 0\n", "fort.15, line 1"},
        {"reswrite", {}, nullptr, write_reswrite, {"losscalcPj.log", "Model_post.pst"},
         "losscalc.log", "Error. Can't open losscalc.log.", "Model.msh",
         "TITL\nt\nMSIZ\n    x,    2\nGRID\n", "Model.msh, line 4"},
        {"heatprop", {}, "heatprop.log", write_heatprop,
         {"heatprop.log", "as-propsg-struct.tmp", "as-proptv-struct.tmp", "nsc-propsc-struct.tmp",
          "sc-proptv-struct.tmp"},
         "sc-nresl-struct.tmp", "Error. Can't open sc-nresl-struct.tmp.", "heatprop.inp",
         "1\n1 20 1 2 3 4x 0\n0 0 0 0 0 0 0\n0\n", "heatprop.inp, line 2"},
        {"heatcheck", {}, "heatcheck.log", write_heatcheck, {"heatcheck.log", "endflg.dat"},
         "sc-nresl-struct.tmp", "Error. Can't open sc-nresl-struct.tmp.", "heatcheck.inp",
         "1e\n", "heatcheck.inp, line 1"},
        {"losssum", {}, "losssum.log",
         [](const WorkFolder& wf) {
             // Both files list the same elements in the same order. Element 1 has different pj in
             // each, 4 and 9, so the two inputs can be told apart; element 2 has 1 in both.
             wf.write("pw-eresl-struct.tmp", pw(1, 4.0) + pw(2, 1.0) + pw_end);
             wf.write("pw-eresl1-struct.tmp", pw(1, 9.0) + pw(2, 1.0) + pw_end);
         },
         {"losssum.log", "pw-eresl2-struct.tmp"}, "pw-eresl-struct.tmp",
         "Error. Can't open pw-eresl-struct.tmp.", "", "", ""},
        {"powscale", {}, nullptr, write_powscale, {"pw-eresl-struct.tmp"}, "AnaP.csv",
         "Error. Can't open AnaP.csv.", "pw-setsum-data.txt", "0 0 1\n3 x 1\n0 0 0\n",
         "pw-setsum-data.txt, line 2"},
        {"probeval", {"ctl.txt", "out.csv", "post.pst", "pv.log"}, "pv.log", write_probeval,
         {"out.csv", "pv.log"}, "ctl.txt", "** error,can't open input file : ctl.txt",
         "post.pst", "TITL\n1\n0.5\nx\n", "post.pst, line 4"},
        {"probeheat", {"ctl.txt", "out.csv", "Model.msh", "Temp.pst", "ph.log"}, "ph.log",
         [](const WorkFolder& wf) {
             // Written out here because this tool reads its points from ctl.txt, not from the
             // Model.pin that write_probe_mesh() makes.
             wf.write("Model.msh", triangle_msh());
             wf.write("Temp.pst", temp_pst);
             wf.write("ctl.txt", "1 0.0002 0.0002\n0\n");
         },
         {"out.csv", "ph.log"}, "ctl.txt", "** error,can't open input file : ctl.txt", "ctl.txt",
         "1 0.0002 zero\n0\n", "ctl.txt, line 1"},
        {"probeval2", {"Model.pin", "Model.field", "Model.msh", "Model.pst", "pv2.log", "0"},
         "pv2.log",
         [](const WorkFolder& wf) {
             write_probe_mesh(wf);
             wf.write("Model.pst", model_pst);
         },
         {"Model.field", "pv2.log"}, "Model.msh", "Error. Can't open Model.msh : Model.msh (No such file or directory).",
         "Model.pst", "NODE\n1\n0.5x\n-1\nEVAL\n-1\n", "Model.pst, line 3"},
        {"probeheat2", {"Model.pin", "Temp.field", "Model.msh", "Temp.pst", "ph2.log", "0"},
         "ph2.log",
         [](const WorkFolder& wf) {
             write_probe_mesh(wf);
             wf.write("Temp.pst", temp_pst);
         },
         {"Temp.field", "ph2.log"}, "Model.msh", "Error. Can't open Model.msh : Model.msh (No such file or directory).",
         "Temp.pst", "TEMP\n1\nNODE\n1\n2O\n-1\n", "Temp.pst, line 5"},
    };
    return runs;
}

// The run of `program` among post_runs().
inline const PostRun& post_run(const std::string& program)
{
    // Comparing a std::string with the table's C string compares the text, not the pointers.
    for (const PostRun& p : post_runs())
        if (program == p.program)
            return p;
    // A misspelt program name stops the test with an exception instead of yielding a reference to
    // nothing.
    throw std::runtime_error("no post run " + program);
}

} // namespace post_runs
