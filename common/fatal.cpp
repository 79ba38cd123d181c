// The fatal ends after an error: the logs they name, the error a log
// holds, the line on standard error. Memory that ran out ends through
// fatal_memory.cpp.
#include "fatal.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fatal_state.hpp"
#include "output_stream.hpp"

using namespace t_fatal;

namespace t_fatal {

// Made in place and never destroyed: a signal may end the run while it
// exits, and its end reads them.
std::vector<open_log>& open_logs()
{
    alignas(std::vector<open_log>) static unsigned char place[sizeof(std::vector<open_log>)];
    static std::vector<open_log>& logs = *new (place) std::vector<open_log>;
    return logs;
}

std::vector<void (*)()>& exit_hooks()
{
    using hooks_list = std::vector<void (*)()>;
    alignas(hooks_list) static unsigned char place[sizeof(hooks_list)];
    static hooks_list& hooks = *new (place) hooks_list;
    return hooks;
}

text_buffer fatal_text;
fixed_text<4096> last_closed_log;
bool fatal_ending = false;

} // namespace t_fatal

namespace {

// "<file>, line <n>" of the reader error being ended.
fixed_text<4200> input_note;

// Read buffer of the log and input scans (one at a time).
char chunk[4096];

bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// Appends text with runs of blanks collapsed and dropped at both ends, up
// to limit characters (then "..." marks the cut).
struct squeezer {
    text_buffer& out;
    std::size_t limit;
    bool pending = false;
    bool cut = false;

    void put(char ch)
    {
        if (cut)
            return;
        if (blank(ch)) {
            pending = out.n > 0;
            return;
        }
        const std::size_t need = pending ? 2 : 1;
        if (out.n + need > limit) {
            out.add("...");
            cut = true;
            return;
        }
        if (pending)
            out.add(' ');
        pending = false;
        out.add(ch);
    }
    void put(const char* p)
    {
        for (; *p != '\0'; ++p)
            put(*p);
    }
};

void squeeze_into(text_buffer& out, const char* s)
{
    out.clear();
    squeezer sq{out, sizeof out.s - 4};
    sq.put(s);
}

// The error as the log holds it, into out: from its last line that holds
// "Error." to the end, on one line (400 characters at most); the last
// non-blank line when none does. Two passes over the file, no line kept.
void log_error(const char* name, text_buffer& out)
{
    out.clear();
    // A log linked to a device (/dev/full reads without end) holds no text.
    struct stat st{};
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    static const char mark[] = "Error.";
    off_t pos = 0, line_start = 0;
    off_t error_line = -1, text_line = -1;   // starts of the lines found
    std::size_t matched = 0;
    bool line_has_text = false;
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
        for (ssize_t k = 0; k < got; ++k, ++pos) {
            const char ch = chunk[k];
            if (ch == '\n') {
                line_start = pos + 1;
                matched = 0;
                line_has_text = false;
                continue;
            }
            if (!blank(ch) && !line_has_text) {
                line_has_text = true;
                text_line = line_start;
            }
            // "Error." repeats no prefix of itself: a mismatch restarts.
            matched = ch == mark[matched] ? matched + 1 : (ch == mark[0] ? 1 : 0);
            if (matched == sizeof mark - 1) {
                error_line = line_start;
                matched = 0;
            }
        }
    }
    const bool whole = error_line >= 0;
    const off_t from = whole ? error_line : text_line;
    if (from >= 0 && ::lseek(fd, from, SEEK_SET) == from) {
        squeezer sq{out, whole ? std::size_t{400} : sizeof out.s - 4};
        bool done = false;
        for (ssize_t got; !done && (got = ::read(fd, chunk, sizeof chunk)) > 0;)
            for (ssize_t k = 0; k < got && !done; ++k) {
                // The last text line alone when no line holds "Error.".
                done = !whole && chunk[k] == '\n';
                if (!done)
                    sq.put(chunk[k]);
            }
    }
    ::close(fd);
}

} // namespace

namespace {

std::vector<void (*)()>& entry_hooks()
{
    static std::vector<void (*)()> hooks;
    return hooks;
}

} // namespace

void t_fatal_on_entry(void (*fn)())
{
    auto& hooks = entry_hooks();
    if (std::find(hooks.begin(), hooks.end(), fn) == hooks.end())
        hooks.push_back(fn);
}

void t_fatal::run_entry_hooks()
{
    for (void (*h)() : entry_hooks())
        h();
}

void t_fatal_on_exit(void (*fn)())
{
    for (void (*h)() : exit_hooks())
        if (h == fn)
            return;
    const t_fatal_list_change change;
    exit_hooks().push_back(fn);
}

namespace {

int entries_running = 0;

// An exit while an entry runs is the entry's fatal end.
void on_exit_in_entry()
{
    if (entries_running == 0 || fatal_ending)
        return;
    fatal_ending = true;
    run_exit_hooks();
}

} // namespace

int t_call_entry(int (*entry)())
{
    // Registered once, after the tables the hook reads, which an exit then
    // destroys only after the hook has run.
    static const bool registered = [] {
        exit_hooks();
        return std::atexit(on_exit_in_entry) == 0;
    }();
    (void)registered;
    // The entry reads what this run recorded so far.
    run_entry_hooks();
    ++entries_running;
    const int status = entry();
    --entries_running;
    return status;
}

void t_fatal_push_log(const char* name, FILE* log)
{
    // A signal's end flushes no stream: it writes what a buffered log's
    // buffer holds (output_stream.hpp), and finds each whole line of any
    // other log in its file, which goes there at once.
    t_output* const buffered = t_output_of(log);
    if (log != nullptr && buffered == nullptr)
        std::setvbuf(log, nullptr, _IOLBF, 0);
    // A log the list cannot take still takes the error.
    try {
        const t_fatal_list_change change;
        open_logs().push_back({name, log, log != nullptr ? fileno(log) : -1, buffered});
    } catch (const std::bad_alloc&) {
        exit_out_of_memory_in(name, log, false);
    }
}

void t_fatal_pop_log()
{
    const t_fatal_list_change change;
    if (open_logs().empty())
        return;
    last_closed_log.clear();
    last_closed_log.add(open_logs().back().name.c_str());
    open_logs().pop_back();
}

const char* t_fatal_log_name()
{
    return open_logs().empty() ? "" : open_logs().back().name.c_str();
}

t_input_place t_fatal_input_place(FILE* in, bool at_eof)
{
    static char path[4096];
    t_input_place at{"", 0};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(in));
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return at;
    path[n] = '\0';
    const long pos = std::ftell(in);
    const int fd = pos < 0 ? -1 : ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return at;
    // Line numbers from 1: the line just read, or the one that was due.
    long line = 1;
    char last = '\n';
    for (long k = 0; k < pos;) {
        const long want = pos - k < long{sizeof chunk} ? pos - k : long{sizeof chunk};
        const ssize_t got = ::read(fd, chunk, static_cast<std::size_t>(want));
        if (got <= 0)
            break;
        for (ssize_t j = 0; j < got; ++j)
            if (chunk[j] == '\n')
                ++line;
        last = chunk[got - 1];
        k += got;
    }
    ::close(fd);
    if (pos > 0 && last == '\n' && !at_eof)
        --line;
    const char* slash = std::strrchr(path, '/');
    at.file = slash == nullptr ? path : slash + 1;
    at.line = line;
    return at;
}

void t_fatal_note_input(FILE* in, bool at_eof)
{
    input_note.clear();
    const t_input_place at = t_fatal_input_place(in, at_eof);
    if (*at.file == '\0')
        return;
    input_note.add(at.file);
    char tail[32];
    std::snprintf(tail, sizeof tail, ", line %ld", at.line);
    input_note.add(tail);
}

namespace {

text_buffer fatal_line;

// The name of the log fp (the innermost log when nullptr) when it did not
// take every line written to it; nullptr when it did or cannot be told.
const char* lost_log(FILE* fp)
{
    if (open_logs().empty())
        return nullptr;
    const open_log* named = &open_logs().back();
    for (const open_log& log : open_logs())
        if (fp != nullptr && log.fp == fp)
            named = &log;
    if (fp == nullptr)
        fp = named->fp;
    return fp != nullptr && std::ferror(fp) != 0 ? named->name.c_str() : nullptr;
}

} // namespace

namespace t_fatal {

void run_exit_hooks()
{
    for (void (*h)() : exit_hooks())
        h();
}

void end_fatal_lines(const char* text, const char* where)
{
    // Set before the flush: a stop signal during it leaves the end to this.
    fatal_ending = true;
    std::fflush(nullptr);
    end_fatal_lines_unflushed(text, where);
}

void end_fatal_lines_unflushed(const char* text, const char* where)
{
    fatal_ending = true;
    if (*text == '\0')
        text = "Error.";
    text_buffer& line = fatal_line;
    line.clear();
    line.add(program_invocation_short_name);
    line.add(": ");
    // A reader's line echo names its file and line number.
    static const char echo[] = " at line :";
    const char* at = std::strstr(text, echo);
    if (input_note.n > 0 && at != nullptr) {
        const char* rest = at + sizeof echo - 1;
        line.add(text, static_cast<std::size_t>(at - text));
        line.add(" at ");
        line.add(input_note.s);
        line.add(*rest == '\0' ? "." : ":");
        line.add(rest);
    } else {
        line.add(text);
        if (input_note.n > 0) {
            line.add(" (");
            line.add(input_note.s);
            line.add(")");
        }
    }
    if (*where != '\0') {
        line.add(" (log ");
        line.add(where);
        line.add(")");
    }
    line.add('\n');
    write_all(STDERR_FILENO, line.s, line.n);
    run_exit_hooks();
}

[[noreturn]] void exit_fatal(const char* text, const char* where)
{
    end_fatal_lines(text, where);
    std::exit(1);
}

// A log that did not take the error is named as failed, not as holding
// it: the line on standard error is then all that is left of the error.
[[noreturn]] void exit_fatal_log(const char* body, FILE* fp, bool see_log)
{
    text_buffer& text = fatal_text;
    if (const char* lost = lost_log(fp)) {
        if (text.s != body) {
            text.clear();
            text.add(body);
        }
        if (text.n > 0)
            text.add(' ');
        text.add("Error. in ");
        text.add(lost);
        text.add("(w).");
        exit_fatal(text.s, "");
    }
    const char* where = open_logs().empty() ? "" : open_logs().back().name.c_str();
    if (see_log || *where == '\0')
        exit_fatal(body, where);
    log_error(where, text);
    exit_fatal(text.s, where);
}

} // namespace t_fatal

void t_exit_fatal(const char* error)
{
    std::fflush(nullptr);
    // Given text stands for a log that could not be created.
    if (error != nullptr) {
        squeeze_into(fatal_text, error);
        if (fatal_text.n > 0)
            exit_fatal(fatal_text.s, "");
    }
    exit_fatal_log("", nullptr, false);
}

void t_exit_fatal_logged(FILE* log, const char* error)
{
    std::fflush(nullptr);
    squeeze_into(fatal_text, error);
    exit_fatal_log(fatal_text.s, log, false);
}

void t_exit_fatal_see_log(const char* error)
{
    std::fflush(nullptr);
    squeeze_into(fatal_text, error);
    exit_fatal_log(fatal_text.s, nullptr, true);
}

void t_exit_fatal_at_line(const char* what, const char* file, long line)
{
    // Composed where the line goes: t_exit_fatal takes it over first.
    text_buffer& text = fatal_line;
    text.clear();
    text.add("Error. ");
    text.add(what);
    text.add(" at ");
    text.add(file);
    char tail[32];
    std::snprintf(tail, sizeof tail, ", line %ld.", line);
    text.add(tail);
    t_exit_fatal(text.s);
}

void t_exit_fatal_on_stdout(const char* error)
{
    std::fflush(nullptr);
    // Standard output that did not take the body is not named as holding it.
    squeeze_into(fatal_text, error != nullptr ? error : "");
    if (std::ferror(stdout) == 0)
        fatal_text.add(" (standard output)");
    exit_fatal(fatal_text.s, "");
}
