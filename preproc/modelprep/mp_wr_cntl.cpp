// The first four small texts and the master control file.
#include "mp_fail.hpp"
#include "mp_writers.hpp"

namespace {

void wr_one_line(const char* file, const char* fmt, int a, int b, int c)
{
    FILE* fp = mp_open(file, "w");
    std::fprintf(fp, fmt, a, b, c);
    mp_close(fp, file);
}

} // namespace

void mp_wr_first_texts(const mp_model& m)
{
    FILE* fp = mp_open("t-dimension-data.txt", "w");
    std::fprintf(fp, "%d\n", m.planar() ? 0 : 1);
    mp_close(fp, "t-dimension-data.txt");
    fp = mp_open("ch-curr-data.txt", "w");
    std::fprintf(fp, "%10d%9d%9d%9d%9d\n", 0, 0, 0, 0, 0);
    mp_close(fp, "ch-curr-data.txt");
    // Empty contact-element and local-system lists.
    wr_one_line("g-celm-data.txt", "%d%2d%2d\n", 0, 0, 0);
    wr_one_line("t-lcs-data.txt", "%d%2d%2d\n", 0, 0, 0);
}

void mp_wr_cntl(const mp_model& m, FILE* fp)
{
    bool th = m.thermal_mode();
    int dim = m.planar() ? 0 : 1;
    int n1 = m.nnode + 1;
    int e1 = m.nelem + 1;
    std::fprintf(fp, "%10d%9d%9d\n", th ? 0 : 2, dim, 0);
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d\n", n1, e1, th ? e1 : 1, 1, m.maxprp + 1, 1000);
    std::fprintf(fp, "%10d%9d%9d%9d\n", 10 * n1, 100, 10 * e1, 1);
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d%9d\n", 1, 1, 1, 1, 1, 1, 1);
    std::fprintf(fp, "%10d%9d%9d%9d%9d%9d%9d\n", 1, 1, 0, 0, th ? 1 : 0, 0, 0);
    std::fprintf(fp, "%10d%9d\n", 1, 1);
    std::fprintf(fp, "%10d%9d\n", 100 * n1, 10);
    std::fprintf(fp, "%10d % 1.5E % 1.5E%9d%9d % 1.5E\n", 500, 1e-13, 1.2, 1, 1, 0.0);
    std::fprintf(fp, "%10d % 1.5E\n", 0, 0.0);
    std::fprintf(fp, "%10d % 1.5E%9d % 1.5E\n", th ? 0 : 20, 0.05, 0, 0.0);
    if (th)
        std::fprintf(fp, "%10d % 1.5E%9d % 1.5E\n", 1, m.seg_dt, m.step, m.seg_time);
    else
        std::fprintf(fp, "%10d % 1.5E%9d % 1.5E\n", 0, 1.0, 0, 0.0);
    std::fprintf(fp, " % 1.5E\n", th ? 0.0 : m.run_freq());
}
