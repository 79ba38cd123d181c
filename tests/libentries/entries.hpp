// The seven exported solver entries of the four solver libraries behind one
// call, on small systems of the tests' own: a 1-D chain in full rows (the
// multigrid entries) or its strict upper triangle (the ICCG entries), with
// the edge list a chain of edges would have (ORXAMG4ED).
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <complex>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "log_mark.hpp"
#include "solver_entries.hpp"
#include "work_folder.hpp"

namespace libentries_test {

enum class entry_id { orxamg4ed, orxamgd, orxamg2d, dcgsolv, dcgsolv_qln, zcgsolv, zcgsolv_qln };

struct entry_info {
    entry_id id;
    const char* name;
    const char* library;  // file in the build's bin folder
    bool full_rows;       // multigrid entries take both triangles
};

inline const std::vector<entry_info>& all_entries()
{
    static const std::vector<entry_info> all = {
        {entry_id::orxamg4ed, "ORXAMG4ED", "liborxamg4ed.so", true},
        {entry_id::orxamgd, "ORXAMGD", "liborxamgd.so", true},
        {entry_id::orxamg2d, "ORXAMG2D", "liborxamgd.so", true},
        {entry_id::dcgsolv, "DCGSOLV", "libdcgsolv.so", false},
        {entry_id::dcgsolv_qln, "DCGSOLV_QLN", "libdcgsolv.so", false},
        {entry_id::zcgsolv, "ZCGSOLV", "libzcgsolv.so", false},
        {entry_id::zcgsolv_qln, "ZCGSOLV_QLN", "libzcgsolv.so", false},
    };
    return all;
}

// A symmetric system in row storage (full rows or the strict upper
// triangle); its arrays hold exactly the entries stored.
struct row_system {
    std::vector<double> ad, alu, b;
    std::vector<int> lnd, lnt;
    int nd() const { return static_cast<int>(ad.size()); }
    int ns() const { return static_cast<int>(alu.size()); }
};

// The chain of n unknowns: diagonal `ends` at both ends and 2 inside,
// couplings -1. ends 1 is the singular Neumann operator, ends 3 holds both
// ends at 0 half a cell away (regular).
inline row_system chain(int n, double ends, bool full_rows)
{
    row_system s;
    for (int i = 0; i < n; ++i) {
        s.ad.push_back(i == 0 || i == n - 1 ? ends : 2.0);
        int cnt = 0;
        for (int j : {i - 1, i + 1})
            if (j >= 0 && j < n && (full_rows || j > i)) {
                s.alu.push_back(-1.0);
                s.lnt.push_back(j + 1);
                ++cnt;
            }
        s.lnd.push_back(cnt);
    }
    s.b.assign(static_cast<std::size_t>(n), 0.0);
    return s;
}

// b = A x for x(i) = 1 + i / n: a solvable right-hand side.
inline void solvable_rhs(row_system& s)
{
    const int n = s.nd();
    auto x = [n](int i) { return i < 0 || i >= n ? 0.0 : 1.0 + static_cast<double>(i) / n; };
    for (int i = 0; i < n; ++i)
        s.b[i] = s.ad[i] * x(i) - x(i - 1) - x(i + 1);
}

// The regular chain with a solvable right-hand side.
inline row_system regular_chain(int n, bool full_rows)
{
    row_system s = chain(n, 3.0, full_rows);
    solvable_rhs(s);
    return s;
}

// The Neumann chain (singular) with b = e1 + en, outside its range: no
// solution exists.
inline row_system inconsistent_chain(int n, bool full_rows)
{
    row_system s = chain(n, 1.0, full_rows);
    s.b.front() = 1.0;
    s.b.back() = 1.0;
    return s;
}

struct call_result {
    int code = -1;
    double abrs = -1.0;
    int nstp = -1;
};

// Opens a library of the build; log_file, when not empty, is its
// ORX_LOG_FILE (read once, at the load).
inline void* open_library(const char* file, const std::string& log_file)
{
    if (!log_file.empty())
        setenv("ORX_LOG_FILE", log_file.c_str(), 1);
    void* h = dlopen((selka_test::bin_dir() / file).string().c_str(), RTLD_NOW | RTLD_LOCAL);
    unsetenv("ORX_LOG_FILE");
    return h;
}

// Calls entry `e` of the loaded library h on s, with ns passed as NS (the
// arrays hold s.ns() entries), from a zero start.
inline call_result call_entry(void* h, const entry_info& e, row_system s, int ns, double eps,
                              int mstep)
{
    call_result r;
    const int nd = s.nd();
    std::vector<double> x(static_cast<std::size_t>(nd), 0.0);
    void* f = dlsym(h, e.name);
    if (f == nullptr)
        return r;
    switch (e.id) {
    case entry_id::orxamg4ed: {
        std::vector<int> gs(static_cast<std::size_t>(nd)), ge(static_cast<std::size_t>(nd));
        std::vector<float> len(static_cast<std::size_t>(nd), 1.0f);
        for (int i = 0; i < nd; ++i)
            gs[i] = i + 1, ge[i] = i + 2;
        r.code = reinterpret_cast<amg4ed_entry>(f)(x.data(), &r.abrs, &r.nstp, s.ad.data(),
                                                   s.alu.data(), s.b.data(), s.lnt.data(),
                                                   s.lnd.data(), gs.data(), ge.data(), len.data(),
                                                   nd, ns, nd + 1, mstep, eps, 1, 1, 1, 0.25, 1.0);
        break;
    }
    case entry_id::orxamgd:
        r.code = reinterpret_cast<amgd_entry>(f)(x.data(), &r.abrs, &r.nstp, s.ad.data(),
                                                 s.alu.data(), s.b.data(), s.lnt.data(),
                                                 s.lnd.data(), nd, ns, mstep, eps, 1, 1, 0.25);
        break;
    case entry_id::orxamg2d: {
        std::vector<int> lpv(static_cast<std::size_t>(nd), 1), lpm(static_cast<std::size_t>(nd));
        for (int i = 0; i < nd; ++i)
            lpm[i] = i + 1;
        r.code = reinterpret_cast<amg2d_entry>(f)(
            x.data(), &r.abrs, &r.nstp, s.ad.data(), s.alu.data(), s.b.data(), s.lnt.data(),
            s.lnd.data(), lpv.data(), lpm.data(), nd, ns, 1, mstep, eps, 1, 1, 1, 0.25, 1.0);
        break;
    }
    case entry_id::dcgsolv:
        r.code = reinterpret_cast<cg_entry<double>>(f)(
            x.data(), &r.abrs, &r.nstp, s.ad.data(), s.alu.data(), s.b.data(), s.lnt.data(),
            s.lnd.data(), nd, ns, mstep, eps, 1, 1, 0.0, 0);
        break;
    case entry_id::dcgsolv_qln: {
        std::vector<double> p = s.b;
        r.code = reinterpret_cast<cg_qln_entry<double>>(f)(
            x.data(), &r.abrs, &r.nstp, s.ad.data(), s.alu.data(), s.b.data(), p.data(),
            s.lnt.data(), s.lnd.data(), nd, ns, mstep, eps, 1, 1, 0.0, 0);
        break;
    }
    case entry_id::zcgsolv:
    case entry_id::zcgsolv_qln: {
        using cplx = std::complex<double>;
        std::vector<cplx> zx(x.begin(), x.end()), zad(s.ad.begin(), s.ad.end()),
            zalu(s.alu.begin(), s.alu.end()), zb(s.b.begin(), s.b.end());
        if (e.id == entry_id::zcgsolv) {
            r.code = reinterpret_cast<cg_entry<cplx>>(f)(
                zx.data(), &r.abrs, &r.nstp, zad.data(), zalu.data(), zb.data(), s.lnt.data(),
                s.lnd.data(), nd, ns, mstep, eps, 1, 1, 0.0, 0);
        } else {
            std::vector<cplx> zp = zb;
            r.code = reinterpret_cast<cg_qln_entry<cplx>>(f)(
                zx.data(), &r.abrs, &r.nstp, zad.data(), zalu.data(), zb.data(), zp.data(),
                s.lnt.data(), s.lnd.data(), nd, ns, mstep, eps, 1, 1, 0.0, 0);
        }
        break;
    }
    }
    return r;
}

} // namespace libentries_test
