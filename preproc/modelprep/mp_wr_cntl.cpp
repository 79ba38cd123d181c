// The first four small texts, the B-H tables and the master control file.
#include "mp_fail.hpp"
#include "mp_writers.hpp"
#include "written_files.hpp"

namespace {

void wr_one_line(const char* file, const char* fmt, int a, int b, int c)
{
    FILE* fp = mp_open_output(file, "w");
    std::fprintf(fp, fmt, a, b, c);
    t_close_output_nolog(fp);
}

} // namespace

void mp_wr_first_texts(const mp_model& m)
{
    FILE* fp = mp_open_output("t-dimension-data.txt", "w");
    std::fprintf(fp, "%d\n", m.planar() ? 0 : 1);
    t_close_output_nolog(fp);
    fp = mp_open_output("ch-curr-data.txt", "w");
    std::fprintf(fp, "%10d%9d%9d%9d%9d\n", 0, 0, 0, 0, 0);
    t_close_output_nolog(fp);
    // Empty contact-element and local-system lists.
    wr_one_line("g-celm-data.txt", "%d%2d%2d\n", 0, 0, 0);
    wr_one_line("t-lcs-data.txt", "%d%2d%2d\n", 0, 0, 0);
}

void mp_wr_bh(const mp_model& m)
{
    FILE* bh = mp_open_output("bh-table-data.txt", "w");
    for (const mp_material& mt : m.mats) {
        // H in oersted, B in gauss (unit switch 1), passed on as read.
        const int ncol = static_cast<int>(mt.cols.size());
        for (int c = 0; c < ncol; ++c) {
            std::fprintf(bh, "%10d%9d%9d%9d\n", mt.number + 100 * c, 2, 0, 1);
            for (std::size_t i = 0; i < mt.h.size(); ++i)
                std::fprintf(bh, "%9d % 1.5E % 1.5E % 1.5E\n", static_cast<int>(i + 1), mt.h[i],
                             mt.b[i * ncol + c], 0.0);
            std::fprintf(bh, "%10d%9d%9d%9d\n", 0, 0, 0, 0);
        }
    }
    std::fprintf(bh, "%10d%9d%9d%9d\n", 0, 0, 0, 0);
    t_close_output_nolog(bh);
}

void mp_wr_cntl(const mp_model& m)
{
    FILE* fp = mp_open_output("t-cntl-data.txt", "w");
    bool th = m.thermal_mode();
    int dim = m.planar() ? 0 : 1;
    int n1 = m.nnode + 1;
    int e1 = m.nelem + 1;
    std::fprintf(fp, "%10d%9d%9d\n", th ? 0 : 2, dim, 0);
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d\n", n1, e1, th ? e1 : 1, 1, m.maxprp_cntl + 1, 1000);
    std::fprintf(fp, "%10d%9d%9d%9d\n", 10 * n1, 100, 10 * e1, 1);
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d%9d\n", 1, 1, 1, 1, 1, 1, 1);
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d%9d\n", 1, 1, 0, 0, th ? 1 : 0, 0, 0);
    std::fprintf(fp, "%10d%9d\n", 1, 1);
    std::fprintf(fp, "%10d%9d\n", 100 * n1, 10);
    std::fprintf(fp, "%10d % 1.5E % 1.5E%9d%9d % 1.5E\n", 500, 1e-13, 1.2, 1, 1, 0.0);
    std::fprintf(fp, "%10d % 1.5E\n", 0, 0.0);
    // The B-H iteration is on in every electromagnetic run: each property
    // takes its permeability from its B-H table. coef_bh 0 lets the driver
    // read the tables as RMS curves; a static field has no RMS value, so at
    // frequency 0 they are read as they are.
    const double coef_bh = !th && m.run_freq() == 0.0 ? 1.0 : 0.0;
    std::fprintf(fp, "%10d % 1.5E%9d % 1.5E\n", th ? 0 : 20, 0.05, 0, coef_bh);
    if (th)
        std::fprintf(fp, "%10d % 1.5E%9d % 1.5E\n", 1, m.seg_dt, m.step, m.seg_time);
    else
        std::fprintf(fp, "%10d % 1.5E%9d % 1.5E\n", 0, 1.0, 0, 0.0);
    std::fprintf(fp, " % 1.5E\n", th ? 0.0 : m.run_freq());
    t_close_output_nolog(fp);
}
