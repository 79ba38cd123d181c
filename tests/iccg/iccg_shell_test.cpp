// The shell as the ICCG build carries it: the dump kinds its dispatcher
// knows, and a re-attach that blocks every later call; and the best
// iterate returned at the step limit.
#include <gtest/gtest.h>
#include <omp.h>

#include <fstream>
#include <sstream>

#include "blockiccg.hpp"
#include "iccg_fixture.hpp"
#include "orx_dump.hpp"
#include "orx_entry.hpp"

using namespace iccg_test;

namespace {

std::string read_all(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void reset_road(const std::string& logfile)
{
    ORX_LOGCLOSE();
    ORXDAT.ERRORCODE = 0;
    ORXDAT.STATE = orx_state_idle;
    ORXDAT.EXCEPTIONSW = 1;
    ORXDAT.DUMPCYCLE = 0;
    ORXDAT.TESTCASE = 0;
    ORXDAT.DUMPFILE[0] = '\0';
    orx_clear_matrix_record();
    orx_copy_cut(ORXDAT.LOGFILE, sizeof ORXDAT.LOGFILE, logfile.c_str());
}

int solve_marks(void* ctx, orx_param_t*)
{
    ++*static_cast<int*>(ctx);
    return 0;
}

} // namespace

TEST(IccgShell, DumpKindsOfTheIccgDispatcher)
{
    selka_test::WorkFolder w;
    auto m = to_upper(grid_matrix(3, 1, 1.0, 1.0), 3);
    std::vector<double> b = {1, 2, 3}, grid(27 * 2, 0.5);
    struct row { int kind; const char* magic; };  // magic empty: nothing written
    const row rows[] = {{0, "TOLVAMATRIXUNS010101"}, {10, "TOLVAMATRIXBFC010101"},
                        {20, "TOLVAMATRIXRLS010101"}, {1, ""}, {2, ""}};
    int n = 0;
    for (const row& r : rows) {
        reset_road(w.file("orx.log").string());
        const std::string name = "k" + std::to_string(r.kind) + ".bin";
        orx_copy_cut(ORXDAT.DUMPFILE, sizeof ORXDAT.DUMPFILE, w.file(name).c_str());
        ORXDAT.DUMPKIND = r.kind;
        ORXDAT.ELEMSIZE = 8;
        ORXDAT.ND = m.nd;
        ORXDAT.NS = m.ns;
        ORXDAT.AD = r.kind == 10 ? grid.data() : m.ad.data();
        ORXDAT.LND = m.lnd.data();
        ORXDAT.ALU = m.alu.data();
        ORXDAT.LNT = m.lnt.data();
        ORXDAT.B = b.data();
        ORXDAT.X = b.data();
        ORXDAT.NGX = 2;
        ORXDAT.NGY = ORXDAT.NGZ = 1;
        ORXDAT.NV = ORXDAT.Nnode = 3;  // what kinds 1 and 2 would need
        ORX_DataDump();
        ++n;
        if (r.magic[0] == '\0') {
            EXPECT_FALSE(w.exists(name)) << r.kind;
            continue;
        }
        const std::string data = read_all(w.file(name));
        // The first framed record: a 4-byte count, then the magic.
        ASSERT_GE(data.size(), 24u) << r.kind;
        EXPECT_EQ(data.substr(4, 20), r.magic) << r.kind;
    }
    EXPECT_EQ(n, 5);
    reset_road("");
}

TEST(IccgShell, ReattachReturns90200WithoutSolving)
{
    selka_test::WorkFolder w;
    reset_road("");
    setenv("ORX_LOG_FILE", w.file("orx.log").c_str(), 1);
    ORXDAT.STATE = orx_state_entry;
    ORX_PROCESS_ATTACH();
    unsetenv("ORX_LOG_FILE");
    int solves = 0;
    orx_entry_call call{"ICCGTEST", &solves, nullptr, nullptr, nullptr, nullptr, solve_marks,
                        nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ORX_RunEntry(call), 90200);
    EXPECT_EQ(solves, 0);
    ORX_LOGCLOSE();
    const std::string log = read_all(w.file("orx.log"));
    EXPECT_NE(log.find(" (ORX_ATTACH ) E90200: ORX DLL was RE-ATTACH ??? "), std::string::npos) << log;
    reset_road("");
}

TEST(IccgShell, StepLimitReturnsTheBestIterateNotTheLast)
{
    // The CG residual is not monotone on a 1:1000 contrast: among the step
    // limits 2..60 some end on a step worse than an earlier one. There the
    // X returned must have the best step's residual, not the last one's.
    omp_set_num_threads(1);
    auto a = grid_matrix(10, 10, 1.0, 1.0, 1000.0);
    int rising = 0;
    for (int limit = 2; limit <= 60 && rising < 3; ++limit) {
        call<double> c(to_upper(a, 100));
        c.mstep = limit;
        lib<double>().mark();
        if (c.run_qln() != 1000)
            continue;
        // The logged steps " k ; seconds log10(res)".
        std::istringstream log(lib<double>().log());
        std::string line;
        double best = 1e300, last = 0.0;
        while (std::getline(log, line)) {
            int k = 0;
            double sec = 0.0, lg = 0.0;
            if (std::sscanf(line.c_str(), " %d ; %lf %lf", &k, &sec, &lg) == 3) {
                last = std::pow(10.0, lg);
                best = std::min(best, last);
            }
        }
        if (!(last > best * 1.01))
            continue;
        ++rising;
        auto ax = dense_product(a, 100, c.x);
        std::vector<double> r(100);
        for (int i = 0; i < 100; ++i) r[i] = c.b[i] - ax[i];
        EXPECT_NEAR(norm(r) / norm(c.p), best, 1e-4 * best) << limit;
        EXPECT_NE(lib<double>().log().find(" (DCGSOLV    ) W01000"), std::string::npos);
    }
    EXPECT_GT(rising, 0);
}
