// The circuit solve of one transient step, with the piecewise-linear diode
// iteration and the capacitor charges.
#include <algorithm>
#include <cmath>

#include "circuit/alloc_or_fail.hpp"
#include "circuit/volt_data2.hpp"
#include "coupling_steps.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"
#include "volt_report.hpp"
#include "volt_system.hpp"

namespace {

// The names label messages only; both streams are opened by the caller.
const char* const voltp_file = "t-voltp-solution.tmp";
const char* const solution_file = "t-voltr-solution.tmp";

// The present straight line of one diode: V = rt * I + vct.
struct diode_line {
    // 1-based branch number, used for the unknown table and the report.
    int novlt = 0;
    int row = 0;          // 0-based row of the branch current
    int sign = 1;         // -1: the diode conducts against the branch direction
    // Points into the table owned by t_volt_diode, which must outlive this line and must not be
    // resized meanwhile.
    const t_volt_vi* pts = nullptr;
    int npts = 0;
    // Slope and offset in the diode's own conducting direction; the sign is applied when they
    // enter the system.
    double rt = 0.0;
    double vct = 0.0;
    double epsi = 0.0;    // tolerance on the current
};

// A count of "t-voltp-solution.tmp" that must equal `expect`.
void rd_voltp_count(FILE* fp, const char* tag, const char* name, int expect, FILE* log)
{
    std::int32_t n = 0;
    if (!t_read_i32(fp, n))
        t_fail_struct_io(log, voltp_file, tag);
    if (n != expect) {
        std::fprintf(log, "      Error. in %s(%s).\n", voltp_file, tag);
        t_fail(log, "             %s is different.\n", name);
    }
}

// The charges of the previous step; the circuit values are skipped.
void rd_voltp(FILE* fp, const t_volt_system<double>& s, std::vector<double>& chg, FILE* log)
{
    std::fputs("        Now, reading t-voltp-solution.tmp(chg_vlt) ===\n", log);
    // The reads follow the layout that wr_voltr_solution writes: nvolt, the circuit values,
    // nvoltv, then the charges.
    rd_voltp_count(fp, "r:nvolt", "nvolt", s.nvolt, log);
    std::vector<double> skip(static_cast<std::size_t>(s.nvolt));
    // The values are not used, but they must be read to bring the stream to the charges.
    if (!t_read_array(fp, skip.data(), skip.size()))
        t_fail_struct_io(log, voltp_file, "r:fsolr");
    rd_voltp_count(fp, "r:nvoltv", "nvoltv", s.n.nvoltv, log);
    if (!t_read_array(fp, chg.data(), chg.size()))
        t_fail_struct_io(log, voltp_file, "r:chg_vlt");
    if (!t_all_finite(chg.data(), chg.size()))
        t_fail_not_finite(log, voltp_file, "r:chg_vlt");
}

// Turns a 1-based branch number into a 0-based row: with nvoltg = 2, a branch whose unknown is 1
// lies in row 2. A diode on a branch without an unknown ends the run, since it has no row to act
// on.
int diode_row(const t_volt_system<double>& s, int novlt, FILE* log)
{
    const int iuv = s.iu_vlt[static_cast<std::size_t>(novlt - 1)];
    if (iuv < 1)
        t_fail(log, "      Error. unknown no. <=0 for novlt = %d.\n", novlt);
    return s.n.nvoltg + iuv - 1;
}

// Each diode starts as the straight line through its two last table points.
std::vector<diode_line> start_diodes(const t_volt_system<double>& s, const t_volt_diode& d,
                                     FILE* log)
{
    std::vector<diode_line> out;
    if (d.maxtdat_diod <= 0)
        return out;
    for (int b = 1; b <= s.n.maxvlt; ++b) {
        const int t = d.not_diod_vlt[static_cast<std::size_t>(b - 1)];
        if (t <= 0)
            continue;
        // A line needs two points, and the table row holds at most maxtdat_diod of them.
        const int L = d.notable_diod[static_cast<std::size_t>(t - 1)];
        if (L < 2 || L > d.maxtdat_diod)
            t_fail(log,
                   "      Error. in diode data. novlt = %d \n"
                   "             no. of table data over the limit. not_diod = %d \n",
                   b, t);
        diode_line dl;
        dl.novlt = b;
        dl.sign = d.isign_diod_vlt[static_cast<std::size_t>(b - 1)] < 0 ? -1 : 1;
        // Each table takes maxtdat_diod slots whatever its own length, so with 10 slots table 2
        // starts at entry 10.
        dl.pts = &d.table_diod[static_cast<std::size_t>(t - 1) * static_cast<std::size_t>(d.maxtdat_diod)];
        dl.npts = L;
        const t_volt_vi& last = dl.pts[L - 1];
        const t_volt_vi& prev = dl.pts[L - 2];
        // With last points of 0.7 V at 1 A and 0.8 V at 3 A, rt is 0.1 / 2 = 0.05 and vct is 0.8 -
        // 3 * 0.05 = 0.65.
        dl.rt = (last.v - prev.v) / (last.i - prev.i);
        dl.vct = last.v - last.i * dl.rt;
        // The tolerance is relative to the current range of the table, from its first to its last
        // point.
        dl.epsi = (last.i - dl.pts[0].i) * d.eps_diod;
        out.push_back(dl);
    }
    return out;
}

// The table current at voltage V, linear on the segment that holds V and
// extrapolated beyond the ends.
double table_current(const diode_line& dl, double V)
{
    // The last segment is the default, which covers voltages beyond the table. For voltages 0, 0.7
    // and 0.8, V = 0.75 and V = 1 both use the segment from 0.7 to 0.8, while V = -1 stops at k =
    // 1 and extends the first segment downwards.
    int s = dl.npts - 1;
    for (int k = 1; k < dl.npts; ++k)
        if (dl.pts[k].v >= V) {
            s = k;
            break;
        }
    const t_volt_vi& a = dl.pts[s - 1];
    const t_volt_vi& b = dl.pts[s];
    return a.i + (b.i - a.i) / (b.v - a.v) * (V - a.v);
}

// The new line of a diode after a solve; true when the branch current
// agrees with the table within the tolerance.
bool update_diode(diode_line& dl, double y, double eps_zero, FILE* result)
{
    // The solved current counts along the branch; a reversed diode sees it with the opposite sign.
    const double I = dl.sign < 0 ? -y : y;
    const double V = dl.rt * I + dl.vct;
    const double istar = table_current(dl, V);
    const t_volt_vi& last = dl.pts[dl.npts - 1];
    const t_volt_vi& prev = dl.pts[dl.npts - 2];
    if (std::fabs(last.i - istar) > eps_zero)
        dl.rt = (last.v - V) / (last.i - istar);
    else
        dl.rt = (last.v - prev.v) / (last.i - prev.i);
    dl.vct = last.v - last.i * dl.rt;
    // Compares the solved current with the table current at the same voltage; in the example above
    // that is 6.5 A.
    const double eps = std::fabs(I - istar);
    std::fprintf(result, "        novlt = %d  eps = %le  eps_jud = %le \n", dl.novlt, eps, dl.epsi);
    return eps <= dl.epsi;
}

// Called once per pass, before the solve overwrites the matrix and right side, so the report shows
// the system of every diode iteration.
void wr_full_system(const t_volt_system<double>& s, FILE* fp)
{
    std::fputs("\n\n    +++ full-matrix : fmatr \n\n", fp);
    for (int r = 0; r < s.nvolt; ++r)
        for (int k = 0; k < s.nvolt; ++k)
            std::fprintf(fp, "        fmatr(%d,%d) = %le \n", r + 1, k + 1,
                         s.F[static_cast<std::size_t>(r) * s.nvolt + k]);
    std::fputs("\n", fp);
    std::fputs("    +++ full-vector : fvecr \n\n", fp);
    for (int r = 0; r < s.nvolt; ++r)
        std::fprintf(fp, "        fvecr(%d) = %le \n", r + 1, s.b[static_cast<std::size_t>(r)]);
    std::fputs("\n", fp);
}

// Puts the charges behind the circuit values, in the order rd_voltp expects when it reads them
// back as the previous step.
void wr_voltr_solution(const t_volt_system<double>& s, const std::vector<double>& chg, FILE* fp,
                       FILE* log)
{
    t_wr_volt_solution(s, fp, solution_file, log);
    if (!t_write_i32(fp, s.n.nvoltv))
        t_fail_struct_io(log, solution_file, "w:nvoltv");
    if (!t_write_array(fp, chg.data(), chg.size()))
        t_fail_struct_io(log, solution_file, "w:chg_vlt");
}

} // namespace

void t_solve_voltr(cntl c, int nvolte, FILE* data2, FILE* matrix, FILE* vector, FILE* femdv,
                   FILE* voltp, FILE* solution, FILE* result, FILE* log)
{
    t_log_in_func(log, "t_solve_voltr");
    std::fputs("        ... allocate each pointer. \n", log);
    t_volt_system<double> s;
    // Without a usable time step the factor 1 / delta_t is replaced by 0, which drops the scaled
    // coupling terms, and the charges are left as read.
    const bool stepping = c.delta_t > c.eps_zero;
    t_rd_volt_system_data2(c, nvolte, stepping ? 1.0 / c.delta_t : 0.0, data2, s, log);
    t_volt_diode diode;
    // Continues on the same stream where t_rd_volt_system_data2 stopped, so the two calls cannot
    // change places.
    t_rd_volt2_diode(data2, c.maxvlt, diode, log);
    const bool diodes = diode.maxtdat_diod > 0;
    std::fputs("\n", log);
    std::fputs("        ... allocate pointer for fmatr, fvecr, chg_vlt. \n", log);
    t_alloc_volt_system(s, log);
    std::vector<double> chg;
    t_alloc_or_fail(chg, s.n.nvoltv, "chg_vlt", log);
    std::vector<double> fmatr_org, fvecr_org;
    if (diodes) {
        std::fputs("        ... allocate pointer for fmatr_org for diode. \n", log);
        t_alloc_or_fail(fmatr_org, static_cast<std::int64_t>(s.F.size()), "fmatr_org", log);
        t_alloc_or_fail(fvecr_org, static_cast<std::int64_t>(s.b.size()), "fvecr_org", log);
    }

    t_rd_volt_system_fvec(t_voltr_names, matrix, vector, s, log);
    rd_voltp(voltp, s, chg, log);
    std::fputs("        Now, reading t-voltr-femdv.tmp ===\n", log);
    t_add_volt_femdv(t_voltr_names, femdv, 1.0, s, log);
    t_rd_volt_fem_vectors(c, t_voltr_names, s, log);
    std::fputs("        set the full-matrix part (F+H*(Sinv)*V) ===\n", log);
    std::fputs("        set the full-vector part (u2-H*(Sinv)*u1) ===\n", log);
    t_add_volt_coupling(1.0, s);
    t_check_zero_rhs(s, log);

    std::fputs(t_transolv_report_banner, result);

    std::vector<diode_line> lines;
    if (diodes) {
        // Saved once all coupling terms are in, because each solve destroys the system and each
        // pass must start from the one without diodes.
        fmatr_org = s.F;
        fvecr_org = s.b;
        lines = start_diodes(s, diode, log);
    }
    // At least one pass is made, even for a limit of zero or less; without diodes one solve is
    // enough.
    const int itermax = diodes ? std::max(diode.itermax_diod, 1) : 1;
    for (int iter = 1; iter <= itermax; ++iter) {
        if (diodes) {
            std::fprintf(result, "\n\n    === iter no. for diode === %d \n", iter);
            // Restoring first also removes the rt and vct of the previous pass, which would
            // otherwise add up.
            s.F = fmatr_org;
            s.b = fvecr_org;
            for (diode_line& dl : lines) {
                dl.row = diode_row(s, dl.novlt, log);
                // The diode voltage rt * I + vct moves into the branch equation: rt goes on the
                // diagonal and vct to the right side. For a reversed diode I = -y and the voltage
                // also counts backwards, giving rt * y - vct, so rt keeps its sign and vct changes
                // it. With vct = 0.65 the right side falls by 0.65 for sign 1 and rises by 0.65
                // for sign -1.
                s.f(dl.row, dl.row) += dl.rt;
                s.b[static_cast<std::size_t>(dl.row)] -= dl.sign < 0 ? -dl.vct : dl.vct;
            }
        }
        wr_full_system(s, result);
        std::fputs("        solve the full-matrix part ===\n", log);
        t_solve_volt_full(s, c.eps_zero, log);
        if (!diodes)
            break;
        bool converged = true;
        // The loop does not stop at the first diode that misses its tolerance, since every diode
        // needs its new line for the next pass.
        for (diode_line& dl : lines) {
            dl.row = diode_row(s, dl.novlt, log);
            if (!update_diode(dl, s.b[static_cast<std::size_t>(dl.row)], c.eps_zero, result))
                converged = false;
        }
        // If the passes run out first, the steps below go on with the solution of the last one.
        if (converged)
            break;
    }

    // Done after the diode loop, not in it, because the renewal adds to the field and must be
    // applied once with the final currents.
    if (nvolte > 0) {
        std::fputs("        renew fem-solution-vector(xvecr) ===\n", log);
        t_renew_fem_solution(s);
    }
    if (s.n.nvoltv > 0 && stepping) {
        std::fputs("        renew charge(chg_vlt) ===\n", log);
        // Charge grows by current times step: 2e-6 with a current of 0.5 over 1e-6 becomes 2.5e-6.
        // Charges are indexed by the branch unknown, not by the branch number.
        for (int m = 0; m < s.n.nvoltv; ++m)
            chg[static_cast<std::size_t>(m)] += s.b[static_cast<std::size_t>(s.n.nvoltg + m)] * c.delta_t;
    }
    // A branch that drives no region would carry a NaN current and charge
    // past the field solution's check.
    t_check_volt_solution(s, solution_file, log);
    // Both checks stand before the first output file is written, so a value that is not finite
    // leaves the field solution file alone.
    if (!t_all_finite(chg.data(), chg.size()))
        t_fail_not_finite(log, solution_file, "w:chg_vlt");
    std::fputs("        Now, rewriting t-femr-solution.tmp ===\n", log);
    t_wr_fem_solution(t_voltr_names, s, log);
    std::fputs("        Now, writing t-voltr-solution.tmp ===\n", log);
    wr_voltr_solution(s, chg, solution, log);

    t_wr_volt_report_lists(s, chg, result);
}
