// Exception trap switch, the filter that reports a fault at the recovery
// point, the watchdog and the retry request.
#pragma once

#include "trap.hpp"

extern "C" {
void ORX_ErrorTrapOn();
void ORX_ErrorTrapOff();
int LoadImageHlp();
void SetWatchdog(const int* seconds);
void ResetWatchdog();
void WATCHDOG();
void RETRAY();
void retray();
void retray_();
}

// Reports a recorded fault (banner, code, trace-back, dump) at the point the
// handler jumped to, and says by the state word what follows: 2 in state 85
// at the retry point (start the next attempt), 1 in states 170, 90 (and 85
// without a retry point) at the recovery point (recover); otherwise it
// writes the stop lines, restores the host's floating-point environment,
// removes the trap and returns 0: the caller passes the fault on.
int ORX_ExceptionFilter(const trap_fault& fault);

// What an entry with retries calls first at its retry point: runs the report
// when a fault jumped there; 1 to go on with the next attempt, 0 when the
// fault was passed on to the host and came back.
int orx_retry_landing();

// Name and code of an exception class.
const char* orx_exception_name(trap_kind kind);
int orx_exception_code(trap_kind kind);

// The attach and detach work runs under the filter without arming the
// floating-point traps.
void orx_scope_begin();
void orx_scope_end();
