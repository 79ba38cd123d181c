/*
 * Reads and writes the binary files of the global system: matrix, right-hand side and solution,
 * for real and complex values. The matrix index has to be known first, because the readers compare
 * each count in a file with it before they store values, so that a file from another model is
 * caught early. Errors carry the file name of the value kind and a tag for the step, and the
 * optional trailer shows that a file was read to its proper end.
 */
#include "insolv/system_files.hpp"

#include "insolv/finite_check.hpp"
#include "insolv/work_alloc.hpp"
#include "log_lines.hpp"
#include "struct_io.hpp"

namespace {

// "      Error. in <file>(<tag>)." and a second line, then the fatal end.
[[noreturn]] void fail_two(FILE* log, const char* file, const char* tag, const char* second)
{
    t_fail(log, "      Error. in %s(%s).\n             %s\n", file, tag, second);
}

} // namespace

// Expects idx to be complete, since its row starts decide where each row lands in val. The file
// holds ndim, then for each row a count and its values, then the trailer if it is asked for.
template <class V>
void t_rd_sys_matrix(FILE* fp, const t_matrix_index& idx, bool read_trailer,
                     std::vector<V>& val, FILE* log, const t_alloc_to& vals)
{
    const char* file = t_sys_kind<V>::matrix_file;
    std::int32_t ndim = 0;
    if (!t_read_i32(fp, ndim))
        t_fail_struct_io(log, file, "r1");
    if (ndim != idx.ndim)
        fail_two(log, file, "r1", "ndim is different.");
    if (!t_try_alloc(val, idx.nnz()))
        t_fail_alloc(log, vals);
    for (std::int32_t r = 0; r < ndim; ++r) {
        std::int32_t n = 0;
        if (!t_read_i32(fp, n))
            t_fail_struct_io(log, file, "r2");
        // The count must agree before the values are read: a larger one would write into the next
        // row or past the end of val.
        if (n != idx.nzero(r))
            fail_two(log, file, "r2", "nzero is different.");
        if (!t_read_array(fp, val.data() + idx.row_start[r], static_cast<std::size_t>(n)))
            t_fail_struct_io(log, file, "r3");
    }
    if (read_trailer) {
        std::int32_t ndim1 = 0;
        if (!t_read_i32(fp, ndim1))
            t_fail_struct_io(log, file, "r4");
        // A matching trailer shows that the rows before it took up exactly the expected bytes.
        if (ndim1 != idx.ndim1)
            fail_two(log, file, "r4", "ndim1 is different.");
    }
}

// Split from the reading of the values so that a caller without an index can learn the size first;
// fp is left at the first value.
template <class V>
std::int32_t t_rd_sys_vector_ndim(FILE* fp, FILE* log)
{
    std::int32_t ndim = 0;
    if (!t_read_i32(fp, ndim))
        t_fail_struct_io(log, t_sys_kind<V>::vector_file, "r1");
    return ndim;
}

template <class V>
void t_rd_sys_vector_values(FILE* fp, std::int32_t ndim, std::vector<V>& vec, FILE* log,
                            const t_alloc_to& vals)
{
    // The values are appended, so anything left from an earlier use has to go first.
    vec.clear();
    // The two failing cases have no break and rely on their calls not returning; otherwise control
    // would run on into the next case.
    switch (t_read_append(fp, vec, ndim)) {
    case t_append_result::short_read:
        t_fail_struct_io(log, t_sys_kind<V>::vector_file, "r2");
    case t_append_result::no_memory:
        t_fail_alloc(log, vals);
    case t_append_result::ok:
        break;
    }
}

// The size is checked against the caller's ndim before a value is read, so a wrong file stops the
// run without memory being taken for it. ndim1 matters only when the trailer is read.
template <class V>
void t_rd_sys_vector(FILE* fp, std::int32_t ndim, bool read_trailer, std::int32_t ndim1,
                     std::vector<V>& vec, FILE* log, const t_alloc_to& vals)
{
    const char* file = t_sys_kind<V>::vector_file;
    if (t_rd_sys_vector_ndim<V>(fp, log) != ndim)
        fail_two(log, file, "r1", "ndim is different.");
    t_rd_sys_vector_values(fp, ndim, vec, log, vals);
    if (read_trailer) {
        std::int32_t trailer = 0;
        if (!t_read_i32(fp, trailer))
            t_fail_struct_io(log, file, "r3");
        if (trailer != ndim1)
            fail_two(log, file, "r3", "ndim1 is different.");
    }
}

template <class V>
void t_wr_sys_solution(FILE* fp, std::span<const V> x, FILE* log)
{
    const char* file = t_sys_kind<V>::solution_file;
    // Comes before the first write, so the values are examined while the file is still untouched
    // by this routine.
    t_check_finite(x, file, -1, log);
    if (!t_write_i32(fp, static_cast<std::int32_t>(x.size())))
        t_fail_struct_io(log, file, "w1");
    if (!t_write_array(fp, x.data(), x.size()))
        t_fail_struct_io(log, file, "w2");
}

// The row layout is left to t_wr_row_file; the lambda supplies only the values of row r, taken
// from the same row_start positions that t_rd_sys_matrix fills. val must therefore be in index
// order.
template <class V>
void t_wr_sys_matrix(FILE* fp, const t_matrix_index& idx, std::span<const V> val, FILE* log)
{
    t_wr_row_file(
        fp, idx, t_sys_kind<V>::matrix_file, "             no. of unknown = %d \n",
        [&](std::int32_t r, std::int32_t n) {
            return t_write_array(fp, val.data() + idx.row_start[r], static_cast<std::size_t>(n));
        },
        log);
}

template <class V>
void t_wr_sys_vector(FILE* fp, std::span<const V> b, FILE* log)
{
    const char* file = t_sys_kind<V>::vector_file;
    auto ndim = static_cast<std::int32_t>(b.size());
    if (!t_write_i32(fp, ndim))
        t_fail_struct_io(log, file, "w1");
    if (!t_write_array(fp, b.data(), b.size()))
        t_fail_struct_io(log, file, "w2");
    // The trailer repeats ndim, so t_rd_sys_vector accepts this file with its trailer check only
    // if the ndim1 it is given equals ndim.
    if (!t_write_i32(fp, ndim))
        t_fail_struct_io(log, file, "w3");
}

// The template bodies stand in this file alone, so a further value kind needs a line below as well
// as its own t_sys_kind, or its calls will not link.
#define T_SYS_FILES_INSTANTIATE(V)                                                         \
    template void t_rd_sys_matrix<V>(FILE*, const t_matrix_index&, bool, std::vector<V>&,  \
                                     FILE*, const t_alloc_to&);                            \
    template std::int32_t t_rd_sys_vector_ndim<V>(FILE*, FILE*);                           \
    template void t_rd_sys_vector_values<V>(FILE*, std::int32_t, std::vector<V>&, FILE*,   \
                                            const t_alloc_to&);                            \
    template void t_rd_sys_vector<V>(FILE*, std::int32_t, bool, std::int32_t,              \
                                     std::vector<V>&, FILE*, const t_alloc_to&);           \
    template void t_wr_sys_solution<V>(FILE*, std::span<const V>, FILE*);                  \
    template void t_wr_sys_matrix<V>(FILE*, const t_matrix_index&, std::span<const V>,     \
                                     FILE*);                                               \
    template void t_wr_sys_vector<V>(FILE*, std::span<const V>, FILE*);

T_SYS_FILES_INSTANTIATE(double)
T_SYS_FILES_INSTANTIATE(t_cplx)
