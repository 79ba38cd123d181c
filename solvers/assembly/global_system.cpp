/*
 * Assembles element matrices into one symmetric sparse system and writes it to binary files. The
 * size must be read before the rows, because both come from the same index stream; the rows then
 * fix the pattern and size the value arrays. After that t_add_felm_matrix is called per element,
 * and t_wr_global_system writes the finished sums. Element areas travel in a separate stream of
 * records that a lone 0 closes.
 */
#include "global_system.hpp"

#include <utility>

#include "checked_size.hpp"
#include "insolv/finite_check.hpp"
#include "insolv/matrix_index.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

int t_rd_assembly_ndim(const cntl& c, FILE* index, const char* ndim_error, FILE* log)
{
    const std::int32_t ndim = t_rd_index_ndim(index, log);
    std::fprintf(log, "      ndim = %d \n", ndim);
    if (ndim < 1 || ndim > c.maxndim)
        t_fail(log, "%s", ndim_error);
    return ndim;
}

template <class V>
void t_rd_assembly_rows(const cntl& c, FILE* index, int ndim, t_global_system<V>& sys,
                        FILE* log)
{
    // The solvers' reader: the same messages, and rows out of order refused.
    t_matrix_index idx;
    t_rd_index_rows(index, ndim, c.maxnzero, idx, log);
    sys.ndim = ndim;
    sys.row_start = std::move(idx.row_start);
    sys.cols = std::move(idx.col);
    if (!t_try_alloc(sys.rhs, ndim))
        t_fail(log, "      Error. Can't allocate (uvecr).\n");
    if (!t_try_alloc(sys.vals, static_cast<std::int64_t>(sys.cols.size())))
        t_fail(log, "      Error. Can't allocate (amatr).\n");
}

template <class V>
void t_add_felm_matrix(V Ke[20][20], V Fe[20], const V aval0[20], const double acoef[20],
                       const int eq[20], int n, t_global_system<V>& sys)
{
    // A node's value is acoef times its unknown plus aval0, so the known part Ke * aval0 moves to
    // the right side. With a row (2, -2), aval0 = (0, 5) and Fe = 0, the entry becomes 10. This
    // has to finish before the scatter below, which reads Fe.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Fe[i] -= Ke[i][j] * aval0[j];

    for (int i = 0; i < n; ++i) {
        int a = eq[i];
        // A fixed node has no equation of its own; its influence on the others is already in Fe.
        if (a < 0)
            continue;
        sys.rhs[a] += acoef[i] * Fe[i];
        for (int j = 0; j < n; ++j) {
            int b = eq[j];
            // Only the upper triangle is stored, as row b and column a with b <= a. For equations
            // 7 and 3 the pair a = 7, b = 3 goes to row 3, column 7, and the mirrored pair is
            // skipped. Two nodes that share an equation have a == b both ways round, so both terms
            // reach the diagonal.
            if (b < 0 || b > a)
                continue;
            // First match in row b; an entry outside the pattern adds nothing.
            for (std::int64_t p = sys.row_start[b]; p < sys.row_start[b + 1]; ++p) {
                if (sys.cols[p] == a) {
                    sys.vals[p] += acoef[i] * acoef[j] * Ke[i][j];
                    break;
                }
            }
        }
    }
}

template <class V>
void t_wr_global_vector(const std::vector<V>& rhs, int ndim, FILE* vector,
                        const char* vector_name, FILE* log)
{
    // The values are checked before the first write to the vector file.
    t_check_finite(std::span<const V>(rhs.data(), static_cast<std::size_t>(ndim)), vector_name,
                   -1, log);
    if (!t_write_i32(vector, ndim))
        t_fail_struct_io(log, vector_name, "w1");
    if (!t_write_array(vector, rhs.data(), static_cast<std::size_t>(ndim)))
        t_fail_struct_io(log, vector_name, "w2");
    if (!t_write_i32(vector, ndim))
        t_fail_struct_io(log, vector_name, "w3");
}

template <class V>
void t_wr_global_system(const t_global_system<V>& sys, FILE* matrix, const char* matrix_name,
                        FILE* vector, const char* vector_name, FILE* log)
{
    if (!t_write_i32(matrix, sys.ndim))
        t_fail_struct_io(log, matrix_name, "w1");
    for (int r = 0; r < sys.ndim; ++r) {
        int n = sys.count(r);
        // An empty row ends the run, and r is logged as the 0-based row number. Rows before it are
        // already in the file by then.
        if (n < 1) {
            std::fprintf(log, "      Error. no. of non-zero term is 0.\n");
            t_fail(log, "             no. of unknown = %d \n", r);
        }
        const std::span<const V> row(sys.vals.data() + sys.row_start[r],
                                     static_cast<std::size_t>(n));
        t_check_finite(row, matrix_name, r, log);
        // The column numbers are not written, so a reader needs the matrix index to place the
        // values.
        if (!t_write_i32(matrix, n))
            t_fail_struct_io(log, matrix_name, "w2");
        if (!t_write_array(matrix, row.data(), row.size()))
            t_fail_struct_io(log, matrix_name, "w3");
    }
    if (!t_write_i32(matrix, sys.ndim))
        t_fail_struct_io(log, matrix_name, "w4");
    t_wr_global_vector(sys.rhs, sys.ndim, vector, vector_name, log);
}

void t_wr_felm_vole(FILE* vole, int noe, double area, FILE* log)
{
    if (!t_write_i32(vole, noe))
        t_fail_struct_io(log, "t-felm-vole.tmp", "w1");
    if (!t_write_f64(vole, area))
        t_fail_struct_io(log, "t-felm-vole.tmp", "w2");
}

void t_wr_felm_vole_end(FILE* vole, FILE* log)
{
    if (!t_write_i32(vole, 0))
        t_fail_struct_io(log, "t-felm-vole.tmp", "w1");
}

t_felm_vole_io t_read_felm_vole(FILE* fp, std::int32_t& noe, double& vole)
{
    vole = 0.0;
    if (!t_read_i32(fp, noe))
        return t_felm_vole_io::noe;
    // The closing 0 also returns ok, with vole left at 0.0, so a caller must test noe to detect
    // the end.
    if (noe != 0 && !t_read_f64(fp, vole))
        return t_felm_vole_io::vole;
    return t_felm_vole_io::ok;
}

// The templates are defined in this source file, so other sources can link only against the types
// instantiated here. A new template function needs a line in this list.
#define T_GLOBAL_SYSTEM_INSTANCES(V)                                                        \
    template void t_rd_assembly_rows<V>(const cntl&, FILE*, int, t_global_system<V>&,     \
                                        FILE*);                                           \
    template void t_add_felm_matrix<V>(V[20][20], V[20], const V[20], const double[20],   \
                                       const int[20], int, t_global_system<V>&);          \
    template void t_wr_global_system<V>(const t_global_system<V>&, FILE*, const char*,    \
                                        FILE*, const char*, FILE*);                       \
    template void t_wr_global_vector<V>(const std::vector<V>&, int, FILE*, const char*,   \
                                        FILE*);

T_GLOBAL_SYSTEM_INSTANCES(double)
T_GLOBAL_SYSTEM_INSTANCES(std::complex<double>)
