// The stage order of a library entry around its solve.
#include "orx_entry.hpp"

#include "fp_env.hpp"
#include "orx_arena.hpp"
#include "orx_dump.hpp"
#include "orx_log.hpp"
#include "orx_param.hpp"
#include "orx_trap.hpp"
#include "orx_util.hpp"

namespace {

// Runs one library call from start to end: arm the trap, set the recovery point, count the call,
// check, record, set the parameters, solve, finish. The work itself is done by the callbacks of
// orx_entry_call, which share ctx; all but solve may be null. Errors gather in ORXDAT.ERRORCODE,
// and end_call turns that code into the result. A fault that jumps back lands at the sigsetjmp and
// leaves through end_call as well.
constexpr int watchdog_seconds = 999999;

// Disarms, releases the call's storage and returns the highest code, which
// is reset for the next call.
int end_call()
{
    // The jump buffers must not be used once the call's frame is gone, so both flags drop first:
    // from here landing() offers no jump target.
    orx_recover_set = false;
    orx_retry_set = false;
    ORX_ErrorTrapOff();
    orx_arena_release();
    orx_clear_matrix_record();
    ORXDAT.STATE = orx_state_idle;
    int result = ORXDAT.ERRORCODE;
    ORXDAT.ERRORCODE = 0;
    return result;
}

void count_call()
{
    ORXDAT.STAMP1[0] = ORX_getidate();
    ORXDAT.STAMP1[1] = ORX_getitime();
    // The stamp of the first call is kept; a zero date marks it as not yet set.
    if (ORXDAT.STAMP0[0] == 0) {
        ORXDAT.STAMP0[0] = ORXDAT.STAMP1[0];
        ORXDAT.STAMP0[1] = ORXDAT.STAMP1[1];
    }
    ++ORXDAT.NCALL0;
    ++ORXDAT.NCALL1;
    orx_log_ncall_lines();
}

} // namespace

void orx_log_ncall_lines()
{
    orx_errf("", -1, "NCALL:0001 DATE:%6.6d TIME:%6.6d", ORXDAT.STAMP0[0], ORXDAT.STAMP0[1]);
    orx_errf("", -1, "NCALL:%4.4d DATE:%6.6d TIME:%6.6d", ORXDAT.NCALL1, ORXDAT.STAMP1[0],
             ORXDAT.STAMP1[1]);
}

int ORX_RunEntry(const orx_entry_call& call)
{
    unsigned fpstat = trap_fp_status_clear();
    if (ORXDAT.ERRORCODE >= 1000)
        return ORXDAT.ERRORCODE;
    ORX_ErrorTrapOn();
    if (sigsetjmp(jmpErrorRecover, 1) != 0) {
        orx_recover_set = false;
        orx_retry_set = false;
        const trap_fault& fault = trap_last_fault();
        if (ORX_ExceptionFilter(fault) == 0) {
            // The trap is gone and the host's settings are back: the fault
            // is the host's now. Should its handler let it return, the call
            // ends with the code raised.
            orx_arena_release();
            trap_pass_on(fault);
            return end_call();
        }
        // The filter armed the trap again before it returned nonzero, so it has to be switched off
        // here.
        ORX_ErrorTrapOff();
        orx_arena_release();
        ORX_ERR_C(call.tag, -1, "Exception was detected");
        ORXDAT.STATE = orx_state_idle;
        ORX_DataDump();
        return end_call();
    }
    orx_recover_set = true;
    ORXDAT.STATE = orx_state_entry;
    if (call.start != nullptr)
        call.start(call.ctx, fpstat);
    count_call();
    if (call.check != nullptr)
        call.check(call.ctx);
    // Codes up to 999 let the call go on; higher ones end it before the matrix is recorded.
    if (ORXDAT.ERRORCODE > 999)
        return end_call();
    if (ORXDAT.TESTCASE != 0)
        testcase_c(ORXDAT.TESTCASE);
    if (call.record != nullptr)
        call.record(call.ctx);

    orx_param_t param[orx_nslots];
    for (auto& p : param)
        p = orx_param_of(0.0);
    if (call.defaults != nullptr)
        call.defaults(call.ctx);
    // With DUMPCYCLE 5, calls 1 to 4 pass and each call from NCALL0 = 5 on dumps.
    if (ORXDAT.DUMPCYCLE != 0 && ORXDAT.NCALL0 >= ORXDAT.DUMPCYCLE) {
        ORX_DataDump();
        ORX_ERR_C(call.tag, -1, "ORX will dump data of matrix to file");
    }
    ORX_Set_Param(1, param);
    int seconds = watchdog_seconds;
    orx_errf(call.tag, -1, "Start watchdog timer : %d(sec)", seconds);
    SetWatchdog(&seconds);
    if (call.armed != nullptr)
        call.armed(call.ctx);
    if (ORXDAT.TESTCASE != 0)
        testcase_ftn(&ORXDAT.TESTCASE);

    int status = call.solve(call.ctx, param);
    ORX_SetErrorCode(status);
    orx_clear_matrix_record();
    if (call.finish != nullptr)
        call.finish(call.ctx);
    return end_call();
}
