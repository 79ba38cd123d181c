// Fixtures of the in-house solver tests: small symmetric systems generated
// by code, written through the system-file writers, a dense reference solve
// and the solution-file reader.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cntl.hpp"
#include "insolv/matrix_index.hpp"
#include "insolv/mtsolv_skylin.hpp"
#include "insolv/system_files.hpp"
#include "work_folder.hpp"

namespace insolv_test {

using selka_test::WorkFolder;

template <class V>
struct Sys {
    t_matrix_index idx;
    std::vector<V> val; // upper rows in index order
    std::vector<V> b;
};

// Row lists (diagonal first, ascending) and their values into a system.
template <class V>
Sys<V> make_sys(const std::vector<std::vector<std::pair<int, V>>>& rows, std::vector<V> b)
{
    Sys<V> s;
    s.idx.ndim = static_cast<std::int32_t>(rows.size());
    s.idx.ndim1 = s.idx.ndim;
    s.idx.row_start.push_back(0);
    for (const auto& row : rows) {
        for (const auto& [c, v] : row) {
            s.idx.col.push_back(c);
            s.val.push_back(v);
        }
        s.idx.row_start.push_back(static_cast<std::int64_t>(s.idx.col.size()));
    }
    s.b = std::move(b);
    return s;
}

// 2-D five-point Laplacian on an nx x ny grid (Dirichlet border), scaled by
// `scale`, plus `shift` on the diagonal; b_i = 1 + i / 7.
template <class V>
Sys<V> laplace_2d(int nx, int ny, V shift = V(0.0), double scale = 1.0)
{
    int n = nx * ny;
    std::vector<std::vector<std::pair<int, V>>> rows(n);
    std::vector<V> b(n);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            int r = j * nx + i;
            rows[r].push_back({r, V(4.0 * scale) + shift});
            if (i + 1 < nx)
                rows[r].push_back({r + 1, V(-1.0 * scale)});
            if (j + 1 < ny)
                rows[r].push_back({r + nx, V(-1.0 * scale)});
            b[r] = V(1.0 + r / 7.0);
        }
    return make_sys(rows, b);
}

// Complex symmetric, not Hermitian: K + j w M with K the Laplacian and M a
// mass-like matrix (diagonal 1, couplings 0.25) on the same pattern.
inline Sys<t_cplx> laplace_2d_jw(int nx, int ny, double w)
{
    Sys<t_cplx> s = laplace_2d<t_cplx>(nx, ny);
    for (std::int32_t r = 0; r < s.idx.ndim; ++r)
        for (std::int64_t e = s.idx.row_start[r]; e < s.idx.row_start[r + 1]; ++e)
            s.val[e] += t_cplx(0.0, w * (e == s.idx.row_start[r] ? 1.0 : 0.25));
    for (std::size_t i = 0; i < s.b.size(); ++i)
        s.b[i] = t_cplx(s.b[i].real(), 0.5 - 0.1 * static_cast<double>(i % 3));
    return s;
}

// Writes "t-matrix-index.tmp" and the matrix and vector files of V.
template <class V>
void write_system(const WorkFolder& wf, const Sys<V>& s,
                  const std::string& vector_name = t_sys_kind<V>::vector_file)
{
    auto open = [&](const std::string& name) {
        FILE* fp = std::fopen(wf.file(name).c_str(), "wb");
        EXPECT_NE(fp, nullptr) << name;
        return fp;
    };
    FILE* fi = open("t-matrix-index.tmp");
    FILE* fm = open(t_sys_kind<V>::matrix_file);
    FILE* fv = open(vector_name);
    t_wr_matrix_index(fi, s.idx, stderr);
    t_wr_sys_matrix<V>(fm, s.idx, s.val, stderr);
    t_wr_sys_vector<V>(fv, s.b, stderr);
    std::fclose(fi);
    std::fclose(fm);
    std::fclose(fv);
}

// Dense Gaussian elimination with partial pivoting on the full symmetric
// matrix (A(c, r) = A(r, c), no conjugation unless `hermitian`).
template <class V>
std::vector<V> dense_solve(const Sys<V>& s, bool hermitian = false)
{
    int n = s.idx.ndim;
    std::vector<V> a(static_cast<std::size_t>(n) * n, V(0.0));
    auto at = [&](int r, int c) -> V& { return a[static_cast<std::size_t>(r) * n + c]; };
    for (int r = 0; r < n; ++r)
        for (std::int64_t e = s.idx.row_start[r]; e < s.idx.row_start[r + 1]; ++e) {
            int c = s.idx.col[e];
            at(r, c) = s.val[e];
            if (c != r) {
                V low = s.val[e];
                if constexpr (!std::is_same_v<V, double>)
                    if (hermitian)
                        low = std::conj(low);
                at(c, r) = low;
            }
        }
    std::vector<V> x = s.b;
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::abs(at(i, k)) > std::abs(at(p, k)))
                p = i;
        if (p != k) {
            for (int j = 0; j < n; ++j)
                std::swap(at(k, j), at(p, j));
            std::swap(x[k], x[p]);
        }
        for (int i = k + 1; i < n; ++i) {
            V f = at(i, k) / at(k, k);
            for (int j = k; j < n; ++j)
                at(i, j) -= f * at(k, j);
            x[i] -= f * x[k];
        }
    }
    for (int k = n - 1; k >= 0; --k) {
        V t = x[k];
        for (int j = k + 1; j < n; ++j)
            t -= at(k, j) * x[j];
        x[k] = t / at(k, k);
    }
    return x;
}

// The solution file: int32 ndim, then ndim values and nothing more.
template <class V>
std::vector<V> read_solution(const WorkFolder& wf,
                             const std::string& name = t_sys_kind<V>::solution_file)
{
    std::string bytes = wf.read(name);
    EXPECT_GE(bytes.size(), 4u) << name;
    if (bytes.size() < 4)
        return {};
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data(), 4);
    EXPECT_EQ(bytes.size(), 4 + sizeof(V) * static_cast<std::size_t>(n)) << name;
    std::vector<V> x(static_cast<std::size_t>(n));
    if (bytes.size() == 4 + sizeof(V) * x.size())
        std::memcpy(x.data(), bytes.data() + 4, sizeof(V) * x.size());
    return x;
}

template <class V>
double rel_err(const std::vector<V>& x, const std::vector<V>& ref)
{
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        num += std::norm(x.at(i) - ref[i]);
        den += std::norm(ref[i]);
    }
    return std::sqrt(num / den);
}

// Control record of the tests: ample limits, tight tolerance.
inline cntl test_cntl()
{
    cntl c;
    c.maxndim = 10000;
    c.maxnzero = 20;
    c.itmax_solv = 1000;
    c.eps_solv = 1e-12;
    c.acc_solv = 1.0;
    c.eps_zero = 1e-60;
    return c;
}

using solve_fn = std::function<void(FILE* fi, FILE* fm, FILE* fv, FILE* fs, FILE* log)>;

// Runs fn in a child inside wf with the four streams open: the index, the
// matrix and vector of V (read) and the solution (written).
template <class V>
selka_test::Outcome run_solver(const WorkFolder& wf, const solve_fn& fn,
                               const std::string& vector_name = t_sys_kind<V>::vector_file,
                               const std::string& solution_name = t_sys_kind<V>::solution_file)
{
    return selka_test::run_captured(wf.path(), [&](FILE* log) {
        FILE* fi = std::fopen("t-matrix-index.tmp", "rb");
        FILE* fm = std::fopen(t_sys_kind<V>::matrix_file, "rb");
        FILE* fv = std::fopen(vector_name.c_str(), "rb");
        FILE* fs = std::fopen(solution_name.c_str(), "wb");
        fn(fi, fm, fv, fs, log);
        for (FILE* fp : {fi, fm, fv, fs})
            if (fp != nullptr)
                std::fclose(fp);
    });
}

// An entry of the in-house solvers: (cntl, index, matrix, vector, solution, log).
using entry_fn = void (*)(cntl, FILE*, FILE*, FILE*, FILE*, FILE*);

// The twin of value kind V.
template <class V>
entry_fn twin(entry_fn real, entry_fn cmplx)
{
    return std::is_same_v<V, double> ? real : cmplx;
}

// The complex skyline entries in the common entry form.
inline void cmplx_skylin1(cntl c, FILE* fi, FILE* fm, FILE* fv, FILE* fs, FILE* log)
{
    t_cmplx_mtsolv_skylin1(c, fi, fm, fv, fs, log);
}

inline void cmplx_skylin2(cntl c, FILE* fi, FILE* fm, FILE* fv, FILE* fs, FILE* log)
{
    t_cmplx_mtsolv_skylin2(c, fi, fm, fv, fs, log);
}

// Runs the entries one after the other on the same four streams.
template <class V>
selka_test::Outcome run_entries(const WorkFolder& wf, const cntl& c,
                                std::initializer_list<entry_fn> entries)
{
    std::vector<entry_fn> list(entries);
    return run_solver<V>(wf, [&](FILE* fi, FILE* fm, FILE* fv, FILE* fs, FILE* log) {
        for (entry_fn fn : list)
            fn(c, fi, fm, fv, fs, log);
    });
}

// Number of log lines that start with prefix.
inline int count_lines(const std::string& log, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : selka_test::lines_of(log))
        if (l.rfind(prefix, 0) == 0)
            ++n;
    return n;
}

} // namespace insolv_test
