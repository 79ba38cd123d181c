// The stage order of a library entry around its solve.
#pragma once

#include "orxdat.hpp"

// Marks an exported entry of a library built from the shell.
#define ORX_EXPORT extern "C" __attribute__((visibility("default")))

// What an entry supplies; every hook but solve may be null. ctx is handed to
// each hook.
struct orx_entry_call {
    const char* tag;                 // module name, tag of the entry's lines
    void* ctx;
    void (*start)(void* ctx, unsigned fpstat);  // first lines of the call
    void (*check)(void* ctx);        // argument checks; raise their codes
    void (*record)(void* ctx);       // describe the matrix for dumps
    void (*defaults)(void* ctx);     // fill PARAMDEFAULT
    int (*solve)(void* ctx, orx_param_t* param);  // returns a status code
    void (*finish)(void* ctx);       // after the solve (time lines)
    void (*armed)(void* ctx) = nullptr;  // after the watchdog starts
};

// Runs one call: clears the floating-point status, returns ERRORCODE at once
// when it is 1000 or more, arms the trap and sets the recovery point, counts
// the call, checks, runs the fault-injection case, records the matrix, dumps
// on request, fills the parameter vector, starts the watchdog, solves, logs,
// disarms and returns the highest code (ERRORCODE is reset).
int ORX_RunEntry(const orx_entry_call& call);

// The two NCALL lines.
void orx_log_ncall_lines();
