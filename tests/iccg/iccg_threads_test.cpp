// Faults on the threads of the parallel region: a floating-point fault is
// recorded and its thread goes on with a non-finite value, the calling
// thread takes the recovery path after the region; an access violation on
// a worker takes the abort path there (no jump onto another thread's stack).
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cfenv>
#include <csetjmp>
#include <cmath>
#include <cstdlib>

#include "blockiccg.hpp"
#include "iccg_fixture.hpp"
#include "orx_entry.hpp"
#include "trap.hpp"

using namespace iccg_test;

namespace {

sigjmp_buf test_landing;
sigjmp_buf* landing_of_test() { return &test_landing; }

volatile double zero_v = 0.0;

} // namespace

namespace {

// Every thread arms division by zero and `faulting` divides by zero; the
// quotients and the kind the region recorded come back, jumped tells
// whether the handler jumped to the owner's buffer.
trap_kind divide_in_region(int threads, int faulting, double* quotient, bool& jumped)
{
    volatile trap_kind kind = trap_kind::unknown;
    jumped = false;
    trap_install(landing_of_test);
    if (sigsetjmp(test_landing, 1) != 0) {
        jumped = true;
    } else {
        trap_region_begin();
#pragma omp parallel num_threads(threads)
        {
            std::fenv_t env;
            std::fegetenv(&env);
            std::feclearexcept(FE_ALL_EXCEPT);
            feenableexcept(FE_DIVBYZERO);
            const int t = omp_get_thread_num();
            quotient[t] = (t == faulting ? 1.0 : 2.0) / (t == faulting ? zero_v : 1.0);
            std::feclearexcept(FE_ALL_EXCEPT);
            std::fesetenv(&env);
        }
        kind = trap_region_end();
    }
    trap_uninstall();
    return kind;
}

} // namespace

TEST(IccgThreads, FloatFaultInTheRegionIsRecordedWithoutAJump)
{
    // A worker (thread 2 of 4) or the owner thread alone divides by zero:
    // no jump to the owner's buffer, the thread goes on with the infinite
    // quotient, the region's record names the fault.
    struct row { int threads, faulting; };
    for (row r : {row{1, 0}, row{4, 2}}) {
        double quotient[4] = {0, 0, 0, 0};
        bool jumped = true;
        EXPECT_EQ(divide_in_region(r.threads, r.faulting, quotient, jumped),
                  trap_kind::flt_divide_by_zero) << r.threads;
        EXPECT_FALSE(jumped) << r.threads;
        EXPECT_EQ(trap_region_fault().signal, SIGFPE);
        for (int t = 0; t < r.threads; ++t)
            EXPECT_EQ(quotient[t], t == r.faulting ? HUGE_VAL : 2.0) << r.threads << " " << t;
    }
    // A region without a fault records none.
    trap_install(landing_of_test);
    trap_region_begin();
    EXPECT_EQ(trap_region_end(), trap_kind::none);
    trap_uninstall();
}

TEST(IccgThreads, OverflowOnAWorkerEndsInTheRecoveryPathOfTheCaller)
{
    // Only the last thread's rows of B are huge: (P, P) overflows on that
    // worker alone; the call ends with the overflow's code on the calling
    // thread, the arrays unscaled, and the library works on.
    omp_set_num_threads(4);
    call<double> c(to_upper(grid_matrix(4, 4, 1.0, 1.0), 16));
    for (int i = 12; i < 16; ++i)
        c.b[i] *= 1e200;
    c.p = c.b;
    c.lop1 = 3;
    const auto ad0 = c.m.ad;
    const auto b0 = c.b;
    lib<double>().mark();
    EXPECT_EQ(c.run_qln(), 90104);
    const std::string log = lib<double>().log();
    EXPECT_NE(log.find("FLOAT_OVERFLOW"), std::string::npos) << log;
    EXPECT_NE(log.find("ORX WILL JUMP TO RECOVERY ROUTINE"), std::string::npos) << log;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(c.m.ad[i], ad0[i], 1e-14 * std::fabs(ad0[i]));
        EXPECT_NEAR(c.b[i] / b0[i], 1.0, 1e-14);
    }
    call<double> again(to_upper(grid_matrix(4, 4, 1.0, 1.0), 16));
    EXPECT_EQ(again.run_qln(), 0);
    omp_set_num_threads(1);
}

namespace {

// One solve of the driver whose P ends in an unreadable page: the last
// thread's share of (P, P) faults.
struct guarded_solve {
    upper<double> m;
    std::vector<double> x, b;
    double* p = nullptr;
};

int solve_guarded(void* ctx, orx_param_t*)
{
    auto& g = *static_cast<guarded_solve*>(ctx);
    double abrs = 0.0, ganma = 0.0;
    int nstp = 0, mstep = 100, colnum = 0, status = 0;
    trap_kind fault = trap_kind::none;
    blockiccg(g.x.data(), abrs, nstp, g.m.ad.data(), g.m.alu.data(), g.b.data(), g.p,
              g.m.lnt.data(), g.m.lnd.data(), g.m.nd, g.m.ns, mstep, 1e-10, 0, 1, ganma, colnum,
              status, fault);
    return status;
}

// The death test runs in a fresh process: a forked copy of a process whose
// OpenMP threads have run cannot start a region of its own.
void worker_access_violation(const std::string& logfile)
{
    orx_copy_cut(ORXDAT.LOGFILE, sizeof ORXDAT.LOGFILE, logfile.c_str());
    ORXDAT.EXCEPTIONSW = 1;
    ORXDAT.ERRORCODE = 0;
    omp_set_num_threads(4);
    guarded_solve g;
    g.m = to_upper(grid_matrix(4, 4, 1.0, 1.0), 16);
    g.x.assign(16, 0.0);
    g.b.assign(16, 1.0);
    const long page = sysconf(_SC_PAGESIZE);
    char* mem = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(mem + page, page, PROT_NONE);
    g.p = reinterpret_cast<double*>(mem + page) - 15;  // P[15] is unreadable
    for (int i = 0; i < 15; ++i)
        g.p[i] = 1.0;
    orx_entry_call call{"ICCGTEST", &g, nullptr, nullptr, nullptr, nullptr, solve_guarded,
                        nullptr, nullptr};
    ORX_RunEntry(call);
    std::fprintf(stderr, "the entry returned\n");
    std::exit(0);
}

// The host's own disposition ends the process (a sanitizer's handler exits
// with 1 instead); never a return from the entry.
bool ended_by_the_fault(int status)
{
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

} // namespace

TEST(IccgThreads, AccessViolationOnAWorkerTakesTheAbortPath)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from its start: the parent's folder
    // reaches it through the environment.
    selka_test::WorkFolder w;
    if (std::getenv("ICCG_ABORT_LOG") == nullptr)
        setenv("ICCG_ABORT_LOG", w.file("orx.log").c_str(), 1);
    const std::string logfile = std::getenv("ICCG_ABORT_LOG");
    EXPECT_EXIT(worker_access_violation(logfile), ended_by_the_fault, "");
    unsetenv("ICCG_ABORT_LOG");
    std::ifstream in(logfile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    EXPECT_NE(log.find("!!!! Exception was detected in ORX !!!!"), std::string::npos) << log;
    EXPECT_NE(log.find("ACCESS_VIOLATION"), std::string::npos) << log;
    EXPECT_NE(log.find("<<ORX ERROR STOP>>"), std::string::npos) << log;
    EXPECT_NE(log.find(" !!! ABORT !!! ABORT !!! ABORT !!!"), std::string::npos) << log;
    EXPECT_EQ(log.find("ORX WILL JUMP TO RECOVERY ROUTINE"), std::string::npos) << log;
}
