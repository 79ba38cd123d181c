// The ends of a run whose memory ran out: the out-of-memory end, the
// terminate handler that takes an allocation failure nothing caught there,
// the library entry's scope of that handler, and the exit of the OpenMP
// runtime when it cannot allocate or start its threads.
#include "fatal.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fatal_state.hpp"
#include "hard_link.hpp"
#include "output_stream.hpp"

using namespace t_fatal;

namespace {

// The end of the host, while an entry of this library build runs.
std::terminate_handler host_terminate = nullptr;

} // namespace

namespace t_fatal {

// The log's stream may have no buffer left to take the line, so it is
// written to the file straight after what the stream held.
bool append_to_log(const char* name, int log_fd, const char* body, std::size_t len,
                   t_output* pending)
{
    const int fd = log_fd >= 0 ? ::dup(log_fd) : ::open(name, O_WRONLY | O_APPEND | O_CLOEXEC);
    // The lines before the error first, in their order.
    if (pending != nullptr && fd >= 0)
        t_output_drain(pending, fd);
    // A line the end cut short (a signal while it was written) is ended
    // first, so that the error stands on a line of its own.
    bool cut = false;
    if (const int in = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC); in >= 0) {
        struct stat st {};
        char last = '\n';
        cut = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              ::pread(in, &last, 1, st.st_size - 1) == 1 && last != '\n';
        ::close(in);
    }
    bool took = fd >= 0 && (!cut || write_all(fd, "\n", 1)) && write_all(fd, body, len);
    if (fd >= 0 && ::close(fd) != 0)
        took = false;
    return took;
}

void exit_out_of_memory_in(const char* name, FILE* fp, bool listed)
{
    static const char body[] = "      Error. Can't allocate memory.\n";
    static const char text[] = "Error. Can't allocate memory.";
    std::fflush(nullptr);
    if (name != nullptr) {
        if (!append_to_log(name, fp != nullptr ? fileno(fp) : -1, body, sizeof body - 1)) {
            fatal_text.clear();
            fatal_text.add(text);
            fatal_text.add(" Error. in ");
            fatal_text.add(name);
            fatal_text.add("(w).");
            exit_fatal(fatal_text.s, "");
        }
        if (!listed)
            exit_fatal(text, name);
    }
    exit_fatal_log(text, nullptr, false);
}

} // namespace t_fatal

void t_exit_out_of_memory()
{
    // A library build that has no log of its own open yet (its entry has
    // just begun) hands the end to its host, whose log is open: its own
    // partial results go first.
    if (open_logs().empty() && host_terminate != nullptr &&
        host_terminate != __gnu_cxx::__verbose_terminate_handler) {
        // This copy's end is under way: its exit flush of the record must
        // not end the process before the host's hooks have run.
        fatal_ending = true;
        std::fflush(nullptr);
        run_exit_hooks();
        try {
            throw std::bad_alloc();
        } catch (const std::bad_alloc&) {
            host_terminate();
        }
    }
    if (open_logs().empty())
        exit_out_of_memory_in(nullptr, nullptr, true);
    const open_log& log = open_logs().back();
    exit_out_of_memory_in(log.name.c_str(), log.fp, true);
}

namespace {

std::terminate_handler next_terminate = nullptr;

// An exception nothing caught: memory that ran out ends the run as an
// error; anything else goes on to the handler found at start (an abort).
[[noreturn]] void on_terminate()
{
    if (std::current_exception() != nullptr) {
        try {
            throw;
        } catch (const std::bad_alloc&) {
            t_exit_out_of_memory();
        } catch (const std::length_error&) {
            t_exit_out_of_memory();
        } catch (...) {
        }
    }
    if (next_terminate != nullptr && next_terminate != on_terminate)
        next_terminate();
    std::abort();
}

// Installed before main runs, so that its first allocation is covered, with
// the ends of a run a signal stops.
[[maybe_unused]] const bool terminate_installed = [] {
    next_terminate = std::set_terminate(on_terminate);
    install_stop_signals();
    // A stop inside the copy that takes a file off its other hard links
    // leaves no "<name>.link-XXXXXX" behind.
    t_fatal_on_exit(remove_link_temporary);
    return true;
}();

} // namespace

t_entry_fatal_scope::t_entry_fatal_scope()
    : host_(std::set_terminate(on_terminate)), outer_(host_terminate)
{
    host_terminate = host_;
    entry_signals_begin();
}

t_entry_fatal_scope::~t_entry_fatal_scope()
{
    // The host reads what the entry recorded as soon as it returns. A
    // destructor lets no exception out: memory that runs out here ends the
    // entry as it would inside.
    try {
        run_entry_hooks();
    } catch (const std::bad_alloc&) {
        t_exit_out_of_memory();
    }
    entry_signals_end();
    std::set_terminate(host_);
    host_terminate = outer_;
}

namespace {

// The error of the runtime exit scope that is held, composed when it began.
fixed_text<256> runtime_body, runtime_text;
bool runtime_scope_held = false;

// An exit while the scope is held that no fatal end made: the runtime's.
void on_runtime_exit()
{
    if (!runtime_scope_held || fatal_ending)
        return;
    std::fflush(nullptr);
    const char* where = log_in_innermost(runtime_body, runtime_text);
    end_fatal_lines(runtime_text.s, where);
}

} // namespace

t_runtime_exit_scope::t_runtime_exit_scope(const char* what)
{
    // Registered once, after the tables the hook reads, which an exit then
    // destroys only after the hook has run.
    static const bool registered = [] {
        open_logs();
        exit_hooks();
        return std::atexit(on_runtime_exit) == 0;
    }();
    (void)registered;
    runtime_body.clear();
    runtime_body.add("      Error. ");
    runtime_body.add(what);
    runtime_body.add(".\n");
    runtime_text.clear();
    runtime_text.add("Error. ");
    runtime_text.add(what);
    runtime_text.add(".");
    runtime_scope_held = true;
}

t_runtime_exit_scope::~t_runtime_exit_scope()
{
    runtime_scope_held = false;
}
