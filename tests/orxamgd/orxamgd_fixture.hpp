// Shared pieces of the orxamgd tests: grid systems with a known solution
// and the library loaded once with a log file of its own.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "log_mark.hpp"
#include "solver_entries.hpp"
#include "work_folder.hpp"

namespace amgd_test {

using entry2_fn = amg2d_entry;
using entry1_fn = amgd_entry;

struct library : log_mark {
    void* handle = nullptr;
    entry2_fn two = nullptr;
    entry1_fn one = nullptr;
};

inline library& lib()
{
    static library l = [] {
        library out;
        out.logfile = fresh_temp_log("orxamgd-test");
        setenv("ORX_LOG_FILE", out.logfile.c_str(), 1);
        out.handle = dlopen((selka_test::bin_dir() / "liborxamgd.so").string().c_str(),
                            RTLD_NOW | RTLD_LOCAL);
        unsetenv("ORX_LOG_FILE");
        if (out.handle != nullptr) {
            out.two = reinterpret_cast<entry2_fn>(dlsym(out.handle, "ORXAMG2D"));
            out.one = reinterpret_cast<entry1_fn>(dlsym(out.handle, "ORXAMGD"));
        }
        return out;
    }();
    return l;
}

// A system in row storage with b = A x* for a known x*.
struct row_system {
    std::vector<double> ad, alu, b, xstar;
    std::vector<int> lnd, lnt;
    int nd() const { return static_cast<int>(ad.size()); }
    int ns() const { return static_cast<int>(alu.size()); }
    void make_rhs()
    {
        b.assign(ad.size(), 0.0);
        int pos = 0;
        for (int i = 0; i < nd(); ++i) {
            b[i] = ad[i] * xstar[i];
            for (int k = 0; k < lnd[i]; ++k, ++pos)
                b[i] += alu[pos] * xstar[lnt[pos] - 1];
        }
    }
};

// Five-point grid operator of n x n cells with Dirichlet rows folded in:
// couplings kx (left/right) and ky (up/down), scaled per cell by c(i, j)
// (harmonic mean between neighbours).
inline row_system grid(int n, double kx, double ky,
                       const std::function<double(int, int)>& c = [](int, int) { return 1.0; })
{
    row_system s;
    auto id = [n](int i, int j) { return j * n + i + 1; };
    auto link = [&](int i, int j, int p, int q) {
        const double a = c(i, j), b = c(p, q);
        return 2.0 * a * b / (a + b);
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double diag = 0.0;
            int cnt = 0;
            const int nb[4][2] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
            for (int k = 0; k < 4; ++k) {
                const int p = nb[k][0], q = nb[k][1];
                const double kk = k < 2 ? kx : ky;
                if (p < 0 || q < 0 || p >= n || q >= n) {
                    diag += kk * c(i, j) * 2.0;   // wall half a cell away
                    continue;
                }
                const double w = kk * link(i, j, p, q);
                diag += w;
                s.alu.push_back(-w);
                s.lnt.push_back(id(p, q));
                ++cnt;
            }
            s.ad.push_back(diag);
            s.lnd.push_back(cnt);
        }
    return s;
}

inline double max_error(const std::vector<double>& x, const std::vector<double>& y)
{
    double e = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        e = std::max(e, std::fabs(x[i] - y[i]));
    return e;
}

// One call of ORXAMG2D (NV variables) or ORXAMGD (lpv empty).
struct solve_result {
    int code = -1;
    double abrs = -1.0;
    int nstp = -1;
    std::vector<double> x;
};

inline solve_result call(row_system s, int lop1, int lu0sw, double eps = 1e-10,
                         const std::vector<int>& lpv = {}, int nv = 1,
                         const std::vector<double>& x0 = {}, int mstep = 500)
{
    solve_result r;
    r.x = x0.empty() ? std::vector<double>(s.ad.size(), 0.0) : x0;
    if (lpv.empty()) {
        r.code = lib().one(r.x.data(), &r.abrs, &r.nstp, s.ad.data(), s.alu.data(), s.b.data(),
                           s.lnt.data(), s.lnd.data(), s.nd(), s.ns(), mstep, eps, lop1, lu0sw,
                           0.25);
    } else {
        std::vector<int> lpm(s.ad.size());
        for (std::size_t i = 0; i < lpm.size(); ++i)
            lpm[i] = static_cast<int>(i) + 1;
        r.code = lib().two(r.x.data(), &r.abrs, &r.nstp, s.ad.data(), s.alu.data(), s.b.data(),
                           s.lnt.data(), s.lnd.data(), lpv.data(), lpm.data(), s.nd(), s.ns(),
                           nv, mstep, eps, 1, lop1, lu0sw, 0.25, 1.0);
    }
    return r;
}

} // namespace amgd_test
