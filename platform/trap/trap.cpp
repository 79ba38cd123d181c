#include "trap.hpp"

#include "main_stack.hpp"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr int trapped_signals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};
constexpr int nsignals = sizeof(trapped_signals) / sizeof(trapped_signals[0]);

// Large enough for the handler and a sanitizer's own frames.
constexpr std::size_t alt_stack_bytes = 256 * 1024;
alignas(16) char alt_stack_memory[alt_stack_bytes];

struct trap_state {
    bool installed = false;
    trap_landing_fn landing = nullptr;
    struct sigaction previous[nsignals] = {};
    stack_t previous_stack{};
    std::uintptr_t stack_low = 0;  // lowest address of the thread's stack
    std::uintptr_t stack_high = 0;
    pthread_t owner{};  // the thread that installed the trap
};
trap_state state;
trap_fault last;
volatile sig_atomic_t simulated_kind = 0;

// The region and abort path of faults no landing buffer may take.
trap_abort_fn abort_hook = nullptr;
std::atomic<bool> region_active{false};
std::atomic<int> region_claim{0};
trap_fault region_fault;
std::atomic<int> abort_claim{0};
std::atomic<bool> abort_done{false};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

int index_of(int sig)
{
    for (int i = 0; i < nsignals; ++i)
        if (trapped_signals[i] == sig)
            return i;
    return -1;
}

bool in_stack_guard(std::uintptr_t address)
{
    if (state.stack_low == 0)
        return false;
    // The guard lies below the lowest mapped page; a fault just below or in
    // the first page means the stack ran out.
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return address + 16 * page >= state.stack_low && address < state.stack_low + page;
}

trap_kind classify(int sig, const siginfo_t* info)
{
    switch (sig) {
    case SIGFPE:
        switch (info->si_code) {
        case FPE_INTDIV: return trap_kind::int_divide_by_zero;
        case FPE_INTOVF: return trap_kind::int_overflow;
        case FPE_FLTDIV: return trap_kind::flt_divide_by_zero;
        case FPE_FLTOVF: return trap_kind::flt_overflow;
        case FPE_FLTUND: return trap_kind::flt_underflow;
        case FPE_FLTRES: return trap_kind::flt_inexact;
        case FPE_FLTINV: return trap_kind::flt_invalid;
        case FPE_FLTSUB: return trap_kind::array_bounds_exceeded;
        default: return trap_kind::unknown;
        }
    case SIGSEGV:
        if (in_stack_guard(reinterpret_cast<std::uintptr_t>(info->si_addr)))
            return trap_kind::stack_overflow;
        return trap_kind::access_violation;
    case SIGBUS:
        return info->si_code == BUS_ADRALN ? trap_kind::datatype_misalignment
                                           : trap_kind::in_page_error;
    case SIGILL:
        return info->si_code == ILL_PRVOPC ? trap_kind::privileged_instruction
                                           : trap_kind::illegal_instruction;
    default:
        return trap_kind::unknown;
    }
}

void record(trap_fault& f, int sig, const siginfo_t* info)
{
    f.signal = sig;
    f.code = info->si_code;
    f.address = info->si_addr;
    f.simulated = info->si_code <= 0 && simulated_kind != 0;
    f.kind = f.simulated ? static_cast<trap_kind>(simulated_kind) : classify(sig, info);
    simulated_kind = 0;
    f.nframes = backtrace(f.frames, trap_max_frames);
}

bool float_fault(int sig, const siginfo_t* info)
{
    if (sig != SIGFPE || info->si_code <= 0)
        return false;
    switch (info->si_code) {
    case FPE_FLTDIV:
    case FPE_FLTOVF:
    case FPE_FLTUND:
    case FPE_FLTRES:
    case FPE_FLTINV:
        return true;
    default:
        return false;
    }
}

// Masks every floating-point exception in the interrupted context: the
// faulting instruction runs again on return and gives its default result.
bool mask_in_context(void* context)
{
#if defined(__x86_64__)
    auto* uc = static_cast<ucontext_t*>(context);
    if (uc == nullptr || uc->uc_mcontext.fpregs == nullptr)
        return false;
    uc->uc_mcontext.fpregs->mxcsr |= 0x1F80u;
    uc->uc_mcontext.fpregs->cwd |= 0x3Fu;
    uc->uc_mcontext.fpregs->swd &= 0x7F00u;  // no x87 exception left pending
    return true;
#else
    (void)context;
    return false;
#endif
}

// A fault inside a region or on another thread than the owner's.
void on_foreign(int sig, siginfo_t* info, void* context)
{
    if (region_active.load() && float_fault(sig, info) && mask_in_context(context)) {
        int none = 0;
        if (region_claim.compare_exchange_strong(none, 1))
            record(region_fault, sig, info);
        return;
    }
    if (abort_claim.exchange(1) == 0) {
        static trap_fault fault;
        record(fault, sig, info);
        if (abort_hook != nullptr)
            abort_hook(fault);
        abort_done.store(true);
    } else {
        // Another thread writes the report: let it finish (two seconds at
        // most) before this fault ends the process.
        const timespec ms{0, 1000000};
        for (int i = 0; i < 2000 && !abort_done.load(); ++i)
            nanosleep(&ms, nullptr);
    }
    // The host's handler, whatever the hook did: a real fault repeats when
    // the instruction runs again, a raised one is raised again.
    int i = index_of(sig);
    if (i >= 0)
        sigaction(sig, &state.previous[i], nullptr);
    if (info->si_code <= 0)
        raise(sig);
}

void on_signal(int sig, siginfo_t* info, void* context)
{
    if (region_active.load() || !pthread_equal(pthread_self(), state.owner)) {
        on_foreign(sig, info, context);
        return;
    }
    record(last, sig, info);

    sigjmp_buf* to = state.landing != nullptr ? state.landing() : nullptr;
    if (to != nullptr)
        siglongjmp(*to, -1);

    // Pass on: the host's disposition sees the signal. A real fault repeats
    // when the instruction runs again; a raised one is raised again.
    int i = index_of(sig);
    if (i >= 0)
        sigaction(sig, &state.previous[i], nullptr);
    if (info->si_code <= 0)
        raise(sig);
}

// Taken once a thread (each library scope installs the trap again), and
// for the main thread without the C library's read of /proc/self/maps.
struct stack_bounds {
    bool known = false;
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
};
thread_local stack_bounds this_thread_stack;

void find_stack_bounds()
{
    stack_bounds& b = this_thread_stack;
    if (!b.known) {
        b.known = true;
        pthread_attr_t attr;
        if (!main_stack_bounds(b.low, b.high) && pthread_getattr_np(pthread_self(), &attr) == 0) {
            void* addr = nullptr;
            std::size_t size = 0;
            if (pthread_attr_getstack(&attr, &addr, &size) == 0) {
                b.low = reinterpret_cast<std::uintptr_t>(addr);
                b.high = b.low + size;
            }
            pthread_attr_destroy(&attr);
        }
    }
    state.stack_low = b.low;
    state.stack_high = b.high;
}

int signal_of(trap_kind kind)
{
    switch (kind) {
    case trap_kind::int_divide_by_zero:
    case trap_kind::int_overflow:
    case trap_kind::flt_divide_by_zero:
    case trap_kind::flt_overflow:
    case trap_kind::flt_underflow:
    case trap_kind::flt_inexact:
    case trap_kind::flt_invalid:
    case trap_kind::flt_denormal:
    case trap_kind::array_bounds_exceeded:
        return SIGFPE;
    case trap_kind::datatype_misalignment:
    case trap_kind::in_page_error:
        return SIGBUS;
    case trap_kind::illegal_instruction:
    case trap_kind::privileged_instruction:
        return SIGILL;
    default:
        return SIGSEGV;
    }
}

} // namespace

void trap_install(trap_landing_fn landing)
{
    if (state.installed)
        return;
    // backtrace loads its unwinder on first use; do it here, not in a handler.
    void* warm[2];
    backtrace(warm, 2);
    find_stack_bounds();

    stack_t alt{};
    alt.ss_sp = alt_stack_memory;
    alt.ss_size = alt_stack_bytes;
    alt.ss_flags = 0;
    sigaltstack(&alt, &state.previous_stack);

    struct sigaction act {};
    act.sa_sigaction = on_signal;
    act.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&act.sa_mask);
    for (int i = 0; i < nsignals; ++i)
        sigaction(trapped_signals[i], &act, &state.previous[i]);
    state.landing = landing;
    state.owner = pthread_self();
    region_active.store(false);
    abort_claim.store(0);
    abort_done.store(false);
    state.installed = true;
}

void trap_uninstall()
{
    if (!state.installed)
        return;
    for (int i = 0; i < nsignals; ++i)
        sigaction(trapped_signals[i], &state.previous[i], nullptr);
    // An alternate stack that was disabled before comes back disabled. It
    // belongs to the owner's thread (the abort path may uninstall on
    // another one).
    if (pthread_equal(pthread_self(), state.owner)) {
        stack_t back = state.previous_stack;
        if (back.ss_flags & SS_DISABLE) {
            back = stack_t{};
            back.ss_flags = SS_DISABLE;
        }
        sigaltstack(&back, nullptr);
    }
    region_active.store(false);
    state.landing = nullptr;
    state.installed = false;
}

bool trap_installed()
{
    return state.installed;
}

const trap_fault& trap_last_fault()
{
    return last;
}

void trap_simulate(trap_kind kind)
{
    simulated_kind = static_cast<sig_atomic_t>(kind);
    raise(signal_of(kind));
    simulated_kind = 0;
}

void trap_set_abort(trap_abort_fn abort)
{
    abort_hook = abort;
}

void trap_region_begin()
{
    if (!state.installed)
        return;
    region_claim.store(0);
    region_fault = trap_fault{};
    region_active.store(true);
}

trap_kind trap_region_end()
{
    if (!region_active.exchange(false))
        return trap_kind::none;
    return region_claim.load() != 0 ? region_fault.kind : trap_kind::none;
}

const trap_fault& trap_region_fault()
{
    return region_fault;
}

void trap_pass_on(const trap_fault& fault)
{
    if (fault.signal != 0)
        raise(fault.signal);
}

bool trap_lookup(void* address, trap_symbol& out)
{
    Dl_info info{};
    out = trap_symbol{};
    if (dladdr(address, &info) == 0)
        return false;
    out.module = info.dli_fname;
    out.name = info.dli_sname;
    out.base = info.dli_fbase;
    return true;
}
