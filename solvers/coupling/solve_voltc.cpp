// The circuit solve of the harmonic analysis.
#include <complex>

#include "coupling_steps.hpp"
#include "log_lines.hpp"
#include "volt_report.hpp"
#include "volt_system.hpp"

namespace {

using cplx = std::complex<double>;

// Prints the system with 1-based indices. It must run before t_solve_volt_full, which overwrites
// both the matrix and the right side.
void wr_report_head(const t_volt_system<cplx>& s, FILE* fp)
{
    std::fputs(t_harmsolv_report_banner, fp);
    std::fputs("    +++ full-matrix : fmat \n\n", fp);
    for (int r = 0; r < s.nvolt; ++r)
        for (int k = 0; k < s.nvolt; ++k) {
            // The matrix is stored row by row, so entry (r, k) sits at r * nvolt + k.
            const cplx v = s.F[static_cast<std::size_t>(r) * s.nvolt + k];
            std::fprintf(fp, "        fmat(%d,%d) = %le, %le \n", r + 1, k + 1, v.real(), v.imag());
        }
    std::fputs("\n", fp);
    std::fputs("    +++ full-vector : fvec \n\n", fp);
    for (int r = 0; r < s.nvolt; ++r)
        std::fprintf(fp, "        fvec(%d) = %le, %le \n", r + 1, s.b[static_cast<std::size_t>(r)].real(),
                     s.b[static_cast<std::size_t>(r)].imag());
    std::fputs("\n", fp);
}

} // namespace

void t_solve_voltc(cntl c, int nvolte, FILE* data2, FILE* matrix, FILE* vector, FILE* femdv,
                   FILE* solution, FILE* result, FILE* log)
{
    t_log_in_func(log, "t_solve_voltc");
    std::fputs("        ... allocate each pointer. \n", log);
    t_volt_system<cplx> s;
    // A frequency not above the tolerance becomes an exact zero. The row factors derived from it
    // are then zero too, and the scaled coupling terms drop out.
    const double omega = c.omega > c.eps_zero ? c.omega : 0.0;
    t_rd_volt_system_data2(c, nvolte, omega, data2, s, log);
    std::fputs("\n", log);
    std::fputs("        ... allocate pointer for fmatr, fmati, fvecr, fveci. \n", log);
    t_alloc_volt_system(s, log);
    t_rd_volt_system_fvec(t_voltc_names, matrix, vector, s, log);

    // Passed as the unit factor, so that together with the omega in the row factors the coupled
    // rows are scaled by j * omega.
    const cplx j(0.0, 1.0);
    std::fputs("        Now, reading t-voltc-femdv.tmp ===\n", log);
    t_add_volt_femdv(t_voltc_names, femdv, j, s, log);
    t_rd_volt_fem_vectors(c, t_voltc_names, s, log);
    std::fputs("        set the full-matrix part (F+H*(Sinv)*V) ===\n", log);
    std::fputs("        set the full-vector part (u2-H*(Sinv)*u1) ===\n", log);
    // Needs the field solution as read from the file and the unit-source vectors, so it follows
    // t_rd_volt_fem_vectors and precedes the renewal of the field.
    t_add_volt_coupling(j, s);
    t_check_zero_rhs(s, log);

    wr_report_head(s, result);
    std::fputs("        solve the full-matrix part ===\n", log);
    t_solve_volt_full(s, c.eps_zero, log);
    // From here s.b holds the solved unknowns instead of the right side. With nvolte = 0 there are
    // no unit-source vectors to add, and the field is written back as it was read.
    if (nvolte > 0) {
        std::fputs("        renew fem-solution-vector(xvecr and xveci) ===\n", log);
        t_renew_fem_solution(s);
    }
    // Checked before the field file is rewritten, so a circuit solution that is not finite ends
    // the run with that file still untouched.
    t_check_volt_solution(s, "t-voltc-solution.tmp", log);
    std::fputs("        Now, rewriting t-femc-solution.tmp ===\n", log);
    t_wr_fem_solution(t_voltc_names, s, log);
    std::fputs("        Now, writing t-voltc-solution.tmp ===\n", log);
    t_wr_volt_solution(s, solution, "t-voltc-solution.tmp", log);

    t_wr_volt_report_lists(s, result);
}
