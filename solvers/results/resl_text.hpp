// The text tables of the result steps: head block and the number rows.
#pragma once

#include <cstdint>
#include <cstdio>

#include "insolv/finite_check.hpp"
#include "insolv/sys_value.hpp"
#include "log_lines.hpp"

// Banner, notice line, two empty lines, the section title and the column
// header (each given with its own line ends).
void t_wr_resl_head(FILE* fp, const char* banner, const char* notice, const char* title,
                    const char* header);

// n numbers in "%15.5e", one blank between them, then `end`.
void t_wr_resl_nums(FILE* fp, const double* v, int n, const char* end);

// The printed parts of a value: itself, or its real and imaginary parts.
// out: output, 1 or 2 entries. Returns the count.
inline int t_resl_parts(double v, double* out)
{
    out[0] = v;
    return 1;
}
inline int t_resl_parts(const t_cplx& v, double* out)
{
    out[0] = v.real();
    out[1] = v.imag();
    return 2;
}

// Node line: "  %10d " then x, y and the potential's parts.
template <class V>
void t_wr_resl_node_line(FILE* fp, std::int32_t nog, double x, double y, const V& a)
{
    double v[4] = {x, y, 0.0, 0.0};
    const int n = 2 + t_resl_parts(a, v + 2);
    std::fprintf(fp, "  %10d ", nog);
    t_wr_resl_nums(fp, v, n, " \n");
}

// Stops the run (in `file`(w), not a finite number) unless each of the n
// values of row is finite: a finite solution whose derivatives or scaling
// overflow writes nothing of the node or element.
template <class V>
void t_check_resl_row(const V* row, int n, const char* file, FILE* log)
{
    for (int i = 0; i < n; ++i)
        if (!t_is_finite(row[i]))
            t_fail_not_finite(log, file, "w");
}

// The two lines of an element: "  %10d %5d " with the first row, then 19
// blanks with the second. A row of complex values prints its real parts,
// three blanks, then its imaginary parts. Rows hold at most 3 values.
void t_wr_resl_elem_lines(FILE* fp, std::int32_t noe, std::int32_t nop, const double* row1,
                          const double* row2, int n);
void t_wr_resl_elem_lines(FILE* fp, std::int32_t noe, std::int32_t nop, const t_cplx* row1,
                          const t_cplx* row2, int n);
