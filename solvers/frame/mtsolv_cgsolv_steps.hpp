// The one algorithm of the two half-row library wrappers (mtsolv_cgsolv.hpp),
// for the value kind V and the library entry E, and the reading that the
// full-row wrapper (mtsolv_amg.cpp) shares.
#pragma once

#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "checked_size.hpp"
#include "cntl.hpp"
#include "fatal.hpp"
#include "insolv/matrix_index.hpp"
#include "insolv/system_files.hpp"
#include "insolv/work_alloc.hpp"
#include "log_lines.hpp"
#include "mtsolv_result.hpp"

template <class V>
using t_cgsolv_entry = int (*)(V* X, double* Abrs, int* Nstp, V* AD, V* ALU, V* B,
                               const int* LNT, const int* LND, int ND, int NS, int MSTEP,
                               double EPS, int Lop1, int Lu0sw, double Ganma, int Colnum);

// What the reading of a wrapper reports when memory runs out: the index's
// row table and columns, the matrix values and the right-hand side.
struct t_mtsolv_rd_alloc {
    t_alloc_to counts, cols, vals, rhs;
};

// The steps of a library wrapper before the conversion: the "in func."
// line, the index (ndim at least 1, every row's count within maxnzero), the
// matrix rows in index order and the right-hand side; no trailer is read.
// Every read error ends the run before the library is called.
template <class V>
void t_mtsolv_rd_system(const cntl& c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                        FILE* log, const char* name, const t_mtsolv_rd_alloc& alloc,
                        t_matrix_index& idx, std::vector<V>& rows, std::vector<V>& b)
{
    t_log_in_func(log, name);
    const std::int32_t ndim = t_rd_index_ndim(fp_index, log);
    if (ndim < 1)
        t_fail(log, "      Error. ndim <= 0.\n");
    t_rd_index_rows(fp_index, ndim, c.maxnzero, idx, log, alloc.counts, alloc.cols);
    idx.ndim1 = ndim;
    t_rd_sys_matrix<V>(fp_matrix, idx, false, rows, log, alloc.vals);
    t_rd_sys_vector<V>(fp_vector, ndim, false, ndim, b, log, alloc.rhs);
}

// The index is read once: the second pass over it that the half-row form
// was first written with would read the same counts again.
template <class V>
void t_mtsolv_cgsolv(const cntl& c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                     FILE* fp_solution, FILE* log, const char* name, const char* entry_name,
                     t_cgsolv_entry<V> entry)
{
    constexpr bool cplx = !std::is_same_v<V, double>;
    // The rows are read whole in one pass: the storage the row buffers of
    // the half-row form would fill carries their names. The complex step
    // logs its right-hand side's failure.
    const t_mtsolv_rd_alloc alloc{{"lnd", stdout},
                                  {"mindex_tmp", stdout},
                                  {"amatr_tmp", stdout},
                                  {"uvecr", cplx ? nullptr : stdout}};
    t_matrix_index idx;
    std::vector<V> rows, b;
    t_mtsolv_rd_system(c, fp_index, fp_matrix, fp_vector, log, name, alloc, idx, rows, b);
    const std::int32_t ndim = idx.ndim;

    // Half rows: the diagonal to AD, the columns greater than the row (the
    // index's order) to ALU and LNT, counted from 1.
    const std::int64_t ns64 = idx.nnz() - ndim;
    if (ns64 > INT32_MAX)
        t_fail(log, "      Error. Can't allocate (%s).\n", "alu");
    const int ns = static_cast<int>(ns64);
    // Allocation failures: the real X and lnd on standard output, the rest
    // (and the complex X) on the log.
    std::vector<V> ad, alu, x;
    std::vector<int> lnd, lnt;
    if constexpr (!cplx)
        t_alloc_or_fail(x, ndim, "xvecr", stdout);
    t_alloc_or_fail(ad, ndim, "ad", log);
    t_alloc_or_fail(alu, ns, "alu", log);
    if constexpr (cplx)
        t_alloc_or_fail(x, ndim, "xvecc", log);
    t_alloc_or_fail(lnd, ndim, "lnd", stdout);
    t_alloc_or_fail(lnt, ns, "lnt", log);
    std::int64_t m = 0;
    for (std::int32_t r = 0; r < ndim; ++r) {
        const std::int64_t s = idx.row_start[r];
        ad[r] = rows[s];
        lnd[r] = idx.nzero(r) - 1;
        for (std::int64_t j = s + 1; j < idx.row_start[r + 1]; ++j, ++m) {
            alu[m] = rows[j];
            lnt[m] = idx.col[j] + 1;
        }
    }
    std::vector<V>().swap(rows);

    std::printf("        Dravik Solver-CGSOLV start\n");
    std::fflush(stdout);
    double abrs = 0.0;
    int nstp = 0;
    int icode = 0;
    {
        // The OpenMP runtime ends the process itself when it cannot
        // allocate or start the library's threads.
        char what[80];
        std::snprintf(what, sizeof what, "Can't allocate (OpenMP threads of %s)", entry_name);
        const t_runtime_exit_scope threads(what);
        icode = entry(x.data(), &abrs, &nstp, ad.data(), alu.data(), b.data(), lnt.data(),
                      lnd.data(), ndim, ns, c.itmax_solv, c.eps_solv, c.lop1, c.lu0sw, 0.0, 0);
    }
    std::fprintf(log, "        icode  = %d  \n", icode);
    std::fprintf(log, "        abrs   = %le \n", abrs);
    std::fprintf(log, "        nstp   = %d  \n", nstp);
    std::printf("        Dravik Solver-CGSOLV end\n");
    std::fflush(stdout);
    t_judge_library_result(log, entry_name, icode, abrs, c.eps_solv);
    t_wr_sys_solution<V>(fp_solution, std::span<const V>(x), log);
}
