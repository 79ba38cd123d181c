// Shared set-up of the ICCG tests: systems in the strict-upper-triangle row
// storage built from dense matrices, a dense reference solve, and the two
// libraries loaded once with a log file of their own.
#pragma once

#include <dlfcn.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "log_mark.hpp"
#include "solver_entries.hpp"
#include "work_folder.hpp"
#include "../support/dense_solve.hpp"

namespace iccg_test {

using cplx = std::complex<double>;

template <class T>
struct upper {
    int nd = 0;
    int ns = 0;
    std::vector<T> dense;  // row-major, order nd
    std::vector<T> ad, alu;
    std::vector<int> lnd, lnt;
};

// The strict upper triangle of a symmetric dense matrix; each row's entries
// in descending column order, so nothing may rely on sorted rows.
template <class T>
upper<T> to_upper(const std::vector<T>& dense, int n)
{
    upper<T> m;
    m.nd = n;
    m.dense = dense;
    for (int i = 0; i < n; ++i) {
        m.ad.push_back(dense[i * n + i]);
        int count = 0;
        for (int j = n - 1; j > i; --j) {
            if (dense[i * n + j] == T{})
                continue;
            m.alu.push_back(dense[i * n + j]);
            m.lnt.push_back(j + 1);
            ++count;
        }
        m.lnd.push_back(count);
    }
    m.ns = static_cast<int>(m.alu.size());
    return m;
}

// Five-point Laplacian on an nx x ny grid with weights wx, wy per link and a
// node weight c (contrast: the links of the right half times `contrast`).
inline std::vector<double> grid_matrix(int nx, int ny, double wx, double wy, double contrast = 1.0)
{
    const int n = nx * ny;
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
    auto link = [&](int p, int q, double w) {
        a[p * n + q] -= w;
        a[q * n + p] -= w;
        a[p * n + p] += w;
        a[q * n + q] += w;
    };
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const int p = y * nx + x;
            const double f = x >= nx / 2 ? contrast : 1.0;
            if (x + 1 < nx) link(p, p + 1, wx * f);
            if (y + 1 < ny) link(p, p + nx, wy * f);
            a[p * n + p] += (x == 0 ? wx : 0.0);  // a fixed left edge keeps it definite
        }
    return a;
}

template <class T>
std::vector<T> dense_product(const std::vector<T>& a, int n, const std::vector<T>& x)
{
    std::vector<T> y(n, T{});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            y[i] += a[i * n + j] * x[j];
    return y;
}

using test_support::dense_solve;

template <class T>
double norm(const std::vector<T>& v)
{
    double s = 0.0;
    for (const T& e : v) s += std::norm(e);
    return std::sqrt(s);
}

template <class T>
double rel_diff(const std::vector<T>& a, const std::vector<T>& b)
{
    std::vector<T> d(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) d[i] = a[i] - b[i];
    return norm(d) / norm(b);
}

// Entry shapes of the libraries.
template <class T>
using qln_fn = cg_qln_entry<T>;
template <class T>
using orig_fn = cg_entry<T>;

// One library, loaded once per test program with ORX_LOG_FILE set; log()
// gives what the library wrote since the last mark().
template <class T>
struct library : log_mark {
    void* handle = nullptr;
    qln_fn<T> qln = nullptr;
    orig_fn<T> orig = nullptr;
};

template <class T>
library<T>& lib()
{
    static library<T> l = [] {
        constexpr bool c = std::is_same_v<T, cplx>;
        library<T> out;
        out.logfile = fresh_temp_log(c ? "zcg-test" : "dcg-test");
        setenv("ORX_LOG_FILE", out.logfile.c_str(), 1);
        std::string path = (selka_test::bin_dir() / (c ? "libzcgsolv.so" : "libdcgsolv.so")).string();
        out.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        unsetenv("ORX_LOG_FILE");
        if (out.handle != nullptr) {
            out.qln = reinterpret_cast<qln_fn<T>>(dlsym(out.handle, c ? "ZCGSOLV_QLN" : "DCGSOLV_QLN"));
            out.orig = reinterpret_cast<orig_fn<T>>(dlsym(out.handle, c ? "ZCGSOLV" : "DCGSOLV"));
        }
        return out;
    }();
    return l;
}

// One call's arguments with the defaults of a plain solve.
template <class T>
struct call {
    upper<T> m;
    std::vector<T> x, b, p;
    double abrs = -1.0;
    int nstp = -1;
    int mstep = 1000;
    double eps = 1e-10;
    int lop1 = 0;
    int lu0sw = 1;
    double ganma = 0.0;

    explicit call(upper<T> sys) : m(std::move(sys))
    {
        x.assign(m.nd, T{});
        b.resize(m.nd);
        for (int i = 0; i < m.nd; ++i) b[i] = T(1.0 + 0.1 * i);
        p = b;
    }
    int run_qln()
    {
        return lib<T>().qln(x.data(), &abrs, &nstp, m.ad.data(), m.alu.data(), b.data(), p.data(),
                            m.lnt.data(), m.lnd.data(), m.nd, m.ns, mstep, eps, lop1, lu0sw, ganma, 7);
    }
    int run_orig()
    {
        return lib<T>().orig(x.data(), &abrs, &nstp, m.ad.data(), m.alu.data(), b.data(),
                             m.lnt.data(), m.lnd.data(), m.nd, m.ns, mstep, eps, lop1, lu0sw, ganma, 7);
    }
};

} // namespace iccg_test
