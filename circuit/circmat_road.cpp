// circmat: the dense complex circuit matrix "t-voltc-matrix.tmp" of the
// branch impedances and branch-node incidences.
#include <cstdint>
#include <vector>

#include "circ_roads.hpp"
#include "circ_volt2.hpp"
#include "circuit/alloc_or_fail.hpp"
#include "log_lines.hpp"
#include "written_files.hpp"

namespace {

// fmatr, fmati: output, nvolt * nvolt, row-major. A branch row reads
// R I + j(omega L - 1/(omega C)) I - U(first node) + U(second node); the
// node rows get the transposed incidences. Nodes without an unknown (node 0,
// the ground) add nothing.
void set_matrix(const circ_volt2& v, double omega, double eps_zero,
                std::vector<double>& fmatr, std::vector<double>& fmati, FILE* log)
{
    const std::int64_t nvolt = v.nvolt;
    std::fprintf(log, "        ... allocate pointer for fmatr and fmati. \n");
    t_alloc_or_fail(fmatr, t_size_prod(nvolt, nvolt), "fmatr", log);
    t_alloc_or_fail(fmati, t_size_prod(nvolt, nvolt), "fmati", log);

    auto at = [nvolt](std::int64_t row, std::int64_t col) {
        return static_cast<std::size_t>(row * nvolt + col);
    };
    const int maxvlt = v.n.maxvlt;
    for (int b = 1; b <= maxvlt; ++b) {
        int iuv = v.iu_vlt[static_cast<std::size_t>(b - 1)];
        if (iuv <= 0)
            continue;
        const double* cv = &v.const_vlt[static_cast<std::size_t>(b - 1) * t_volt_nconst];
        const double r_res = cv[2];
        const double l_ind = cv[3];
        const double c_cap = cv[4];
        const std::int64_t r = std::int64_t{v.n.nvoltg} + iuv - 1;
        fmatr[at(r, r)] = r_res;
        fmati[at(r, r)] += omega * l_ind;
        if (omega > eps_zero && c_cap > eps_zero)
            fmati[at(r, r)] -= (1.0 / omega) / c_cap;
        // Added, not assigned: should both ends name one node, the two
        // incidences cancel as they do in the circuit.
        const double sign[2] = {-1.0, 1.0};
        for (int k = 0; k < 2; ++k) {
            int node = v.iconnec_vlt[static_cast<std::size_t>(b - 1) * 2 + k];
            if (node <= 0)
                continue;
            int ium = v.iu_vltm[static_cast<std::size_t>(node - 1)];
            if (ium <= 0)
                continue;
            const std::int64_t c = std::int64_t{v.n.nvoltg} + v.n.nvoltv + ium - 1;
            fmatr[at(r, c)] += sign[k];
            fmatr[at(c, r)] += sign[k];
        }
    }
}

void wr_matrix(std::int64_t nvolt, const std::vector<double>& fmatr,
               const std::vector<double>& fmati, FILE* fp, FILE* log)
{
    const char* file = "t-voltc-matrix.tmp";
    if (!t_write_i32(fp, static_cast<std::int32_t>(nvolt)))
        t_fail(log, "      Error. in %s(w:nvolt).\n", file);
    const std::size_t size = fmatr.size();
    for (std::size_t k = 0; k < size; ++k) {
        const t_volt_cplx z{fmatr[k], fmati[k]};
        if (!t_write_rec(fp, z))
            t_fail(log, "      Error. in %s(w:fmatr,fmati).\n", file);
    }
    for (std::int64_t i = 0; i < nvolt; ++i)
        for (std::int64_t j = 0; j < nvolt; ++j) {
            const std::size_t k = static_cast<std::size_t>(i * nvolt + j);
            std::fprintf(log, "        fmat(%lld,%lld) = %le, %le \n", static_cast<long long>(i + 1),
                         static_cast<long long>(j + 1), fmatr[k], fmati[k]);
        }
}

} // namespace

int circmat_run()
{
    static const char* const stale[] = {"t-voltc-matrix.tmp", nullptr};
    FILE* log = circ_open_log("circmat.log", "circmat", stale);
    circ_cntl cc = circ_rd_cntl_data(circ_prog::circmat, log);

    circ_volt2 v;
    circ_load_volt_data2(circ_prog::circmat, v, log);

    std::vector<double> fmatr;
    std::vector<double> fmati;
    set_matrix(v, cc.omega, cc.eps_zero, fmatr, fmati, log);
    // omega L of huge constants overflows.
    if (!t_all_finite(fmatr.data(), fmatr.size()) || !t_all_finite(fmati.data(), fmati.size()))
        t_fail_not_finite(log, "t-voltc-matrix.tmp", "w:fmatr,fmati");

    circ_wr_file("writeing", "t-voltc-matrix.tmp", [&](FILE* fp, FILE* lg) {
        wr_matrix(v.nvolt, fmatr, fmati, fp, lg);
    }, log);

    circ_close_log(log);
    return 0;
}
