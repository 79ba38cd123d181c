/*
 * Formats the control texts for the B-H iteration, the time steps and the skyline solver from the
 * control record. The writers are independent of each other and leave opening and closing the file
 * to the caller.
 */
#include "dt_writers.hpp"
#include "log_lines.hpp"

void dt_wr_bh_cntl(const dt_cntl& d, FILE* out)
{
    const cntl& c = d.c;
    // iswtxt 0: the nonlinear driver finds the struct files in place.
    std::fprintf(out, "%d %d %le %d %d %d ", c.isw_analysis, c.itmax_bh, c.eps_bh,
                 c.iswconv_bh, c.maxtdat, 0);
    if (d.isw_nodal == 1)
        std::fprintf(out, "%d ", 1);
    std::fputs("\n", out);
    if (c.isw_analysis == 2)
        std::fprintf(out, "%le \n", c.coef_bh);
}

void dt_wr_step_data(const dt_cntl& d, FILE* out)
{
    const cntl& c = d.c;
    // The iteration limit doubles as the switch: itmax_bh = 20 gives 1, while 0 or less gives 0.
    int nonlinear = c.itmax_bh > 0 ? 1 : 0;
    std::fprintf(out, "%d %d %d %d %d ", nonlinear, c.istep_restart, c.nsteps, c.maxtdat, 0);
    if (d.isw_nodal == 1)
        std::fprintf(out, "%d ", 1);
    std::fputs("\n", out);
    std::fprintf(out, "%le \n", c.time_start);
}

void dt_wr_skylin_data(const dt_cntl& d, FILE* out, FILE* log)
{
    const cntl& c = d.c;
    if (c.max_matdiv < 1)
        t_fail(log, "  Error. max_matdiv <= 0 (for skylin solver) \n");
    std::fprintf(out, "%d %d %d \n", c.iskylin, c.max_matdiv, 80);
    // Numbering starts at 1: max_matdiv = 2 lists t-skylin-1.tmp and t-skylin-2.tmp.
    for (int k = 1; k <= c.max_matdiv; ++k)
        std::fprintf(out, "t-skylin-%d.tmp\n", k);
}
