// The end of a run stopped by SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE
// (Ctrl-C, kill, a closed terminal, Ctrl-\, the reader of its output gone,
// as `| head` does): as a fatal end, the program it started ended first,
// "      Error. Stopped by signal <name> (<what>)." in the innermost log and
// the line on standard error, the results it wrote or claimed removed; then
// the signal's own death, so that the shell sees 128 + n and a script
// that runs it stops as after a Ctrl-C of its own; SIGQUIT without its
// core dump, which would be left in the case folder. SIGXFSZ is ignored: a
// write past a file-size limit fails with EFBIG and ends the run as on a
// full disk, naming the file. With SIGPIPE ignored at start, a standard
// output that lost what it was given ends an exit that no fatal end made
// as one, with status 1.
//
// The handler ends the run itself, at once, wherever the signal came: a
// flag for the main line to act on would wait for a solver's next step.
// So it makes only calls that a handler may make: write, open, dup, close,
// pread, fstat, stat, unlink, kill, waitpid, poll, getpid, sigaction,
// pthread_sigmask, raise and _exit (with the plain system calls tgkill,
// and setrlimit and prctl before SIGQUIT's death), on the fixed buffers of
// the fatal ends and the lists below. It touches no stdio stream: the
// interrupted code may be inside a call on one (a reader's fread, a
// result's fwrite or fprintf), holding the stream's lock, which a flush
// would wait for without end, or with its buffer half changed. What the
// logs were given reaches their files all the same: the handler writes what
// a log's buffer holds through the log's descriptor, reading the buffer
// without its lock (a log's own writes keep the signal out, so no line goes
// twice: output_stream.cpp), then appends its own line after them (a line
// cut short is ended first). Text a program
// printed to a pipe or a file that still sat in the standard output's
// buffer is lost with the run.
//
// The lists it reads (the logs, the results, the hooks) are plain memory,
// read only while no t_fatal_list_change is held: a signal that comes
// during a change waits for it. The hooks are the program's own removals
// of its results, which make the same calls alone.
//
// It runs on the thread that installed it (another thread hands the signal
// on to it). A library build run in process has a copy of its own, put in
// front of its host's for the entry's call; each copy ends its part and
// hands the signal on to the next (named cases in end_here).
#include "fatal.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "fatal_state.hpp"
#include "run_program.hpp"

using namespace t_fatal;

namespace {

struct stop_signal {
    int number;
    const char* name;   // as the line gives it, with its meaning
};

constexpr stop_signal stops[] = {
    {SIGHUP, "SIGHUP (hangup)"},
    {SIGINT, "SIGINT (interrupt)"},
    {SIGPIPE, "SIGPIPE (its output's reader ended)"},
    {SIGQUIT, "SIGQUIT (quit)"},
    {SIGTERM, "SIGTERM (terminate)"},
};
constexpr int nstops = sizeof stops / sizeof stops[0];

int index_of(int sig)
{
    for (int k = 0; k < nstops; ++k)
        if (stops[k].number == sig)
            return k;
    return -1;
}

// Where this copy's handler hands a signal on after its own end: the
// dispositions it found when it was installed (a library build's: its
// host's handler).
struct sigaction next_action[nstops];
struct sigaction next_xfsz;
bool installed = false;
// Scopes of a library entry held, and whether the outermost installed the
// handlers (the program's own copy has them from its start).
int entry_depth = 0;
bool entry_installed = false;

long owner_thread = 0;
volatile sig_atomic_t changing = 0;   // t_fatal_list_change objects held
volatile sig_atomic_t waiting = 0;    // a signal that came while they were
volatile sig_atomic_t stopping = 0;   // this copy's end has begun

long this_thread() { return ::syscall(SYS_gettid); }

// The handler of another copy of this library (a library build's, its
// host's) is told that the line is given by this siginfo.
constexpr int told_mark = 0x53454c4b;
siginfo_t told_info;

bool told(const siginfo_t* info)
{
    return info != nullptr && info->si_code == SI_QUEUE && info->si_pid == ::getpid() &&
           info->si_value.sival_int == told_mark;
}

bool is_handler(const struct sigaction& a)
{
    return (a.sa_flags & SA_SIGINFO) != 0
               ? a.sa_sigaction != nullptr
               : a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN && a.sa_handler != nullptr;
}

[[noreturn]] void die_by(int sig)
{
    if (sig == SIGQUIT) {
        // The status without the core: a core file in the folder would be
        // a leftover of the run (a core pipe ignores the limit, not the
        // dumpable flag).
        const struct rlimit none {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::_exit(128 + sig);
}

fixed_text<128> stop_body, stop_text;

// The innermost log, or when none is open the log closed last: an end that
// comes as the program exits (its output flushed) tells the run's log.
template <std::size_t N, std::size_t M>
const char* log_in_last(const fixed_text<N>& body, fixed_text<M>& text)
{
    if (!open_logs().empty() || last_closed_log.n == 0)
        return log_in_innermost(body, text);
    return append_to_log(last_closed_log.s, -1, body.s, body.n) ? last_closed_log.s : "";
}

// Who this copy of the library is in the run, by what it hands the signal
// on to: the program's own copy ends the process; a library build's copy
// (its host's handler next) ends its own part, with the line when it has a
// log open, and hands the signal on.
enum class stop_role { own_program, library_with_log, library_without_log };

stop_role role_of(const struct sigaction& next)
{
    if (!is_handler(next))
        return stop_role::own_program;
    return open_logs().empty() ? stop_role::library_without_log : stop_role::library_with_log;
}

// The line on standard error once per run: unless an inner copy (a library
// build's) has given it (given), then the hooks.
void tell(const char* where, bool given)
{
    if (given)
        run_exit_hooks();
    else
        end_fatal_lines_unflushed(stop_text.s, where);
}

// The next handler with info, or with the mark that the line is given.
void hand_on(const struct sigaction& next, int sig, siginfo_t* info, bool mark_given,
             void* context)
{
    siginfo_t* on = info;
    if (mark_given) {
        told_info = siginfo_t{};
        told_info.si_signo = sig;
        told_info.si_code = SI_QUEUE;
        told_info.si_pid = ::getpid();
        told_info.si_value.sival_int = told_mark;
        on = &told_info;
    }
    if ((next.sa_flags & SA_SIGINFO) != 0)
        next.sa_sigaction(sig, on, context);
    else
        next.sa_handler(sig);
}

void end_here(int sig, siginfo_t* info, void* context)
{
    const int k = index_of(sig);
    // A handler that comes round again (copies that hand on to each other)
    // has ended its part.
    if (stopping != 0 || k < 0)
        die_by(sig);
    stopping = 1;
    fatal_ending = true;
    // A started program is not told of a reader it may not share, nor
    // asked for a core of its own.
    end_started_program(sig == SIGPIPE || sig == SIGQUIT ? SIGTERM : sig);
    stop_body.clear();
    stop_body.add("      Error. Stopped by signal ");
    stop_body.add(stops[k].name);
    stop_body.add(".\n");
    stop_text.clear();
    stop_text.add("Error. Stopped by signal ");
    stop_text.add(stops[k].name);
    stop_text.add(".");

    const struct sigaction& next = next_action[k];
    const bool given = told(info);
    switch (role_of(next)) {
    case stop_role::own_program:
        // Its log, or the one it closed last as it exits; the line on
        // standard error names it.
        tell(log_in_last(stop_body, stop_text), given);
        break;
    case stop_role::library_with_log:
        // Its own log, named by the line; the host writes the line into
        // its log too, but gives none of its own.
        tell(log_in_innermost(stop_body, stop_text), given);
        hand_on(next, sig, info, true, context);
        break;
    case stop_role::library_without_log:
        // Its results go; the line is the host's to give.
        run_exit_hooks();
        hand_on(next, sig, info, given, context);
        break;
    }
    die_by(sig);
}

void on_stop(int sig, siginfo_t* info, void* context)
{
    const int saved_errno = errno;
    if (!told(info)) {
        // A thread of the run's own (an OpenMP worker) hands it on to the
        // thread whose lists and logs these are.
        if (owner_thread != 0 && this_thread() != owner_thread &&
            ::syscall(SYS_tgkill, ::getpid(), owner_thread, sig) == 0) {
            errno = saved_errno;
            return;
        }
        // A fatal end under way ends the run itself; a list being changed
        // is read once the change is done.
        if (fatal_ending || changing > 0) {
            if (!fatal_ending)
                waiting = sig;
            errno = saved_errno;
            return;
        }
    }
    end_here(sig, info, context);
}

void install()
{
    struct sigaction act {};
    act.sa_sigaction = on_stop;
    act.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&act.sa_mask);
    for (const stop_signal& s : stops)
        sigaddset(&act.sa_mask, s.number);
    // Made before the handler can read them: a handler must not be the
    // first to construct a static.
    open_logs();
    exit_hooks();
    owner_thread = this_thread();
    for (int k = 0; k < nstops; ++k) {
        ::sigaction(stops[k].number, nullptr, &next_action[k]);
        // A signal the run was started with ignored (nohup, a background
        // job of a script) stays ignored.
        if ((next_action[k].sa_flags & SA_SIGINFO) == 0 && next_action[k].sa_handler == SIG_IGN)
            continue;
        ::sigaction(stops[k].number, &act, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &next_xfsz);
    installed = true;
}

void uninstall()
{
    for (int k = 0; k < nstops; ++k) {
        struct sigaction now {};
        ::sigaction(stops[k].number, nullptr, &now);
        if ((now.sa_flags & SA_SIGINFO) != 0 && now.sa_sigaction == on_stop)
            ::sigaction(stops[k].number, &next_action[k], nullptr);
    }
    ::sigaction(SIGXFSZ, &next_xfsz, nullptr);
    installed = false;
}

fixed_text<256> output_body, output_text;

// An exit no fatal end made while standard output lost what it was given
// (its reader gone with SIGPIPE ignored, a full device) is a failure: the
// line, the results removed, status 1.
void check_output_at_exit()
{
    if (fatal_ending)
        return;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::ferror(stdout) == 0)
        return;
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    const bool reader_gone = ::poll(&out, 1, 0) == 1 && (out.revents & POLLERR) != 0;
    const char* reason = !flushed ? std::strerror(error)
                         : reader_gone ? std::strerror(EPIPE)
                                       : nullptr;
    output_text.clear();
    output_text.add("Error. Can't write standard output");
    if (reason != nullptr) {
        output_text.add(" (");
        output_text.add(reason);
        output_text.add(")");
    }
    output_text.add(".");
    output_body.clear();
    output_body.add("      ");
    output_body.add(output_text.s);
    output_body.add("\n");
    fatal_ending = true;
    end_fatal_lines(output_text.s, log_in_last(output_body, output_text));
    ::_exit(1);
}

// Whether this copy of the library is the program's own, not a library
// build's loaded into it.
bool in_main_program()
{
    Dl_info self{}, program{};
    const unsigned long phdr = ::getauxval(AT_PHDR);
    if (phdr == 0 || ::dladdr(reinterpret_cast<void*>(&on_stop), &self) == 0 ||
        ::dladdr(reinterpret_cast<void*>(phdr), &program) == 0)
        return true;
    return self.dli_fbase == program.dli_fbase;
}

} // namespace

namespace t_fatal {

void install_stop_signals()
{
    if (!installed && in_main_program()) {
        install();
        std::atexit(check_output_at_exit);
        // A starter of the suite (run_program) blocks SIGQUIT until the
        // handler is in place: one that came meanwhile ends the run here.
        sigset_t quit;
        sigemptyset(&quit);
        sigaddset(&quit, SIGQUIT);
        ::sigprocmask(SIG_UNBLOCK, &quit, nullptr);
    }
}

void entry_signals_begin()
{
    if (entry_depth++ == 0 && !installed) {
        install();
        entry_installed = true;
    }
}

void entry_signals_end()
{
    if (--entry_depth == 0 && entry_installed) {
        uninstall();
        entry_installed = false;
    }
}

} // namespace t_fatal

t_fatal_list_change::t_fatal_list_change()
{
    changing = changing + 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

t_fatal_list_change::~t_fatal_list_change()
{
    std::atomic_signal_fence(std::memory_order_seq_cst);
    changing = changing - 1;
    if (changing == 0 && waiting != 0) {
        const int sig = waiting;
        waiting = 0;
        ::raise(sig);
    }
}
