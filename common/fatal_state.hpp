// What the fatal ends of fatal.cpp and fatal_memory.cpp share: the open
// logs, the exit hooks, the fixed buffers and the last steps of an end.
// Programs end through fatal.hpp, never through these.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "copy_file.hpp"
#include "output_stream.hpp"

namespace t_fatal {

struct open_log {
    std::string name;
    FILE* fp;   // nullptr: not checked
    int fd;     // fp's descriptor, which a signal's end writes to (-1: by name)
    // A buffered log (output_stream.hpp): a signal's end writes what its
    // buffer holds before its own line (nullptr: none).
    t_output* buffered = nullptr;
};

// The logs of t_fatal_push_log, the innermost last.
std::vector<open_log>& open_logs();
// The functions of t_fatal_on_exit, in the order registered.
std::vector<void (*)()>& exit_hooks();

// Text built by appending, cut at its capacity. A fatal end may run because
// memory ran out, and must then not need the heap.
template <std::size_t N>
struct fixed_text {
    char s[N];
    std::size_t n = 0;

    fixed_text() { s[0] = '\0'; }
    void clear()
    {
        n = 0;
        s[0] = '\0';
    }
    void add(const char* p, std::size_t len)
    {
        const std::size_t room = N - 1 - n;
        if (len > room)
            len = room;
        std::memcpy(s + n, p, len);
        n += len;
        s[n] = '\0';
    }
    void add(const char* p) { add(p, std::strlen(p)); }
    void add(char ch) { add(&ch, 1); }
};

using text_buffer = fixed_text<8192>;

// The error text an end composes before its line on standard error.
extern text_buffer fatal_text;

// The log taken off the list last: an exit after its close may still
// have an error for it.
extern fixed_text<4096> last_closed_log;

// Set once a fatal end writes its line: an exit during it is its own.
extern bool fatal_ending;

// The platform's whole write (copy_file.hpp), which a handler may make.
using ::write_all;

// The exit hooks, in the order registered.
void run_exit_hooks();
// The functions of t_fatal_on_entry, in the order registered.
void run_entry_hooks();

// The line on standard error and the exit hooks of a fatal end; where: the
// log named as holding the error ("" none). Every stream is flushed first.
void end_fatal_lines(const char* text, const char* where);
// The same without the flush, touching no stream: a signal's end, whose
// interrupted code may be inside a call on one.
void end_fatal_lines_unflushed(const char* text, const char* where);
// The same, then exit status 1.
[[noreturn]] void exit_fatal(const char* text, const char* where);
// The fatal end after the error body went into the log fp (the innermost
// log when nullptr); see_log: the log is named without its error line.
[[noreturn]] void exit_fatal_log(const char* body, FILE* fp, bool see_log);

// The out-of-memory end with its line in the log `name` (none when
// nullptr), whose stream is fp when known; listed: the innermost log of
// the list, else one the list could not take.
[[noreturn]] void exit_out_of_memory_in(const char* name, FILE* fp, bool listed);

// Appends body to the log `name` (through its descriptor fd when known,
// else opened by name) without the heap or a stream, as a signal's end may,
// after what the buffer of the log's stream pending still holds; false when
// the log did not take it.
bool append_to_log(const char* name, int fd, const char* body, std::size_t len,
                   t_output* pending = nullptr);

// Appends body to the innermost log: the log's name for the line on
// standard error to give, or "" when no log is open, or when it did not
// take the line (" Error. in <log>(w)." is then added to text).
template <std::size_t N, std::size_t M>
const char* log_in_innermost(const fixed_text<N>& body, fixed_text<M>& text)
{
    if (open_logs().empty())
        return "";
    // The logs around it hold lines of their own that only their buffers
    // have yet: an end writes nothing of its streams but these.
    for (std::size_t k = 0; k + 1 < open_logs().size(); ++k)
        if (const open_log& outer = open_logs()[k]; outer.buffered != nullptr && outer.fd >= 0)
            t_output_drain(outer.buffered, outer.fd);
    const open_log& log = open_logs().back();
    if (append_to_log(log.name.c_str(), log.fd, body.s, body.n, log.buffered))
        return log.name.c_str();
    text.add(" Error. in ");
    text.add(log.name.c_str());
    text.add("(w).");
    return "";
}

// The handling of SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ
// (fatal_signal.cpp):
// installed as the program starts, in the program's own copy of the
// library; a library build's copy has it while its entry runs.
void install_stop_signals();
void entry_signals_begin();
void entry_signals_end();

} // namespace t_fatal
