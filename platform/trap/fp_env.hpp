// Floating-point environment of the calling thread: save and restore, the
// traps of a solve, and the status in the bit layout of the "FpStat" lines.
#pragma once

#include <cfenv>

struct trap_fp_env {
    std::fenv_t env;
};

// The whole environment (modes, enabled traps, status flags).
void trap_fp_save(trap_fp_env& saved);
void trap_fp_restore(const trap_fp_env& saved);

// Invalid operation, division by zero and overflow trap; everything else
// stays masked. The status is cleared first so no old flag fires.
void trap_fp_enable_solve_traps();

// Every trap except the inexact result (the retry path of the filter).
void trap_fp_enable_all_but_inexact();

// All traps masked and the status cleared.
void trap_fp_reset();

// Status flags as the status word bits of the log lines: 0x01 inexact,
// 0x02 underflow, 0x04 overflow, 0x08 division by zero, 0x10 invalid.
unsigned trap_fp_status();

// The same, and the flags cleared.
unsigned trap_fp_status_clear();

// Traps now enabled, as FE_* bits.
int trap_fp_enabled();
