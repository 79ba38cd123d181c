// t_real_mtsolv_amg: ORXAMGD of orxamgd on the full rows.
#include "mtsolv_amg.hpp"

#include "mtsolv_cgsolv_steps.hpp"
#include "mtsolv_result.hpp"

// Declared by hand with C linkage, so a mismatch with the library would not be caught when
// linking. LNT and LND have the same type: swapping them would still compile.
extern "C" int ORXAMGD(double* X, double* Abrs, int* Nstp, double* AD, double* ALU, double* B,
                       const int* LNT, const int* LND, int ND, int NS, int MSTEP, double EPS,
                       int LOP1, int LU0SW, double RTO);

namespace {

// ad holds the diagonal and alu the other values, row after row. lnt gives the column of each alu
// entry, counted from 1, and lnd the number of alu entries in each row.
struct full_rows {
    std::vector<double> ad, alu;
    std::vector<int> lnd, lnt;
};

// Half rows (the index's order: diagonal first, then the columns above it
// ascending) to full rows: each row's lower entries, gathered from the
// earlier rows in ascending row order, then its own upper entries. The
// rows' storage is released once the upper part holds it. Allocation
// failures end the run on standard output.
void to_full_rows(const t_matrix_index& idx, std::vector<double>& rows, full_rows& out)
{
    const std::int32_t ndim = idx.ndim;
    const std::int64_t nu = idx.nnz() - ndim;
    // Each upper entry appears twice in full rows, and the total is passed to the library as an
    // int.
    if (2 * nu > INT32_MAX)
        t_fail_alloc(stdout, "alu");
    std::vector<double> au, al;
    std::vector<int> lntu, lntl, lndu, lndl, lndpl;
    t_alloc_or_fail(out.ad, ndim, "ad", stdout);
    t_alloc_or_fail(out.alu, 2 * nu, "alu", stdout);
    t_alloc_or_fail(out.lnd, ndim, "lnd", stdout);
    t_alloc_or_fail(out.lnt, 2 * nu, "lnt", stdout);
    t_alloc_or_fail(al, nu, "al", stdout);
    t_alloc_or_fail(au, nu, "au", stdout);
    t_alloc_or_fail(lntl, nu, "lntl", stdout);
    t_alloc_or_fail(lntu, nu, "lntu", stdout);
    t_alloc_or_fail(lndl, ndim, "lndl", stdout);
    t_alloc_or_fail(lndu, ndim, "lndu", stdout);
    t_alloc_or_fail(lndpl, ndim, "lndpl", stdout);

    std::int64_t m = 0;
    for (std::int32_t r = 0; r < ndim; ++r) {
        const std::int64_t s = idx.row_start[r];
        out.ad[r] = rows[s];
        lndu[r] = idx.nzero(r) - 1;
        for (std::int64_t j = s + 1; j < idx.row_start[r + 1]; ++j, ++m) {
            au[m] = rows[j];
            lntu[m] = idx.col[j] + 1;
        }
    }
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<double>().swap(rows);

    // An upper entry in column c is a lower entry of row c, so counting columns gives the lower
    // row lengths. With upper entries (1,2), (1,3) and (2,3), lntu is 2, 3, 3 and lndl becomes 0,
    // 1, 2.
    for (std::int64_t k = 0; k < nu; ++k)
        ++lndl[lntu[k] - 1];
    // Running sums give the place in al where each row's lower part starts: 0, 0, 1 in the same
    // example.
    for (std::int32_t r = 1; r < ndim; ++r)
        lndpl[r] = lndpl[r - 1] + lndl[r - 1];
    m = 0;
    for (std::int32_t i = 0; i < ndim; ++i)
        for (int n = 0; n < lndu[i]; ++n, ++m) {
            // lndpl[c] is the next free place of row c and moves on with each entry, so it no
            // longer marks the row's start afterwards. Visiting i in ascending order is what
            // leaves the lower columns ascending.
            const int c = lntu[m] - 1;
            al[lndpl[c]] = au[m];
            lntl[lndpl[c]] = i + 1;
            ++lndpl[c];
        }

    std::int64_t pl = 0, pu = 0, q = 0;
    for (std::int32_t r = 0; r < ndim; ++r) {
        // Lower entries have smaller columns than upper ones, so copying them first keeps the
        // whole row ascending. The example ends with lnd 2, 2, 2 and lnt 2, 3, 1, 3, 1, 2.
        out.lnd[r] = lndl[r] + lndu[r];
        for (int n = 0; n < lndl[r]; ++n, ++pl, ++q) {
            out.alu[q] = al[pl];
            out.lnt[q] = lntl[pl];
        }
        for (int n = 0; n < lndu[r]; ++n, ++pu, ++q) {
            out.alu[q] = au[pu];
            out.lnt[q] = lntu[pu];
        }
    }
}

} // namespace

void t_real_mtsolv_amg(cntl c, FILE* fp_index, FILE* fp_matrix, FILE* fp_vector,
                       FILE* fp_solution, FILE* log)
{
    t_matrix_index idx;
    std::vector<double> rows, b;
    // Every allocation failure of this wrapper is printed on standard output.
    const t_mtsolv_rd_alloc alloc{
        {"nozerot", stdout}, {"mindex", stdout}, {"amatr", stdout}, {"uvecr", stdout}};
    t_mtsolv_rd_system(c, fp_index, fp_matrix, fp_vector, log, "t_real_mtsolv_amg", alloc, idx,
                       rows, b);
    std::vector<double> x;
    t_alloc_or_fail(x, idx.ndim, "xvecr", stdout);

    std::printf(" in mtsolv_amg  RLS to UNS start\n");
    std::fflush(stdout);
    full_rows f;
    to_full_rows(idx, rows, f);

    std::printf(" in mtsolv_amg  ORXAMGD start\n");
    std::fflush(stdout);
    double abrs = 0.0;
    int nstp = 0;
    // The cast of the size cannot overflow, since to_full_rows ends the run above INT32_MAX
    // entries.
    const int rtc = ORXAMGD(x.data(), &abrs, &nstp, f.ad.data(), f.alu.data(), b.data(),
                            f.lnt.data(), f.lnd.data(), idx.ndim, static_cast<int>(f.alu.size()),
                            c.itmax_solv, c.eps_solv, c.lop1, c.lu0sw, c.rto);
    std::fprintf(log, "      RTC  = %d\n", rtc);
    std::fprintf(log, "      abrs = %e\n", abrs);
    std::fprintf(log, "      nstp = %d\n", nstp);
    std::printf(" in mtsolv_amg  ORXAMGD end\n");
    std::fflush(stdout);
    // Judged after the result lines, so that the log has them even when a failure ends the run
    // here, before the solution is written.
    t_judge_library_result(log, "ORXAMGD", rtc, abrs, c.eps_solv);
    t_wr_sys_solution<double>(fp_solution, std::span<const double>(x), log);
}
