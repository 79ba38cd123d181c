// The trap around an entry call: recovery from real faults, the host's
// floating-point modes, the stage order, retries and the abort path.
#include <cfenv>
#include <chrono>
#include <cmath>
#include <thread>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "orx_arena.hpp"
#include "orx_entry.hpp"
#include "fp_env.hpp"
#include "orx_trap.hpp"
#include "shell_fixture.hpp"

using namespace shell_test;
using selka_test::lines_of;
using selka_test::WorkFolder;

namespace {

// Calls ORX_RunEntry with small hand-built entry calls whose solve step faults, logs or does
// nothing, then checks the returned code, the ORXDAT record, the floating-point modes and the log
// text. ORXDAT and the modes are shared by the whole process, so a test sets them up first and
// undoes what would disturb the next one. Tests that run in this process close the log before
// reading it. Paths that may end the process run under run_captured and report through the exit
// status. The operands are volatile so that the faulting arithmetic happens at run time.
volatile double zero_d = 0.0;
volatile double sink = 0.0;

int solve_divides_by_zero(void*, orx_param_t*)
{
    // These blocks are still allocated when the division faults, so the zero block count checked
    // after the call shows that the entry releases them even when the solve never returns.
    for (int i = 0; i < 3; ++i)
        orx_arena_alloc(100, sizeof(double));
    // With the trap armed this raises SIGFPE and the return is not reached. With the trap off it
    // stores infinity and the solve ends normally with 0.
    sink = 1.0 / zero_d;
    return 0;
}

int solve_reads_protected_page(void* ctx, orx_param_t*)
{
    sink = *static_cast<volatile double*>(ctx);
    return 0;
}

int solve_nothing(void*, orx_param_t*)
{
    return 0;
}

// Hooks other than solve stay null, which ORX_RunEntry has to accept. The order of the slots is
// name, context, start, check, record, defaults, solve, finish.
orx_entry_call entry_with(int (*solve)(void*, orx_param_t*), void* ctx = nullptr)
{
    return orx_entry_call{"TESTENTRY", ctx, nullptr, nullptr, nullptr, nullptr, solve, nullptr};
}

// Gives lines.size() when nothing matches, so callers assert that the position plus their largest
// offset is in range before they index.
std::size_t index_of(const std::vector<std::string>& lines, const std::string& line,
                     std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i] == line)
            return i;
    return lines.size();
}

} // namespace

// The third row repeats the first because one recovery is not enough: if the jump left SIGFPE
// blocked or the trap half installed, the second division would not be recovered.
TEST(ShellTrap, RealFaultsRecoverWithTheHostModesBack)
{
    WorkFolder w;
    reset_shell(w.file("orx.log").string());
    ASSERT_EQ(fegetexcept(), 0);
    // A rounding mode other than the default shows that the host's own mode is put back, not
    // merely FE_TONEAREST.
    fesetround(FE_UPWARD);

    // A PROT_NONE page is a real mapping that faults on a read, so the bad address does not depend
    // on what else is mapped.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    const struct {
        orx_entry_call call;
        int code;
        const char* name;
    } rows[] = {
        {entry_with(solve_divides_by_zero), 90101, "!!!! FLOAT_DIVIDE_BY_ZERO          !!!!"},
        {entry_with(solve_reads_protected_page, page), 90102,
         "!!!! ACCESS_VIOLATION              !!!!"},
        {entry_with(solve_divides_by_zero), 90101, "!!!! FLOAT_DIVIDE_BY_ZERO          !!!!"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ORX_RunEntry(r.call), r.code);
        EXPECT_EQ(orx_arena_blocks(), 0u);
        EXPECT_EQ(fegetexcept(), 0);
        EXPECT_EQ(fegetround(), FE_UPWARD);
        EXPECT_FALSE(trap_installed());
        EXPECT_EQ(ORXDAT.EXCEPTIONSW, 1);
        EXPECT_EQ(ORXDAT.STATE, 0);
        // The code is handed back as the result and not kept in the record, where a value of 1000
        // or more would refuse the next row's call.
        EXPECT_EQ(ORXDAT.ERRORCODE, 0);
    }
    fesetround(FE_TONEAREST);
    munmap(page, 4096);

    ORX_LOGCLOSE();
    auto lines = lines_of(w.read("orx.log"));
    const std::string bang(39, '!');
    std::size_t from = 0;
    for (const auto& r : rows) {
        std::size_t b = index_of(lines, bang, from);
        ASSERT_LT(b + 4, lines.size());
        EXPECT_EQ(lines[b + 1], "!!!! Exception was detected in ORX !!!!");
        EXPECT_EQ(lines[b + 2], r.name);
        EXPECT_EQ(lines[b + 3], bang);
        EXPECT_EQ(lines[b + 4], "TRACE BACK INFORMATION");
        // The trace back has no fixed length, so the jump line is searched for from the banner
        // instead of being expected at an offset.
        std::size_t j = index_of(lines, "ORX WILL JUMP TO RECOVERY ROUTINE......", b);
        ASSERT_LT(j + 2, lines.size());
        EXPECT_EQ(lines[j + 1], "");
        EXPECT_EQ(lines[j + 2], " (TESTENTRY  )       : Exception was detected");
        // The search goes on behind this report. Its closing border equals the opening one, so
        // starting any earlier could match the same banner again.
        from = j + 3;
    }
}

TEST(ShellTrap, TrapSwitchedOffLeavesFaultsMaskedAndModesAlone)
{
    reset_shell();
    ORXDAT.EXCEPTIONSW = 9;
    // Inexact is not among the exceptions an armed trap enables, so any write to the mask by
    // either call would show.
    feenableexcept(FE_INEXACT);
    ORX_ErrorTrapOn();
    EXPECT_EQ(fegetexcept(), FE_INEXACT);
    ORX_ErrorTrapOff();
    EXPECT_EQ(fegetexcept(), FE_INEXACT);
    // Inexact must be masked again before the entry runs, or ordinary rounding inside it would
    // raise SIGFPE.
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(ORX_RunEntry(entry_with(solve_divides_by_zero)), 0);
    EXPECT_TRUE(std::isinf(sink));
    EXPECT_EQ(orx_arena_blocks(), 0u);

    // Switch 1 (ready, not armed): disarming changes nothing either.
    ORXDAT.EXCEPTIONSW = 1;
    feenableexcept(FE_UNDERFLOW);
    ORX_ErrorTrapOff();
    EXPECT_EQ(fegetexcept(), FE_UNDERFLOW);
    fedisableexcept(FE_ALL_EXCEPT);
}

TEST(ShellTrap, ArmedTrapMasksUnderflowAndInexact)
{
    reset_shell();
    ORX_ErrorTrapOn();
    EXPECT_EQ(fegetexcept(), FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // The product would be 1e-600, far below the smallest subnormal double of about 4.9e-324, so
    // it raises underflow and inexact, the two exceptions left masked.
    volatile double tiny = 1e-300;
    sink = tiny * tiny;  // underflows silently
    ORX_ErrorTrapOff();
    EXPECT_EQ(fegetexcept(), 0);
    EXPECT_EQ(ORXDAT.ERRORCODE, 0);
}

namespace {

std::vector<std::string> stages;

// The hooks log with code -1, which prints no error number, so the order of their lines in the log
// is the order of the stages.
void hook_start(void*, unsigned) { ORX_ERR_C("HOOK", -1, "start"); }
void hook_check(void*) { ORX_ERR_C("HOOK", -1, "check"); }
void hook_record(void*)
{
    // Static because ORXDAT receives bare pointers into these arrays, and the dump and the solve
    // come after this hook has returned.
    static const ns22 m = to_ns22({2, 1, 1, 2}, 2);
    ORX_ERR_C("HOOK", -1, "record");
    ORXDAT.ND = m.nd;
    ORXDAT.NS = m.ns;
    ORXDAT.AD = m.ad.data();
    ORXDAT.LND = m.lnd.data();
    ORXDAT.ALU = m.alu.data();
    ORXDAT.LNT = m.lnt.data();
}
void hook_defaults(void*) { ORX_ERR_C("HOOK", -1, "defaults"); }
int hook_solve(void*, orx_param_t*)
{
    ORX_ERR_C("HOOK", -1, "solve");
    EXPECT_EQ(ORXDAT.STATE, 170);
    // The watchdog is already running when the solve starts; the limit is in milliseconds, 999999
    // s * 1000.
    EXPECT_EQ(LimitTick, 999999000);
    return 300;
}
void hook_finish(void*)
{
    ORX_ERR_C("HOOK", -1, "finish");
    // The matrix size is already cleared at this stage, so a finish hook cannot rely on the record
    // to describe the system.
    EXPECT_EQ(ORXDAT.ND, 0);
}
// The hook returns nothing, so the code it logs is the only sign of failure the entry can act on.
void hook_check_fails(void*) { ORX_ERR_C("HOOK", 20002, "ND<=0"); }

} // namespace

TEST(ShellTrap, StageOrderOfAnEntryCall)
{
    WorkFolder w;
    reset_shell(w.file("orx.log").string());
    ORXDAT.TESTCASE = 90104;
    // A cycle of 1 dumps on the first call, and the %d in the file name becomes 1, which gives the
    // d1.bin looked for below.
    ORXDAT.DUMPCYCLE = 1;
    orx_copy_cut(ORXDAT.DUMPFILE, sizeof ORXDAT.DUMPFILE, w.file("d%d.bin").c_str());
    ORXDAT.ERRORCODE = 203;  // left from the attach: returned by the first call
    orx_entry_call call{"TESTENTRY", nullptr, hook_start, hook_check, hook_record,
                        hook_defaults, hook_solve, hook_finish};
    // The 203 in the record is below 1000 and does not stop the call: the stages run, the solve's
    // 300 is returned and the record ends at 0.
    EXPECT_EQ(ORX_RunEntry(call), 300);
    EXPECT_EQ(ORXDAT.NCALL0, 1);
    EXPECT_EQ(ORXDAT.ERRORCODE, 0);
    ORX_LOGCLOSE();
    auto lines = lines_of(w.read("orx.log"));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], " (HOOK       )       : start");
    // The first 33 characters are 21 blanks and ": NCALL:0001"; the rest of the line is left out
    // of the comparison.
    EXPECT_EQ(lines[1].substr(0, 33), "                     : NCALL:0001");
    EXPECT_EQ(lines[2].substr(0, 33), "                     : NCALL:0001");
    EXPECT_EQ(lines[3], " (HOOK       )       : check");
    EXPECT_EQ(lines[4], " (TESTCASE-C )       : CASE-90104-1 Integer Overflow");
    EXPECT_EQ(lines[5], " (HOOK       )       : record");
    EXPECT_EQ(lines[6], " (HOOK       )       : defaults");
    EXPECT_EQ(lines[7], " (DUMP       )       : ORX will dump matrix data");
    // Every entry says so after its dump, in its own tag.
    EXPECT_EQ(lines[8], " (TESTENTRY  )       : ORX will dump data of matrix to file");
    EXPECT_EQ(lines[9], " (TESTENTRY  )       : Start watchdog timer : 999999(sec)");
    EXPECT_EQ(lines[10], " (TESTCASE   )       : CASE-90104-1 Integer Overflow");
    EXPECT_EQ(lines[11], " (HOOK       )       : solve");
    EXPECT_EQ(lines[12], " (HOOK       )       : finish");
    EXPECT_TRUE(w.exists("d1.bin"));

    // A failed check ends the call before the solve; a code of 1000 or more
    // left in the record is returned at once, without a line, and kept.
    call.check = hook_check_fails;
    EXPECT_EQ(ORX_RunEntry(call), 20002);
    ORXDAT.ERRORCODE = 90200;
    EXPECT_EQ(ORX_RunEntry(call), 90200);
    EXPECT_EQ(ORXDAT.ERRORCODE, 90200);
    // The failed check counts as a call, the refused one does not: 1 + 1 + 0.
    EXPECT_EQ(ORXDAT.NCALL0, 2);
}

TEST(ShellTrap, ReattachBlocksEveryLaterCall)
{
    WorkFolder w;
    reset_shell();
    setenv("ORX_LOG_FILE", w.file("orx.log").c_str(), 1);
    // A state that says an entry is running is what makes the attach count as a second one.
    ORXDAT.STATE = orx_state_entry;
    ORX_PROCESS_ATTACH();
    unsetenv("ORX_LOG_FILE");
    EXPECT_EQ(ORXDAT.ERRORCODE, 90200);
    EXPECT_EQ(ORXDAT.STATE, 0);
    // Two calls, because the code has to stay in the record and not be used up by the first
    // refusal.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ORX_RunEntry(entry_with(solve_nothing)), 90200);
    EXPECT_EQ(ORXDAT.NCALL0, 0);
    ORX_LOGCLOSE();
    std::string log = w.read("orx.log");
    EXPECT_NE(log.find(" (ORX_ATTACH ) E90200: ORX DLL was RE-ATTACH ??? \n"), std::string::npos);
    reset_shell();
}

TEST(ShellTrap, RetryAndWatchdogJumpOnlyInState85)
{
    WorkFolder w;
    reset_shell(w.file("orx.log").string());
    int seconds = 999999;
    SetWatchdog(&seconds);
    EXPECT_EQ(LimitTick, 999999000);

    // In the entry state both spellings of RETRAY and the expired watchdog must simply return and
    // record no error.
    ORXDAT.STATE = orx_state_entry;
    RETRAY();
    retray_();
    seconds = 0;
    SetWatchdog(&seconds);
    // With a limit of 0 s a few milliseconds are enough to be past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    WATCHDOG();
    EXPECT_EQ(ORXDAT.ERRORCODE, 0);

    // Each pass below ends in a jump back to the retry point.
    volatile int landings = 0;
    // The saved signal mask matters for the third pass, which jumps out of a fault handler. The
    // value runs 0, 1, 2, 3: RETRAY, the watchdog and the division each cause one landing.
    if (sigsetjmp(jmpSetupRetry, 1) != 0)
        landings = landings + 1;
    orx_retry_set = true;
    ORXDAT.STATE = orx_state_retry;
    if (landings == 0) {
        RETRAY();
        ADD_FAILURE() << "RETRAY returned";
    }
    if (landings == 1) {
        EXPECT_EQ(ORXDAT.ERRORCODE, 904);
        SetWatchdog(&seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        WATCHDOG();
        ADD_FAILURE() << "WATCHDOG returned";
    }
    if (landings == 2) {
        // A fault in state 85 is reported at the retry point.
        ORX_ErrorTrapOn();
        sink = 1.0 / zero_d;
        ADD_FAILURE() << "the fault returned";
    }
    EXPECT_EQ(landings, 3);
    EXPECT_EQ(orx_retry_landing(), 1);
    ORX_ErrorTrapOff();
    // The jump buffer is dead once this function returns, so nothing may jump to it afterwards.
    orx_retry_set = false;
    ORXDAT.STATE = 0;
    EXPECT_EQ(ORXDAT.ERRORCODE, 90101);
    ORX_LOGCLOSE();
    std::string log = w.read("orx.log");
    EXPECT_NE(log.find(" (RETRAY     ) W00904: RETRAY WAS CALLED\n"), std::string::npos);
    EXPECT_NE(log.find(" (WATCHDOG   ) W00903: TimeUp!!\n"), std::string::npos);
    EXPECT_NE(log.find("ORX WILL JUMP TO RETRAY ROUTINE......\n\n"), std::string::npos);
    EXPECT_EQ(fegetexcept(), 0);
}

namespace {

void host_handler(int)
{
    // The host sees its own modes again: no trap enabled.
    _exit(fegetexcept() == 0 ? 42 : 43);
}

int solve_leaves_the_entry_state(void*, orx_param_t*)
{
    // Without the entry state there is no recovery point to jump to, so the fault takes the abort
    // path.
    ORXDAT.STATE = 0;
    sink = 1.0 / zero_d;
    return 0;
}

} // namespace

TEST(ShellTrap, AbortPathHandsTheFaultToTheHostWithItsModes)
{
    WorkFolder w;
    auto outcome = selka_test::run_captured(w.path(), [&](FILE*) {
        reset_shell(w.file("orx.log").string());
        struct sigaction act {};
        act.sa_handler = host_handler;
        // Installed before the entry call, so that the trap finds it as the host's handler and can
        // hand the fault on.
        sigaction(SIGFPE, &act, nullptr);
        ORX_RunEntry(entry_with(solve_leaves_the_entry_state));
        // Reached only if the call returns, so 44 tells that case apart from the handler's 42 and
        // 43.
        _exit(44);
    });
    EXPECT_EQ(outcome.status, 42);
    // The child leaves through _exit, which flushes no stdio buffers, so this text must have been
    // written out before the host's handler ran.
    std::string log = w.read("orx.log");
    EXPECT_NE(log.find("<<ORX ERROR STOP>>\nNCALL0:1 NCALL1:1 FIRST DATE:"), std::string::npos);
    EXPECT_NE(log.find(" !!! ABORT !!! ABORT !!! ABORT !!!\n\n"), std::string::npos);
    EXPECT_EQ(log.find("RECOVERY"), std::string::npos);
}

namespace {

int depth(int n)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(n);
    // Using the frame after the inner call keeps the recursion from becoming a loop, so each level
    // holds on to its 1024 bytes.
    return n > 0 ? depth(n - 1) + frame[0] : 0;
}

int solve_overflows_the_stack(void*, orx_param_t*)
{
    // 2^30 levels of at least 1 KB would need 1 TB, so the stack runs out long before the
    // recursion ends.
    return depth(1 << 30);
}

void* overflow_thread(void* result)
{
    *static_cast<int*>(result) = ORX_RunEntry(entry_with(solve_overflows_the_stack));
    return nullptr;
}

} // namespace

TEST(ShellTrap, StackOverflowIsReportedFromTheAlternateStack)
{
    // A thread's stack bounds come from its descriptor, the main thread's
    // from the first stack's layout.
    for (const bool on_thread : {true, false}) {
        SCOPED_TRACE(on_thread ? "on a thread" : "on the main thread");
        WorkFolder w;
        auto outcome = selka_test::run_captured(w.path(), [&](FILE*) {
            reset_shell(w.file("orx.log").string());
            int result = -1;
            if (on_thread) {
                pthread_attr_t attr;
                pthread_attr_init(&attr);
                // At 1 KB a level, this 1 MB stack overflows after roughly a thousand levels.
                pthread_attr_setstacksize(&attr, 1 << 20);
                pthread_t t;
                pthread_create(&t, &attr, overflow_thread, &result);
                pthread_join(t, nullptr);
            } else {
                overflow_thread(&result);
            }
            // An exit status carries only eight bits, so 20201 is compared here and passed on as 0
            // or 1.
            _exit(result == 20201 ? 0 : 1);
        });
        EXPECT_EQ(outcome.status, 0);
        EXPECT_NE(w.read("orx.log").find("!!!! STACK_OVERFLOW                !!!!"), std::string::npos);
    }
}

TEST(ShellTrap, StatusFlagsInTheBitsOfTheStatusLines)
{
    volatile double big = 1e308, one = 1.0, three = 3.0;
    const struct {
        int which;
        // Division by zero is 0x08, inexact 0x01 and invalid 0x10. The overflowing product is also
        // inexact, hence 0x04 + 0x01 = 0x05.
        unsigned bits;
    } rows[] = {{0, 0x08}, {1, 0x05}, {2, 0x01}, {3, 0x10}};
    for (const auto& r : rows) {
        trap_fp_status_clear();
        switch (r.which) {
        case 0: sink = one / zero_d; break;
        case 1: sink = big * 10.0; break;
        case 2: sink = one / three; break;
        case 3: sink = zero_d / zero_d; break;
        }
        // The clearing call returns the flags it found, so the status read after it must be 0.
        EXPECT_EQ(trap_fp_status_clear(), r.bits) << r.which;
        EXPECT_EQ(trap_fp_status(), 0u);
    }
}

TEST(ShellTrap, SearchPathOfTheTraceBackIsBounded)
{
    reset_shell();
    const char* old = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = old != nullptr ? old : "";
    setenv("PATH", std::string(3000, 'p').c_str(), 1);
    ORX_Init();
    setenv("PATH", saved.c_str(), 1);
    std::string sp = ORXDAT.SYMPATH;
    EXPECT_EQ(sp.size(), 2047u);
    std::string home = ORXDAT.DLLHOME;
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.back(), '/');
    EXPECT_EQ(sp.substr(0, home.size() + 1), ";" + home);
    // PATH comes last, behind the home folder and the current one, so the cut at 2047 characters
    // costs only the end of PATH.
    EXPECT_NE(sp.find(";.;ppp"), std::string::npos);
    EXPECT_EQ(ORXDAT.EXCEPTIONSW, 1);
    reset_shell();
}
