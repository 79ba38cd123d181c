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

// Reports a recorded fault (banner, code, trace-back, dump) and acts by the
// state word: jumps to the retry point in state 85; returns 1 in states 170
// and 90 (the caller is at its recovery point and recovers); otherwise writes
// the stop lines, restores the host's floating-point environment, removes
// the trap and returns 0: the caller passes the fault on.
int ORX_ExceptionFilter(const trap_fault& fault);

// Name and code of an exception class.
const char* orx_exception_name(trap_kind kind);
int orx_exception_code(trap_kind kind);

// The attach and detach work runs under the filter without arming the
// floating-point traps.
void orx_scope_begin();
void orx_scope_end();
