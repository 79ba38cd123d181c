// A copy of liborxamgd.so loaded beside a parameter file of its own: the
// library reads its environment and parameter file once, as it loads, so
// every set of slots needs a fresh instance (a copied file loads apart).
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../orxamgd/orxamgd_fixture.hpp"

namespace amgd_iter {

using amgd_test::row_system;

struct param_copy : log_mark {
    std::filesystem::path dir;
    void* handle = nullptr;
    amgd_test::entry2_fn two = nullptr;

    explicit param_copy(const std::string& params)
    {
        static std::atomic<int> serial{0};
        dir = std::filesystem::temp_directory_path() /
              ("orxamgd-iter-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(selka_test::bin_dir() / "liborxamgd.so", dir / "liborxamgd.so");
        std::ofstream(dir / "param.txt") << params;
        logfile = (dir / "orx.log").string();
        setenv("ORX_LOG_FILE", logfile.c_str(), 1);
        setenv("ORX_PARAM_FILE", (dir / "param.txt").c_str(), 1);
        handle = dlopen((dir / "liborxamgd.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        unsetenv("ORX_LOG_FILE");
        unsetenv("ORX_PARAM_FILE");
        if (handle != nullptr)
            two = reinterpret_cast<amgd_test::entry2_fn>(dlsym(handle, "ORXAMG2D"));
    }
    ~param_copy()
    {
        if (handle != nullptr)
            dlclose(handle);
        std::error_code gone;
        std::filesystem::remove_all(dir, gone);
    }
    param_copy(const param_copy&) = delete;
    param_copy& operator=(const param_copy&) = delete;
};

struct outcome {
    int code = -1;
    double abrs = -1.0;
    int nstp = -1;
    std::vector<double> x;
    row_system sys;   // the arrays as the call gave them back
};

// One ORXAMG2D call (one variable unless lpv is given), LOP1 1, LU0SW 0.
inline outcome solve(amgd_test::entry2_fn two, const row_system& s, int lepssw, double eps,
                     int mstep = 500, std::vector<double> x0 = {}, std::vector<int> lpv = {},
                     int nv = 1)
{
    outcome o;
    o.sys = s;
    o.x = x0.empty() ? std::vector<double>(s.ad.size(), 0.0) : x0;
    if (lpv.empty())
        lpv.assign(s.ad.size(), 1);
    std::vector<int> lpm(s.ad.size());
    for (std::size_t i = 0; i < lpm.size(); ++i)
        lpm[i] = static_cast<int>(i) + 1;
    row_system& c = o.sys;
    o.code = two(o.x.data(), &o.abrs, &o.nstp, c.ad.data(), c.alu.data(), c.b.data(),
                 c.lnt.data(), c.lnd.data(), lpv.data(), lpm.data(), c.nd(), c.ns(), nv, mstep,
                 eps, lepssw, 1, 0, 0.25, 1.0);
    return o;
}

// r = b - A x of the caller's system.
inline std::vector<double> residual(const row_system& s, const std::vector<double>& x)
{
    std::vector<double> r(s.b);
    int pos = 0;
    for (int i = 0; i < s.nd(); ++i) {
        r[i] -= s.ad[i] * x[i];
        for (int k = 0; k < s.lnd[i]; ++k, ++pos)
            r[i] -= s.alu[pos] * x[s.lnt[pos] - 1];
    }
    return r;
}

inline double norm2(const std::vector<double>& v)
{
    double s = 0.0;
    for (double e : v)
        s += e * e;
    return std::sqrt(s);
}

// Lines of the log that contain text.
inline std::vector<std::string> lines_with(const std::string& log, const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos)
            out.push_back(line);
    return out;
}

// Grid of n x n with a varying coefficient (so that the row sums differ)
// and a smooth solution.
inline row_system smooth_grid(int n)
{
    row_system s = amgd_test::grid(n, 1, 1, [](int i, int j) { return 1.0 + 0.3 * i + 0.2 * j; });
    s.xstar.resize(s.ad.size());
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            s.xstar[j * n + i] =
                1.0 + std::sin(0.7 * i + 0.1) * std::cos(0.4 * j) + 0.01 * (i + n * j);
    s.make_rhs();
    return s;
}

// Slot 7 below 16 lets a 4 x 4 system take the multigrid road.
constexpr const char* multigrid_4x4 = "PARAM\n7 4\n";

} // namespace amgd_iter
