/*
 * Reads the assembled system and a solution back from their files and measures how well they fit.
 * The index is read first because its dimensions and layout direct the reading of the matrix and
 * the vector. The value type V selects the file names through t_sys_kind, and the residual then
 * works on memory alone.
 */
#include "bench_system.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "insolv/system_files.hpp"
#include "struct_io.hpp"

namespace {

FILE* open_in(const char* name)
{
    FILE* fp = std::fopen(name, "rb");
    if (fp == nullptr)
        throw std::runtime_error(std::string("cannot open ") + name);
    return fp;
}

} // namespace

template <class V>
t_bench_system<V> t_bench_rd_system()
{
    t_bench_system<V> s;
    FILE* log = std::fopen("t-bench-read.log", "w");
    if (log == nullptr)
        throw std::runtime_error("cannot create t-bench-read.log");
    FILE* fi = open_in("t-matrix-index.tmp");
    t_rd_matrix_index(fi, 0, 1 << 30, false, true, s.idx, log);
    std::fclose(fi);
    FILE* fm = open_in(t_sys_kind<V>::matrix_file);
    t_rd_sys_matrix<V>(fm, s.idx, true, s.val, log);
    std::fclose(fm);
    FILE* fv = open_in(t_sys_kind<V>::vector_file);
    t_rd_sys_vector<V>(fv, s.idx.ndim, true, s.idx.ndim1, s.b, log);
    std::fclose(fv);
    std::fclose(log);
    return s;
}

template <class V>
std::vector<V> t_bench_rd_solution()
{
    FILE* fp = open_in(t_sys_kind<V>::solution_file);
    // A missing count, a count of zero or less, or a short file gives an empty vector, which the
    // residual's size check answers with -1 for a non-empty system.
    std::int32_t n = 0;
    std::vector<V> x;
    if (t_read_i32(fp, n) && n > 0) {
        x.resize(static_cast<std::size_t>(n));
        if (!t_read_array(fp, x.data(), x.size()))
            x.clear();
    }
    std::fclose(fp);
    return x;
}

template <class V>
double t_bench_residual(const t_bench_system<V>& s, std::span<const V> x)
{
    const t_matrix_index& idx = s.idx;
    if (x.size() != static_cast<std::size_t>(idx.ndim))
        return -1.0;
    std::vector<V> ax(x.size());
    for (std::int32_t i = 0; i < idx.ndim; ++i) {
        // An entry off the diagonal serves both (i, c) and (c, i), without conjugation; the
        // diagonal is taken once, before the loop. For rows (2, 1) and (1, 3) with x = (1, 1), row
        // 0 gives acc = 3 and adds 1 to ax[1], which row 1 brings to 4.
        const std::int64_t e0 = idx.row_start[i];
        V acc = s.val[e0] * x[i];
        for (std::int64_t e = e0 + 1; e < idx.row_start[i + 1]; ++e) {
            const std::int32_t c = idx.col[e];
            acc += s.val[e] * x[c];
            ax[c] += s.val[e] * x[i];
        }
        // Added, not assigned, since earlier rows may have put their mirrored terms here.
        ax[i] += acc;
    }
    double rr = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        rr += t_abs2(s.b[i] - ax[i]);
        bb += t_abs2(s.b[i]);
    }
    // A zero right-hand side has no relative residual, so the absolute norm is returned.
    return bb > 0.0 ? std::sqrt(rr / bb) : std::sqrt(rr);
}

#define T_BENCH_SYSTEM_INSTANTIATE(V)                                                      \
    template t_bench_system<V> t_bench_rd_system<V>();                                     \
    template std::vector<V> t_bench_rd_solution<V>();                                      \
    template double t_bench_residual<V>(const t_bench_system<V>&, std::span<const V>);

// The templates are defined in this source file, so other sources can link against just the kinds
// instantiated here.
T_BENCH_SYSTEM_INSTANTIATE(double)
T_BENCH_SYSTEM_INSTANTIATE(t_cplx)
