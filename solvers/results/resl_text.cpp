/*
 * Prints the head block and the number rows of the result tables. Both public element-line
 * overloads go through one template, whose wr_row calls choose the real or complex layout by
 * argument type, and every number ends up in t_wr_resl_nums, which fixes the format.
 */
#include "resl_text.hpp"

void t_wr_resl_head(FILE* fp, const char* banner, const char* notice, const char* title,
                    const char* header)
{
    std::fputs(banner, fp);
    std::fputs(notice, fp);
    std::fputs("\n\n", fp);
    std::fputs(title, fp);
    std::fputs(header, fp);
}

void t_wr_resl_nums(FILE* fp, const double* v, int n, const char* end)
{
    // The blank goes in front of each number after the first, so `end` alone decides what follows
    // the last.
    for (int i = 0; i < n; ++i)
        std::fprintf(fp, i == 0 ? "%15.5e" : " %15.5e", v[i]);
    std::fputs(end, fp);
}

namespace {

void wr_row(FILE* fp, const double* row, int n)
{
    t_wr_resl_nums(fp, row, n, " \n");
}

void wr_row(FILE* fp, const t_cplx* row, int n)
{
    // A row 1+2i, 3+4i prints as 1 3, then 2 4.
    double re[3], im[3];
    for (int i = 0; i < n; ++i) {
        re[i] = row[i].real();
        im[i] = row[i].imag();
    }
    t_wr_resl_nums(fp, re, n, "   ");
    t_wr_resl_nums(fp, im, n, " \n");
}

template <class V>
void wr_elem_lines(FILE* fp, std::int32_t noe, std::int32_t nop, const V* row1, const V* row2,
                   int n)
{
    std::fprintf(fp, "  %10d %5d ", noe, nop);
    wr_row(fp, row1, n);
    // As wide as the prefix above, 2 + 10 + 1 + 5 + 1 = 19, so the second row lines up under the
    // first.
    std::fputs("                   ", fp);
    wr_row(fp, row2, n);
}

} // namespace

void t_wr_resl_elem_lines(FILE* fp, std::int32_t noe, std::int32_t nop, const double* row1,
                          const double* row2, int n)
{
    wr_elem_lines(fp, noe, nop, row1, row2, n);
}

void t_wr_resl_elem_lines(FILE* fp, std::int32_t noe, std::int32_t nop, const t_cplx* row1,
                          const t_cplx* row2, int n)
{
    wr_elem_lines(fp, noe, nop, row1, row2, n);
}
