// circvec: the complex circuit source vector "t-voltc-vector.tmp", the
// branch source voltages as phasors.
#include <cmath>
#include <cstdint>
#include <vector>

#include "circ_roads.hpp"
#include "circ_volt2.hpp"
#include "circuit/alloc_or_fail.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"

namespace {

// fvecr, fveci: output, nvolt entries; V e^(j phi) in each branch row.
void set_vector(const circ_volt2& v, std::vector<double>& fvecr, std::vector<double>& fveci,
                FILE* log)
{
    std::fprintf(log, "        ... allocate pointer for fvecr and fveci. \n");
    t_alloc_or_fail(fvecr, v.nvolt, "fvecr", log);
    t_alloc_or_fail(fveci, v.nvolt, "fveci", log);
    // Only branch rows are assigned; the rows of grad groups and circuit nodes have no source and
    // stay zero.
    for (int b = 1; b <= v.n.maxvlt; ++b) {
        int iuv = v.iu_vlt[static_cast<std::size_t>(b - 1)];
        if (iuv <= 0)
            continue;
        const double* cv = &v.const_vlt[static_cast<std::size_t>(b - 1) * t_volt_nconst];
        // Branch unknowns follow the grad groups, as in circmat's rows: with nvoltg = 2, the
        // branch numbered iuv = 3 gets index 4.
        const auto r = static_cast<std::size_t>(std::int64_t{v.n.nvoltg} + iuv - 1);
        // The phase cv[1] is already in radians. An amplitude of 10 with phase pi/2 gives about 0
        // + j10.
        fvecr[r] = cv[0] * std::cos(cv[1]);
        fveci[r] = cv[0] * std::sin(cv[1]);
    }
}

// The entry count goes first, then one real-imaginary pair per unknown; the log repeats the values
// numbered from 1.
void wr_vector(const std::vector<double>& fvecr, const std::vector<double>& fveci, FILE* fp,
               FILE* log)
{
    const char* file = "t-voltc-vector.tmp";
    if (!t_write_i32(fp, static_cast<std::int32_t>(fvecr.size())))
        t_fail(log, "      Error. in %s(w:nvolt).\n", file);
    for (std::size_t k = 0; k < fvecr.size(); ++k) {
        const t_volt_cplx z{fvecr[k], fveci[k]};
        if (!t_write_rec(fp, z))
            t_fail(log, "      Error. in %s(w:fvecr,fveci).\n", file);
    }
    for (std::size_t k = 0; k < fvecr.size(); ++k)
        std::fprintf(log, "        fvec(%zu) = %le, %le \n", k + 1, fvecr[k], fveci[k]);
}

} // namespace

int circvec_run()
{
    static const char* const stale[] = {"t-voltc-vector.tmp", nullptr};
    FILE* log = circ_open_log("circvecr.log", "circvec", stale);
    // The returned control values are dropped, because the source phasors do not depend on omega.
    circ_rd_cntl_data(circ_prog::circvec, log);

    circ_volt2 v;
    circ_load_volt_data2(circ_prog::circvec, v, log);

    std::vector<double> fvecr;
    std::vector<double> fveci;
    set_vector(v, fvecr, fveci, log);
    // Checked before the output is opened, so an infinite or NaN entry ends the run without
    // reaching the vector file.
    if (!t_all_finite(fvecr.data(), fvecr.size()) || !t_all_finite(fveci.data(), fveci.size()))
        t_fail_not_finite(log, "t-voltc-vector.tmp", "w:fvecr,fveci");

    circ_wr_file("writeing", "t-voltc-vector.tmp", [&](FILE* fp, FILE* lg) {
        wr_vector(fvecr, fveci, fp, lg);
    }, log);

    circ_close_log(log);
    return 0;
}
