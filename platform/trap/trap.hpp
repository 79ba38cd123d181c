// Processor-exception trap of the solver libraries on Linux: while installed,
// SIGFPE, SIGSEGV, SIGBUS and SIGILL run a handler on an alternate stack that
// records the fault (signal, code, address, frames) and jumps to the landing
// buffer that the owner names; everything else (the report, the decision)
// happens there, outside the signal handler.
#pragma once

#include <csetjmp>
#include <csignal>

// The platform exception classes the report names.
enum class trap_kind {
    none,
    access_violation,
    stack_overflow,
    datatype_misalignment,
    in_page_error,
    illegal_instruction,
    privileged_instruction,
    int_divide_by_zero,
    int_overflow,
    flt_divide_by_zero,
    flt_overflow,
    flt_underflow,
    flt_inexact,
    flt_invalid,
    flt_denormal,
    array_bounds_exceeded,
    unknown
};

constexpr int trap_max_frames = 64;

struct trap_fault {
    int signal = 0;
    int code = 0;
    void* address = nullptr;
    trap_kind kind = trap_kind::none;
    bool simulated = false;
    int nframes = 0;
    void* frames[trap_max_frames] = {};
};

// Chooses where the handler jumps; nullptr passes the signal on to the
// handlers that were in place before. Called inside the signal handler: it
// may only read plain variables.
using trap_landing_fn = sigjmp_buf* (*)();

// Installs the handlers and the alternate stack (nothing when installed).
void trap_install(trap_landing_fn landing);

// Puts back the handlers and the alternate stack found at install.
void trap_uninstall();

bool trap_installed();

// The fault recorded by the last handler run.
const trap_fault& trap_last_fault();

// Raises the signal of `kind` as if the processor had faulted: the handler,
// when installed, records it with that kind; otherwise the process's own
// disposition for the signal applies (by default the process ends).
void trap_simulate(trap_kind kind);

// Faults that no landing buffer may take: any fault inside a parallel
// region (between trap_region_begin and trap_region_end, on every thread of
// it) and any fault on a thread other than the one that installed the trap.
// A jump would leave the other threads of the region waiting or land on
// another thread's stack. Inside a region a floating-point fault is
// recorded (the first of the region) and its thread goes on with the
// floating-point exceptions masked, so the operation gives its default
// non-finite result; every other such fault takes the abort path: the abort
// hook runs on the faulting thread (it writes the report and puts the
// host's handlers back, trap_uninstall), then the fault reaches the host.
using trap_abort_fn = void (*)(const trap_fault& fault);
void trap_set_abort(trap_abort_fn abort);

// Opens and closes a region on the thread that installed the trap;
// trap_region_end gives the kind of the floating-point fault recorded in
// the region (trap_kind::none without one). Nothing happens while the trap
// is not installed.
void trap_region_begin();
trap_kind trap_region_end();

// The floating-point fault recorded by the last region.
const trap_fault& trap_region_fault();

// Hands a recorded fault on after trap_uninstall: raises its signal again
// under the handlers of the host.
void trap_pass_on(const trap_fault& fault);

// Module file, symbol name and offset of a code address (dladdr); false
// when the address lies in no loaded module.
struct trap_symbol {
    const char* module = nullptr;
    const char* name = nullptr;
    void* base = nullptr;
};
bool trap_lookup(void* address, trap_symbol& out);
