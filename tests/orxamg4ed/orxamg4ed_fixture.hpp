// Shared pieces of the orxamg4ed tests: small hierarchies built by pairwise
// aggregation of a 1-D system, the manufactured edge systems of the mesh
// fixtures, and the library loaded once with a log file of its own.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "../solverlib/amg_mesh.hpp"
#include "amg_level.hpp"
#include "log_mark.hpp"
#include "solver_entries.hpp"
#include "work_folder.hpp"

namespace amg4ed_test {

// Row storage of a dense symmetric matrix (complete rows).
template <class V>
void to_rows(const std::vector<std::vector<double>>& a, std::vector<V>& ad, std::vector<V>& alu,
             std::vector<int>& lnd, std::vector<int>& lnt)
{
    const int n = static_cast<int>(a.size());
    ad.clear(), alu.clear(), lnd.clear(), lnt.clear();
    for (int i = 0; i < n; ++i) {
        ad.push_back(static_cast<V>(a[i][i]));
        int c = 0;
        for (int j = 0; j < n; ++j)
            if (j != i && a[i][j] != 0.0) {
                alu.push_back(static_cast<V>(a[i][j]));
                lnt.push_back(j + 1);
                ++c;
            }
        lnd.push_back(c);
    }
}

// The 1-D system tridiag(-1, 2 + shift, -1) of order n.
inline std::vector<std::vector<double>> chain_matrix(int n, double shift)
{
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i) {
        a[i][i] = 2.0 + shift;
        if (i > 0) a[i][i - 1] = -1.0;
        if (i + 1 < n) a[i][i + 1] = -1.0;
    }
    return a;
}

// A store of nlev levels below the fine matrix a: every level halves the
// unknowns by pairing them (P piecewise constant, R = P^T, A_c = R A P).
inline amg_store pair_hierarchy(std::vector<std::vector<double>> a, int nlev)
{
    amg_store st;
    st.MMM = nlev + 1;
    st.NLEV = nlev;
    st.level.resize(nlev);
    for (int k = 0; k < nlev; ++k) {
        const int nf = static_cast<int>(a.size()), nc = nf / 2;
        amg_level& L = st.level[k];
        std::vector<std::vector<double>> c(nc, std::vector<double>(nc, 0.0));
        for (int i = 0; i < nf; ++i)
            for (int j = 0; j < nf; ++j)
                if (i / 2 < nc && j / 2 < nc)
                    c[i / 2][j / 2] += a[i][j];
        L.ND = nc;
        for (int i = 0; i < nf; ++i) {
            const bool in = i / 2 < nc;
            L.PN.push_back(in ? 1 : 0);
            if (in) {
                L.PC.push_back(i / 2 + 1);
                L.PV.push_back(1.0f);
            }
        }
        for (int j = 0; j < nc; ++j) {
            L.RN.push_back(2);
            for (int m = 0; m < 2; ++m) {
                L.RC.push_back(2 * j + m + 1);
                L.RV.push_back(1.0f);
            }
        }
        to_rows(c, L.AD, L.ALU, L.LND, L.LNT);
        L.NS = static_cast<int>(L.ALU.size());
        L.NP = static_cast<int>(L.PV.size());
        L.NR = static_cast<int>(L.RV.size());
        a = c;
    }
    amg_store_sums(st);
    return st;
}

// The entry of the library.
using entry_fn = amg4ed_entry;

// The library loaded once per test program with ORX_LOG_FILE set; log()
// gives what it wrote since the last mark().
struct library : log_mark {
    void* handle = nullptr;
    entry_fn entry = nullptr;
};

inline std::string library_path()
{
    return (selka_test::bin_dir() / "liborxamg4ed.so").string();
}

inline library& lib()
{
    static library l = [] {
        library out;
        out.logfile = fresh_temp_log("orxamg4ed-test");
        setenv("ORX_LOG_FILE", out.logfile.c_str(), 1);
        out.handle = dlopen(library_path().c_str(), RTLD_NOW | RTLD_LOCAL);
        unsetenv("ORX_LOG_FILE");
        if (out.handle != nullptr)
            out.entry = reinterpret_cast<entry_fn>(dlsym(out.handle, "ORXAMG4ED"));
        return out;
    }();
    return l;
}

// One call of the entry on an edge mesh: the system curl-curl + sigma mass,
// b = A x* for a known x*, the caller's copies kept for the checks.
struct edge_call {
    amg_test::edge_mesh mesh;
    std::vector<double> ad, alu, b, x, xstar;
    std::vector<int> lnd, lnt;
    double abrs = -1.0;
    int nstp = -1;
    int mstep = 500;
    double eps = 1e-8;
    int lepssw = 1, lop1 = 1, lu0sw = 1;
    int nd_arg = 0, ns_arg = 0;   // the sizes passed
    double rto = 0.2, omg = 1.0;

    edge_call(amg_test::edge_mesh m, double sigma) : mesh(std::move(m))
    {
        amg_test::rows<double> a = amg_test::edge_system(mesh, sigma);
        ad = a.ad, alu = a.alu, lnd = a.lnd, lnt = a.lnt;
        const int n = a.n;
        xstar.resize(n);
        for (int i = 0; i < n; ++i)
            xstar[i] = std::sin(0.37 * (i + 1)) + 0.5;
        b = product(xstar);
        x.assign(n, 0.0);
        nd_arg = nd();
        ns_arg = ns();
    }
    int nd() const { return static_cast<int>(ad.size()); }
    int ns() const { return static_cast<int>(alu.size()); }
    std::vector<double> product(const std::vector<double>& v) const
    {
        std::vector<double> y(v.size(), 0.0);
        int pos = 0;
        for (int i = 0; i < nd(); ++i) {
            y[i] = ad[i] * v[i];
            for (int m = 0; m < lnd[i]; ++m, ++pos)
                y[i] += alu[pos] * v[lnt[pos] - 1];
        }
        return y;
    }
    int run()
    {
        return lib().entry(x.data(), &abrs, &nstp, ad.data(), alu.data(), b.data(), lnt.data(),
                           lnd.data(), mesh.s.data(), mesh.e.data(), mesh.len.data(), nd_arg,
                           ns_arg, mesh.nnode, mstep, eps, lepssw, lop1, lu0sw, rto, omg);
    }
};

inline double norm(const std::vector<double>& v)
{
    double s = 0;
    for (double e : v)
        s += e * e;
    return std::sqrt(s);
}

} // namespace amg4ed_test
