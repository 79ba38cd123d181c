// Trap switch, the exception report at the recovery point, watchdog and the
// retry request.
#include <cstdio>
#include <cstring>

#include "clock.hpp"
#include "fp_env.hpp"
#include "orx_dump.hpp"
#include "orx_log.hpp"
#include "orx_trap.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"

namespace {

trap_fp_env FPCTLWORD;
// Set by the handler when a fault jumped to the retry point.
volatile bool orx_fault_at_retry = false;

void abort_path(const trap_fault& fault);

struct exception_entry {
    trap_kind kind;
    const char* name;
    int code;
};

constexpr exception_entry exceptions[] = {
    {trap_kind::access_violation, "ACCESS_VIOLATION", 90102},
    {trap_kind::stack_overflow, "STACK_OVERFLOW", 20201},
    {trap_kind::datatype_misalignment, "DATATYPE_MISALIGNMENT", 90106},
    {trap_kind::in_page_error, "IN_PAGE_ERROR", 90106},
    {trap_kind::illegal_instruction, "ILLEGAL_INSTRUCTION", 90105},
    {trap_kind::privileged_instruction, "PRIVILEGED_INSTRUCTION", 90106},
    {trap_kind::int_divide_by_zero, "INTEGER_DIVIDE_BY_ZERO", 90101},
    {trap_kind::int_overflow, "INTEGER_OVERFLOW", 90104},
    {trap_kind::flt_divide_by_zero, "FLOAT_DIVIDE_BY_ZERO", 90101},
    {trap_kind::flt_overflow, "FLOAT_OVERFLOW", 90104},
    {trap_kind::flt_underflow, "FLOAT_UNDERFLOW", 90104},
    {trap_kind::flt_inexact, "FLOAT_INEXACT_RESULT", 90106},
    {trap_kind::flt_invalid, "FLOAT_INVALID_OPERATION", 90106},
    {trap_kind::flt_denormal, "FLOAT_DENORMAL_OPERAND", 90106},
    {trap_kind::array_bounds_exceeded, "ARRAY_BOUNDS_EXCEEDED", 90103},
};

// Where the signal handler jumps: nowhere while the trap is not armed (the
// fault passes on), the retry point in state 85 when one is set, else the
// recovery point. The report is written there.
sigjmp_buf* landing()
{
    if (ORXDAT.EXCEPTIONSW != 0)
        return nullptr;
    if (ORXDAT.STATE == orx_state_retry && orx_retry_set) {
        orx_fault_at_retry = true;
        return &jmpSetupRetry;
    }
    return orx_recover_set ? &jmpErrorRecover : nullptr;
}

const char* base_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void trace_back(const trap_fault& fault)
{
    ORX_LOG_C("TRACE BACK INFORMATION");
    // Frame 0 is the handler itself.
    for (int i = 1; i < fault.nframes; ++i) {
        trap_symbol sym;
        bool found = trap_lookup(fault.frames[i], sym);
        const char* module = found && sym.module != nullptr ? base_name(sym.module) : "unknown";
        const char* name = found && sym.name != nullptr ? sym.name : "unknown";
        orx_logf("    %-22s 0x%08lx %-16s unknown", module,
                 static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(fault.frames[i])),
                 name);
    }
}

} // namespace

const char* orx_exception_name(trap_kind kind)
{
    for (const auto& e : exceptions)
        if (e.kind == kind)
            return e.name;
    return "UNKNOWN EXCEPTION CODE";
}

int orx_exception_code(trap_kind kind)
{
    for (const auto& e : exceptions)
        if (e.kind == kind)
            return e.code;
    return 90106;
}

void orx_scope_begin()
{
    trap_set_abort(abort_path);
    trap_install(landing);
}

void orx_scope_end()
{
    if (ORXDAT.EXCEPTIONSW != 0)
        trap_uninstall();
}

namespace {

// The report of a fault: banner, code, trace-back and dump.
void report(const trap_fault& fault)
{
    ORXDAT.EXCEPTIONSW = 1;
    trap_fp_reset();

    const char* bang = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
    ORX_LOG_C(bang);
    ORX_LOG_C("!!!! Exception was detected in ORX !!!!");
    orx_logf("!!!! %-30s!!!!", orx_exception_name(fault.kind));
    ORX_LOG_C(bang);
    ORX_SetErrorCode(orx_exception_code(fault.kind));
    if (LoadImageHlp() == 0)
        trace_back(fault);
    else
        ORX_LOG_C("** Could no tload ImageHlp.dll **");
    ORX_DataDump();
}

// The stop lines; the host gets its own floating-point settings and
// handlers back before the fault reaches it.
void stop()
{
    ORX_LOG_C("<<ORX ERROR STOP>>");
    ORXDAT.STATE = orx_state_idle;
    orx_logf("NCALL0:%d NCALL1:%d FIRST DATE:%6.6d TIME:%6.6d LAST DATE:%6.6d TIME:%6.6d",
             ORXDAT.NCALL0, ORXDAT.NCALL1, ORXDAT.STAMP0[0], ORXDAT.STAMP0[1], ORXDAT.STAMP1[0],
             ORXDAT.STAMP1[1]);
    ORX_LOG_C(" !!! ABORT !!! ABORT !!! ABORT !!!\n");
    trap_fp_restore(FPCTLWORD);
    trap_uninstall();
    orx_recover_set = false;
    orx_retry_set = false;
}

// A fault that cannot jump back (inside the solver's parallel region or on
// another thread): reported on the faulting thread and handed to the host.
void abort_path(const trap_fault& fault)
{
    if (ORXDAT.EXCEPTIONSW != 0)
        return;
    report(fault);
    stop();
}

} // namespace

int ORX_ExceptionFilter(const trap_fault& fault)
{
    if (ORXDAT.EXCEPTIONSW != 0)
        return 0;
    report(fault);

    int state = ORXDAT.STATE;
    bool at_retry = orx_fault_at_retry;
    orx_fault_at_retry = false;
    if (state == orx_state_retry && at_retry) {
        trap_fp_enable_all_but_inexact();
        ORXDAT.EXCEPTIONSW = 0;
        ORX_LOG_C("ORX WILL JUMP TO RETRAY ROUTINE......\n");
        return 2;
    }
    if (state == orx_state_entry || state == orx_state_attach || state == orx_state_retry) {
        trap_fp_enable_all_but_inexact();
        ORXDAT.EXCEPTIONSW = 0;
        ORX_LOG_C("ORX WILL JUMP TO RECOVERY ROUTINE......\n");
        return 1;
    }
    stop();
    return 0;
}

int orx_retry_landing()
{
    if (!orx_fault_at_retry)
        return 1;
    const trap_fault& fault = trap_last_fault();
    if (ORX_ExceptionFilter(fault) != 0)
        return 1;
    trap_pass_on(fault);
    return 0;
}

extern "C" {

void ORX_ErrorTrapOn()
{
    if (ORXDAT.EXCEPTIONSW != 1)
        return;
    ORXDAT.EXCEPTIONSW = 0;
    LoadImageHlp();
    trap_fp_save(FPCTLWORD);
    trap_set_abort(abort_path);
    trap_install(landing);
    trap_fp_enable_solve_traps();
}

void ORX_ErrorTrapOff()
{
    if (ORXDAT.EXCEPTIONSW != 0)
        return;
    ORXDAT.EXCEPTIONSW = 1;
    trap_fp_restore(FPCTLWORD);
    trap_uninstall();
}

int LoadImageHlp()
{
    // The trace-back of this platform (backtrace and dladdr) is always there.
    return 0;
}

void SetWatchdog(const int* seconds)
{
    LimitTick = static_cast<std::int64_t>(*seconds) * 1000;
    StartTick = trap_tick_ms();
}

void ResetWatchdog()
{
    StartTick = trap_tick_ms();
}

void WATCHDOG()
{
    if (ORXDAT.STATE != orx_state_retry || !orx_retry_set)
        return;
    std::uint32_t passed = trap_tick_ms() - StartTick;
    if (static_cast<std::int64_t>(passed) <= LimitTick)
        return;
    ORX_ERR_C("WATCHDOG", 903, "TimeUp!!");
    siglongjmp(jmpSetupRetry, -1);
}

void RETRAY()
{
    if (ORXDAT.STATE != orx_state_retry || !orx_retry_set)
        return;
    ORX_ERR_C("RETRAY", 904, "RETRAY WAS CALLED");
    ResetWatchdog();
    siglongjmp(jmpSetupRetry, -1);
}

void retray() { RETRAY(); }
void retray_() { RETRAY(); }

} // extern "C"
