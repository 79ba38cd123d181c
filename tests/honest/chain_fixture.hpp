// Folders of a program chain for the honest-result tables: the coil of the
// coupling tests in its circuit (harmonic and transient), a heated strip
// stepped by timeloop, and patches of single struct-file fields.
#pragma once

#include <cstring>
#include <limits>
#include <string>

#include "../solvers/coil_fixture.hpp"
#include "../timeloop/timeloop_fixture.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace chain_test {

using selka_test::WorkFolder;

inline const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// The bytes of `file` with the double at `offset` replaced.
inline void patch_f64(const WorkFolder& wf, const std::string& file, std::size_t offset,
                      double v)
{
    std::string s = wf.read(file);
    if (offset + 8 <= s.size())
        std::memcpy(s.data() + offset, &v, 8);
    wf.write(file, s);
}

// The first constant of branch 1 in "t-volt-data2.tmp" of the coil's
// circuit: maxvlt, four counts, the empty grad list, novlt and iuv.
inline constexpr std::size_t branch1_const = 4 + 16 + 4 + 8;

// The coil of the coupling tests driven by its source V through R.
inline coil_test::CoilBranch coil_branch()
{
    coil_test::CoilBranch b;
    b.V = 1.0;
    b.R = 1.0;
    return b;
}

// Model texts and control files of kind ("as" harmonic, "at" transient) and
// the circuit text; circdrv not yet run.
inline void write_coil(const WorkFolder& wf, const std::string& kind,
                       const coil_test::CoilBranch& b = coil_branch())
{
    const selka_test::Model m = coil_test::coil_model(0.0);
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, kind);
    wf.write("t-dimension-data.txt", "0\n");
    const bool harmonic = kind == "as";
    wf.write(kind + "-cntl-data.txt",
             harmonic ? coil_test::as_cntl(m, 50.0) : coil_test::at_cntl(m, 0, 1e-3));
    wf.write("t-cntl-data.txt", coil_test::master_cntl(harmonic ? 2 : 1, 50.0));
    wf.write("t-volt-data.txt", coil_test::coil_circuit(b));
}

// A transient coil folder ready for transolv: circdrv's files and the
// circuit system of one step (what circmatr and circvecr write).
inline bool prepare_transient_coil(WorkFolder& wf)
{
    write_coil(wf, "at");
    coil_test::write_voltr_system(wf, 1.0 + 1e-3 / 1e-3, 1.0);
    return wf.run("circdrv") == 0;
}

// A heated strip for timeloop (conversion on) with nsteps steps.
inline void write_heating(const WorkFolder& wf, int nsteps)
{
    tl_test::Heat h;
    h.q = 1.0;
    tl_test::write_model(wf, selka_test::grid_model(204, 2, 1, 0.0, 0.2, 0.1), h, 1.0);
    tl_test::Steps s;
    s.nsteps = nsteps;
    tl_test::write_steps(wf, s);
}

} // namespace chain_test
