// Whole runs that meet, miss or cannot meet their tolerance: a missed
// tolerance keeps every result and ends with status 2 after a "Warning."
// line in the log and on standard error; a non-finite value ends the run
// with status 1 and no results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "../satmag/satmag_fixture.hpp"
#include "honest_fixture.hpp"

using namespace honest_test;
using road_test::read_nresl;

namespace {

struct SolverRun {
    const char* what;
    std::function<void(WorkFolder&)> setup;
    const char* program;   // a program, or a library entry run by the host
    const char* log;
    int status;
    const char* warning;   // start of the warning line, or "" for none
    const char* results;   // prefix of the result files that must exist, or ""
};

int run_case(WorkFolder& wf, const SolverRun& r, std::string& err)
{
    const std::string p = r.program;
    if (p.starts_with("main_")) {
        const std::string lib = p == "main_harmsolv_n1" ? "libharmsolv-n1.so" : "libtransolv-n1.so";
        const int host = run_keeping_stderr(wf, SELKA_ENTRY_HOST, err,
                                            {(selka_test::bin_dir() / lib).string(), p});
        EXPECT_EQ(host, 0);
        // The host reports what the entry returned.
        const std::string out = wf.stdout_text();
        const auto at = out.find("entry returned ");
        return at == std::string::npos ? -1 : std::stoi(out.substr(at + 15));
    }
    return run_keeping_stderr(wf, p, err);
}

} // namespace

TEST(ToleranceRuns, StatusWarningAndResultsOfEachRun)
{
    const std::string capped_iccg = "1 1\n5 1e-12 1.0\n0 0\n";
    const std::string full_iccg = "1 1\n5000 1e-12 1.0\n0 0\n";
    const SolverRun runs[] = {
        {"ICCG capped at 5 iterations on the skin effect",
         [&](WorkFolder& wf) { write_case(wf, harmonic, skin_slab(), capped_iccg); }, "harmsolv",
         "harmsolv.log", 2, "      Warning. ICCG solver not converged: deps = ", "as"},
        {"the same through the library build",
         [&](WorkFolder& wf) { write_case(wf, harmonic, skin_slab(), capped_iccg); },
         "main_harmsolv_n1", "harmsolv.log", 2, "      Warning. ICCG solver not converged: ",
         "as"},
        {"ICCG to convergence",
         [&](WorkFolder& wf) { write_case(wf, harmonic, skin_slab(), full_iccg); }, "harmsolv",
         "harmsolv.log", 0, "", "as"},
        {"Gauss-Seidel capped at 3 sweeps",
         [&](WorkFolder& wf) {
             Model m = fixed_strip(20, 0.1, 0.0, 0.0);
             m.props[0].j0 = 1e6;
             write_case(wf, transient, m, "2 0\n3 1e-12 1.0\n0 0\n");
         },
         "transolv", "transolv.log", 2, "      Warning. GS solver not converged: eps = ", "at"},
        {"SCG to convergence",
         [&](WorkFolder& wf) { write_case(wf, scalar, heated_slab(10, 1000.0), "1 2\n500 1e-12 1.0\n0 0\n"); },
         "potsolv", "potsolv.log", 0, "", "sc"},
        {"B-H iteration stopped after 1 of the 2 runs it needs",
         [&](WorkFolder& wf) {
             satmag_test::Strip s;
             s.itmax = 1;
             satmag_test::write_strip(wf, s);
         },
         "satmag", "satmag.log", 2, "  Warning. eps_bh is not reached in 1 iterations: eps = 4.0",
         "sc"},
        {"a fixed value of 1e300 overflows the residual",
         [&](WorkFolder& wf) {
             write_case(wf, scalar, fixed_strip(10, 0.2, 1e300, 0.0), full_iccg);
         },
         "potsolv", "potsolv.log", 1, "", ""},
    };
    for (const SolverRun& r : runs) {
        SCOPED_TRACE(r.what);
        WorkFolder wf;
        r.setup(wf);
        std::string err;
        const int status = run_case(wf, r, err);
        const std::string log = wf.read(r.log);
        EXPECT_EQ(status, r.status) << log;
        const std::string w = r.warning;
        if (w.empty()) {
            EXPECT_EQ(log.find("not converged"), std::string::npos) << log;
            EXPECT_EQ(log.find("is not reached"), std::string::npos) << log;
            EXPECT_EQ(err.find("Warning."), std::string::npos) << err;
        } else {
            // One line, the same in the log and on standard error, with the
            // reached and the requested value.
            const auto at = log.find(w);
            ASSERT_NE(at, std::string::npos) << log;
            const std::string line = log.substr(at, log.find('\n', at) + 1 - at);
            EXPECT_NE(err.find(line), std::string::npos) << err;
            EXPECT_NE(line.find("e-"), std::string::npos) << line;
        }
        if (*r.results != '\0') {
            for (const std::string& f : result_files(r.results))
                EXPECT_FALSE(wf.read(f).empty()) << f;
        }
        if (r.status == 1) {
            EXPECT_NE(log.find("      Error. The right-side vector is not a finite number.\n"),
                      std::string::npos)
                << log;
            for (const std::string& f : result_files("sc"))
                EXPECT_FALSE(wf.exists(f)) << f;
            EXPECT_EQ(log.find("nan"), std::string::npos);
        }
    }
}

TEST(ToleranceRuns, ASmallRightSideConvergesLikeALargeOne)
{
    // The source scaled by 1e-6 scales the solution by 1e-6. Its scaled
    // right side is about 1e-7, so (r, r) falls below a zero tolerance of
    // 1e-30 long before the residual reaches 1e-11: an absolute zero test
    // would end the iteration there.
    const std::string solver = "1 2\n5000 1e-11 1.0\n1 1e-30\n";
    const double q = 1000.0;
    std::map<int, std::complex<double>> t[2];
    Model m;
    for (int k = 0; k < 2; ++k) {
        WorkFolder wf;
        write_case(wf, scalar, heated_slab(30, k == 0 ? q : q * 1e-6, 0.3), solver);
        ASSERT_EQ(wf.run("potsolv"), 0) << wf.read("potsolv.log");
        const std::string log = wf.read("potsolv.log");
        EXPECT_EQ(log.find("Note."), std::string::npos) << log;
        EXPECT_EQ(log.find("Warning."), std::string::npos) << log;
        double last_deps = 1.0;
        bool below_zero_tolerance = false;
        for (const std::string& l : selka_test::lines_of(log)) {
            const auto d = l.find("deps = ");
            if (d == std::string::npos)
                continue;
            last_deps = std::stod(l.substr(d + 7));
            const double rnorm = std::stod(l.substr(l.find("rnorm = ") + 8));
            if (rnorm * rnorm < 1e-30 && last_deps > 1e-11)
                below_zero_tolerance = true;
        }
        EXPECT_LT(last_deps, 1e-11);
        EXPECT_EQ(below_zero_tolerance, k == 1) << log;
        t[k] = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
        ASSERT_EQ(t[k].size(), 31u * 31u);
        m = heated_slab(30, q, 0.3);
    }
    for (const auto& [nog, v] : t[0]) {
        // Nodal values of linear elements are exact for this problem.
        // Bilinear elements on the distorted grid: close to the parabola.
        const double x = m.nodes[nog - 1].x;
        const double exact = q * x * (slab_l - x) / (2.0 * slab_k);
        EXPECT_NEAR(v.real(), exact, 2e-3 * q * slab_l * slab_l / (8.0 * slab_k)) << nog;
        EXPECT_NEAR(t[1][nog].real(), 1e-6 * v.real(), 1e-9 * (1e-6 * exact + 1e-12)) << nog;
    }
}
