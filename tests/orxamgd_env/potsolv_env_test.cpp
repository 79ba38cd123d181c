// potsolv with the library solvers of choice 3: orxamgd (option 0) and
// dcgsolv (option 1) write one log, rotated once, each with its own
// environment report and build data; the heat slab and a hollow cylinder
// solved through ORXAMGD match the closed form and the in-house ICCG run.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

#include "../solvers/road_fixture.hpp"
#include "model_writer.hpp"
#include "work_folder.hpp"

using selka_test::Model;
using selka_test::WorkFolder;
using namespace road_test;

namespace {

// Solver lines: choice 3 with its option, or the in-house ICCG.
std::string library_lines(int option)
{
    return "3 " + std::to_string(option) + "\n5000 1e-12 1.0\n0 0\n3 1 0.25\n";
}

struct run_result {
    int rc = -1;
    std::string log;
    std::string out;   // standard output
    std::map<int, std::complex<double>> t;
    std::map<std::string, std::string> logs;   // every orx.log* of the folder
};

run_result run_potsolv(const Model& m, int dim, const std::string& solver,
                       const std::vector<std::string>& env = {"ORX_LOG_FILE=orx.log"},
                       const char* old_log = nullptr)
{
    WorkFolder wf;
    if (old_log != nullptr)
        wf.write("orx.log", old_log);
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("sc-cntl-data.txt", limits(m, true, 1) + "1 1 0 0 0 0\n0 0\n" + solver);
    wf.write("t-dimension-data.txt", std::to_string(dim) + "\n");
    run_result r;
    std::vector<std::string> all = env;
    all.push_back("OMP_NUM_THREADS=2");
    r.rc = wf.run("potsolv", {}, all);
    r.log = wf.read("potsolv.log");
    r.out = wf.stdout_text();
    if (wf.exists("sc-nresl-struct.tmp"))
        r.t = read_nresl(wf.read("sc-nresl-struct.tmp"), false);
    for (const std::string& f : wf.files())
        if (f.rfind("orx.log", 0) == 0)
            r.logs[f] = wf.read(f);
    return r;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The log file holding the attach banner of `module`; empty when none.
std::string log_of(const run_result& r, const std::string& module)
{
    std::string found;
    for (const auto& [name, text] : r.logs)
        if (has(text, "MODULE:" + module + " "))
            found = name;
    return found;
}

// The lines of `module` in a text both libraries wrote: from its
// environment report up to the next library's.
std::string report_of(const std::string& text, const std::string& module)
{
    const std::size_t banner = text.find("MODULE:" + module + " ");
    if (banner == std::string::npos)
        return "";
    const std::size_t begin = text.rfind(" (Read_Env   )", banner);
    const std::size_t end = text.find(" (Read_Env   )", banner);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

Model slab()
{
    // T(0) = 100, T(L) = 20 across distorted quadrilaterals: 624 unknowns,
    // above the relaxation-solver size, so the multigrid iteration runs.
    const double L = 0.3;
    Model m = selka_test::grid_model(204, 40, 15, 0.0, L, 0.1, 0.2);
    for (const auto& n : m.nodes)
        if (n.x == 0.0 || n.x == L)
            m.fixes.push_back({n.nog, n.x == 0.0 ? 100.0 : 20.0, 0.0});
    return m;
}

constexpr double ra = 0.1, rb = 0.4, T1 = 100.0, T2 = 20.0;

Model cylinder()
{
    // a < r < b, T(a) = T1, T(b) = T2: 611 unknowns.
    Model m = selka_test::grid_model(204, 48, 12, ra, rb - ra, 0.05);
    for (const auto& n : m.nodes)
        if (n.x == ra || n.x == rb)
            m.fixes.push_back({n.nog, n.x == ra ? T1 : T2, 0.0});
    return m;
}

} // namespace

TEST(OrxamgdPotsolvEnv, BothLibrariesWriteOneLogRotatedOnceEachWithItsOwnReport)
{
    const Model m = slab();
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        // An old log moves once; both libraries write the new one, the
        // call's lines included, and nothing goes to the backup.
        const run_result r = run_potsolv(m, 0, library_lines(option), {"ORX_LOG_FILE=orx.log"},
                                         "old run\n");
        ASSERT_EQ(r.rc, 0) << r.log;
        ASSERT_EQ(r.logs.size(), 2u);
        EXPECT_EQ(r.logs.at("orx.log.bak"), "old run\n");
        const std::string& text = r.logs.at("orx.log");
        EXPECT_EQ(text.rfind(" (OpenLOG    ) W00203: Old logfile was renamed\n", 0), 0u) << text;
        EXPECT_EQ(count_of(text, "Old logfile was renamed"), 1u) << text;
        const std::string a = report_of(text, "ORXAMGD"), d = report_of(text, "DCGSOLV");
        ASSERT_FALSE(a.empty()) << text;
        ASSERT_FALSE(d.empty()) << text;
        for (const std::string* t : {&a, &d})
            EXPECT_TRUE(has(*t, "                     : LOG FILE       : orx.log\n"));
        EXPECT_TRUE(has(a, "+++ ORXAMGD  Ver.2.0.1.35")) << a;
        EXPECT_TRUE(has(a, "compiled at Mar 22 2004 16:36:51")) << a;
        EXPECT_TRUE(has(a, "                     : MEMORY MAX     : 1000\n")) << a;
        EXPECT_TRUE(has(d, "+++ DCGSOLV  Ver.1.0.0.37")) << d;
        EXPECT_TRUE(has(d, "compiled at Jan 18 2004 02:42:27")) << d;
        EXPECT_FALSE(has(d, "MEMORY MAX")) << d;
        // The call goes to the library of the option, its lines follow the
        // banners, and both libraries' detach lines close the log.
        const char* call = option == 0 ? " (ORXAMGD    )       : <<< VERSION 1 TYPE CALL >>>\n"
                                       : " (DCGSOLV    )       : <<< ORIGINAL TYPE CALL >>>\n";
        EXPECT_EQ(count_of(text, call), 1u) << text;
        EXPECT_GT(text.find(call), text.find("MODULE:DCGSOLV "));
        EXPECT_GT(text.find(call), text.find("MODULE:ORXAMGD "));
        EXPECT_EQ(count_of(text, "       USER TIME:"), 1u) << text;
        EXPECT_EQ(count_of(text, " (ORX_DETACH )       : DATE:"), 2u) << text;
        EXPECT_GT(text.find(" (ORX_DETACH )"), text.find("       USER TIME:"));
        const double L = 0.3;
        for (const auto& n : m.nodes)
            EXPECT_NEAR(r.t.at(n.nog).real(), 100.0 - 80.0 * n.x / L, 1e-8) << n.nog;

        // Without ORX_LOG_FILE no log is written; with ORX_DEBUG the same
        // lines of both libraries reach standard output.
        const run_result q = run_potsolv(m, 0, library_lines(option), {"ORX_DEBUG=1"});
        ASSERT_EQ(q.rc, 0) << q.log;
        EXPECT_TRUE(q.logs.empty());
        EXPECT_EQ(count_of(q.out, call), 1u) << q.out;
        EXPECT_EQ(count_of(q.out, " (ORX_DETACH )       : DATE:"), 2u) << q.out;
        EXPECT_TRUE(has(report_of(q.out, "ORXAMGD"), "                     : MEMORY MAX     : 1000\n"));
    }
}

TEST(OrxamgdPotsolvEnv, SlabAndCylinderMatchTheClosedFormAndTheInHouseIccg)
{
    struct row {
        const char* name;
        Model m;
        int dim;
        std::function<double(double)> exact;
        double tol;   // against the closed form
    };
    const row rows[] = {
        // The linear profile is exact on any mesh.
        {"slab", slab(), 0, [](double x) { return 100.0 - 80.0 * x / 0.3; }, 1e-8},
        // ln r is not: the mesh's own error, about 0.5 (8 / 48)^2 of the drop.
        {"cylinder", cylinder(), 1,
         [](double r) { return T1 + (T2 - T1) * std::log(r / ra) / std::log(rb / ra); }, 0.03},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        const run_result amg = run_potsolv(c.m, c.dim, library_lines(0));
        const run_result iccg = run_potsolv(c.m, c.dim, iccg_lines);
        ASSERT_EQ(amg.rc, 0) << amg.log;
        ASSERT_EQ(iccg.rc, 0) << iccg.log;
        EXPECT_TRUE(has(amg.log, "    === in func. t_real_mtsolv_amg ===")) << amg.log;
        ASSERT_EQ(amg.t.size(), c.m.nodes.size());
        ASSERT_EQ(iccg.t.size(), c.m.nodes.size());
        // The multigrid path, not the relaxation solver of small systems.
        const std::string a = amg.logs.at(log_of(amg, "ORXAMGD"));
        EXPECT_FALSE(has(a, "Switch to rcsor")) << a;
        for (const auto& n : c.m.nodes) {
            const double t = amg.t.at(n.nog).real();
            EXPECT_NEAR(t, c.exact(n.x), c.tol) << n.nog;
            EXPECT_NEAR(t, iccg.t.at(n.nog).real(), 1e-8) << n.nog;
        }
    }
}

TEST(OrxamgdPotsolvEnv, RunsJudgeTheLibraryEndingAndTheFrontEndsRatioDrawsNoRepair)
{
    // The front end writes LOP1 1, LU0SW 1 and RTO 0 for choice 3.
    const auto lines = [](int option, int itmax, const char* rto) {
        return "3 " + std::to_string(option) + "\n" + std::to_string(itmax) +
               " 1e-12 1.0\n0 0\n1 1 " + rto + "\n";
    };
    // 45 unknowns: orxamgd's relaxation path.
    Model small = selka_test::grid_model(204, 8, 4, ra, rb - ra, 0.05);
    for (const auto& n : small.nodes)
        if (n.x == ra || n.x == rb)
            small.fixes.push_back({n.nog, n.x == ra ? T1 : T2, 0.0});
    struct row {
        const char* what;
        const Model* m;
        std::string solver;
        int rc;
        const char* code_line;  // in potsolv.log
        const char* warning;    // the judgement, or none
        const char* library;    // in orx.log
    };
    const Model big = cylinder();
    const row rows[] = {
        {"multigrid, RTO 0", &big, lines(0, 5000, "0.0"), 0, "      RTC  = 0\n", nullptr,
         "RTO:0.2  OMG:1"},
        {"relaxation path", &small, lines(0, 5000, "0.0"), 0, "      RTC  = 9000\n", nullptr,
         " (rcamg_dns22) W09000; Switch to rcsor"},
        {"RTO out of the library's range", &big, lines(0, 5000, "0.05"), 0,
         "      RTC  = 1020\n", nullptr, " (rcamg_dns22) W01020; invalid param(20)"},
        {"multigrid step limit", &big, lines(0, 1, "0.0"), 2, "      RTC  = 100",
         "      Warning. ORXAMGD not converged: code = 100", "W0100"},
        {"dcgsolv step limit", &big, lines(1, 1, "0.0"), 2, "        icode  = 1000  \n",
         "      Warning. DCGSOLV not converged: code = 1000, ", " (DCGSOLV    ) W01000"},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.what);
        const run_result r = run_potsolv(*c.m, 1, c.solver);
        EXPECT_EQ(r.rc, c.rc) << r.log;
        EXPECT_TRUE(has(r.log, c.code_line)) << r.log;
        if (c.warning != nullptr) {
            EXPECT_TRUE(has(r.log, c.warning)) << r.log;
        } else {
            EXPECT_FALSE(has(r.log, "Warning.")) << r.log;
        }
        const std::string& orx = r.logs.at("orx.log");
        EXPECT_TRUE(has(orx, c.library)) << orx;
        if (std::string(c.what) != "RTO out of the library's range") {
            EXPECT_FALSE(has(orx, "W01020")) << orx;
        }
        // The results are written in every one of these endings.
        EXPECT_EQ(r.t.size(), c.m->nodes.size());
    }
}
