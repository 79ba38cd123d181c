#include "dt_writers.hpp"

const char* dt_cntl_file_name(int isw_analysis)
{
    switch (isw_analysis) {
    case 1:
        return "at-cntl-data.txt";
    case 2:
        return "as-cntl-data.txt";
    default:
        break;
    }
    return "sc-cntl-data.txt";
}

// The scalar file has no maxedg and no iswj0vect; the eddy-current files
// carry the 3-D variant as an eighth limit when there is one, and the
// harmonic file has its material switches and frequency where the others
// have the time step.
void dt_wr_analysis_cntl(const dt_cntl& d, FILE* out)
{
    const cntl& c = d.c;
    const bool eddy = c.isw_analysis != 0;

    std::fprintf(out, "%d %d %d %d %d %d ", c.maxnog, c.maxfelm, c.maxbelm, c.maxprp,
                 c.maxndim, c.maxnzero);
    if (eddy) {
        std::fprintf(out, "%d ", c.maxedg);
        if (c.isw_variant >= 1)
            std::fprintf(out, "%d ", c.isw_variant);
    }
    std::fputs("\n", out);

    // iswtxt is 0: the struct files are written here.
    std::fprintf(out, "%d %d %d %d %d ", 0, c.iswnumb, c.isproptv, c.iswpropsg, c.iswh0vect);
    if (eddy)
        std::fprintf(out, "%d ", c.iswj0vect);
    std::fprintf(out, "%d \n", c.iswbelm);

    if (c.isw_analysis == 2)
        std::fprintf(out, "%d %d %le \n", c.iswpropep, c.iswpropcp, c.omega);
    else
        std::fprintf(out, "%d %le \n", c.iswtrans, c.delta_t);

    std::fprintf(out, "%d %d \n", c.isw_solv, c.iopt_solv);
    if (c.isw_solv > 0)
        std::fprintf(out, "%d %le %le \n", c.itmax_solv, c.eps_solv, c.acc_solv);
    std::fprintf(out, "%d %le \n", d.isw_zero, d.val_zero);
    if (c.isw_solv == 3)
        std::fprintf(out, "%d %d %le \n", c.lop1, c.lu0sw, c.rto);
}
