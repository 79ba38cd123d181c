#include "written_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "case_folder.hpp"
#include "fatal.hpp"
#include "file_identity.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"
#include "output_stream.hpp"

namespace {

// The users' files kept aside (below): settled at their result's close.
bool kept_waiting();
void settle_kept(const char* name, const t_file_identity& id);

struct open_output {
    FILE* fp;   // nullptr once closed
    std::string name;
    bool result;   // removed by a fatal end, open or closed whole
    // The file written under the name; a claimed result's is not known.
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

// The outputs open now and the results of the run closed whole (or
// claimed); one entry per result name, so a stepping run's list stays as
// short as the names it writes. Made in place and never destroyed: a hook
// that an exit runs (the runtime's, a library entry's) reads it after the
// statics are gone, and a fatal end for memory out takes it without the
// heap.
std::vector<open_output>& open_outputs()
{
    alignas(std::vector<open_output>) static unsigned char place[sizeof(std::vector<open_output>)];
    static std::vector<open_output>& outputs = *new (place) std::vector<open_output>;
    return outputs;
}

// A failed run leaves no result of its own: neither one cut short nor one
// it wrote whole before the failure. A result renamed since (a step's
// copy) is no longer under its name, and the file that took the name in
// its place (a set renamed there) is another one and stays.
void remove_results()
{
    for (const open_output& o : open_outputs()) {
        if (!o.result)
            continue;
        struct stat st {};
        if (o.known && (::stat(o.name.c_str(), &st) != 0 || st.st_dev != o.dev ||
                        st.st_ino != o.ino))
            continue;
        t_remove_stale(o.name.c_str());
    }
}

// The entry of the result `name` for fp, an earlier one of the name taken
// again (no allocation then).
void watch(FILE* fp, const char* name)
{
    auto& outputs = open_outputs();
    auto it = std::find_if(outputs.begin(), outputs.end(), [name](const open_output& o) {
        return o.result && o.fp == nullptr && o.name == name;
    });
    if (it == outputs.end()) {
        outputs.push_back(open_output{nullptr, name, true});
        it = outputs.end() - 1;
    }
    it->fp = fp;
    // A buffered stream has the file's stat from its open.
    struct stat st {};
    it->known = t_output_opened_as(fp, st) || ::fstat(fileno(fp), &st) == 0;
    it->dev = st.st_dev;
    it->ino = st.st_ino;
}

// An output the folder does not take ends the run with the system's reason.
FILE* open_or_fail(const char* name, const char* mode, FILE* log, t_output_kind kind)
{
    // A stream of the run still open on the file no longer has it alone.
    t_output_written_elsewhere(name);
    FILE* fp = t_fopen_file(name, mode);
    if (fp == nullptr)
        t_fail_cant_create(log, name, errno);
    return t_buffer_output(fp, mode, kind);
}

// The record's changes cross into and out of a library build's copy: the
// results this layer records are written where the run enters or leaves
// one (the fatal end's entry hooks, which sit below the record).
[[maybe_unused]] const bool record_flushed_at_entries = (t_fatal_on_entry(t_records_flush), true);

} // namespace

FILE* t_open_output(const char* name, const char* mode, FILE* log)
{
    FILE* fp = open_or_fail(name, mode, log, t_output_kind::output);
    const t_fatal_list_change change;
    open_outputs().push_back({fp, name, false});
    return fp;
}

FILE* t_open_result(const char* name, const char* mode, FILE* log)
{
    // Listed (claimed) before it is created: a signal that comes between
    // the open and the list finds it there.
    t_claim_result(name);
    FILE* fp = open_or_fail(name, mode, log, t_output_kind::result);
    t_watch_result(fp, name);
    return fp;
}

void t_watch_result(FILE* fp, const char* name)
{
    // A result the list could not take is not left behind empty.
    try {
        t_fatal_on_exit(remove_results);
        const t_fatal_list_change change;
        watch(fp, name);
    } catch (...) {
        t_remove_stale(name);
        throw;
    }
}

void t_close_file(FILE* fp, FILE* log)
{
    t_close_file(fp, log, nullptr);
}

void t_close_file(FILE* fp, FILE* log, const char* error_line)
{
    if (fp == nullptr)
        return;
    auto& outputs = open_outputs();
    auto it = std::find_if(outputs.begin(), outputs.end(),
                           [fp](const open_output& o) { return o.fp == fp; });
    t_file_identity id;
    bool known = false;
    if (it == outputs.end()) {
        t_close_output(fp, id, known);
        return;
    }
    // A result stays listed, closed: a later fatal end removes it too.
    const bool result = it->result;
    std::string plain;   // the name of an output whose entry goes
    const char* name = it->name.c_str();
    if (result) {
        it->fp = nullptr;
    } else {
        const t_fatal_list_change change;
        plain = std::move(it->name);
        name = plain.c_str();
        outputs.erase(it);
    }
    const bool failed = std::ferror(fp) != 0;
    if (t_close_output(fp, id, known) != 0 || failed) {
        if (result)
            t_remove_stale(name);
        if (error_line != nullptr)
            t_fail(log, "%s", error_line);
        t_fail(log, "      Error. in %s(w).\n", name);
    }
    // A result whose bytes were hashed on their way out is not read back.
    if (result && known)
        t_record_written(name, id);
    else if (result)
        t_record_result(name);
    if (result && kept_waiting()) {
        std::string_view bare(name);
        while (bare.starts_with("./"))
            bare.remove_prefix(2);
        const std::string file(bare);
        if (known || t_identify_file(file.c_str(), id))
            settle_kept(file.c_str(), id);
    }
}

namespace {

// The run's keeping of users' files (t_keep_users_files).
struct users_files {
    bool on = false;
    std::string program;
    FILE* log = nullptr;
    std::vector<std::string> exempt;
};

// Made in place and never destroyed: the exit's Notes read it after the
// statics are gone.
users_files& keeping()
{
    alignas(users_files) static unsigned char place[sizeof(users_files)];
    static users_files& k = *new (place) users_files;
    return k;
}

bool never_kept(std::string_view name)
{
    const auto& exempt = keeping().exempt;
    return name.find('/') != std::string_view::npos || name.ends_with(".log") ||
           name.ends_with(".tmp") || name == t_made_from_name ||
           std::find(exempt.begin(), exempt.end(), name) != exempt.end();
}

// A user's file kept aside whose Note waits for the result's close.
struct kept_file {
    std::string file, kept;
    std::string note;   // the log's line
    std::string err;    // the same on standard error
    bool told;
};

std::vector<kept_file>& kept_pending()
{
    alignas(std::vector<kept_file>) static unsigned char place[sizeof(std::vector<kept_file>)];
    static std::vector<kept_file>& pending = *new (place) std::vector<kept_file>;
    return pending;
}

void tell(kept_file& f)
{
    if (f.told)
        return;
    f.told = true;
    // The log is no longer written once the program closed it.
    const users_files& k = keeping();
    if (k.log != nullptr && *t_fatal_log_name() != '\0') {
        std::fputs(f.note.c_str(), k.log);
        std::fflush(k.log);
    }
    std::fputs(f.err.c_str(), stderr);
}

// At an exit, the Notes of the copies whose result was never closed here.
void tell_all_at_exit()
{
    for (kept_file& f : kept_pending())
        tell(f);
}

// The same at a fatal end, where only write(2) may be called (a signal's);
// the log's buffered lines went to its file before the hooks, so the Note
// follows them.
void tell_all_at_fatal_end()
{
    const users_files& k = keeping();
    const int log = k.log != nullptr && *t_fatal_log_name() != '\0' ? ::fileno(k.log) : -1;
    for (kept_file& f : kept_pending()) {
        if (f.told)
            continue;
        f.told = true;
        if (log >= 0)
            (void)!::write(log, f.note.data(), f.note.size());
        (void)!::write(2, f.err.data(), f.err.size());
    }
}

void register_kept_hooks()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    t_fatal_on_exit(tell_all_at_fatal_end);
    std::atexit(tell_all_at_exit);
}

// At the close of the result `name`, whose identity is id: the user's copy
// kept aside goes when it is the same bytes, and is told otherwise.
void settle_kept(const char* name, const t_file_identity& id)
{
    auto& pending = kept_pending();
    for (kept_file& f : pending) {
        if (f.told || f.file != name)
            continue;
        t_file_identity copy;
        if (t_identify_file_fresh(f.kept.c_str(), copy) && copy == id) {
            ::unlink(f.kept.c_str());
            f.told = true;
        } else {
            tell(f);
        }
    }
}

bool kept_waiting()
{
    return !kept_pending().empty();
}

// The first free name of "<name>.user", "<name>.user-2", ...
std::string kept_name(const std::string& name)
{
    std::string kept = name + ".user";
    struct stat st {};
    for (int n = 2; ::lstat(kept.c_str(), &st) == 0; ++n)
        kept = name + ".user-" + std::to_string(n);
    return kept;
}

// t_keep_users_file for a name found as st (lstat).
void keep_users_file(const char* name, const struct stat& st)
{
    const users_files& k = keeping();
    std::string_view bare(name);
    while (bare.starts_with("./"))
        bare.remove_prefix(2);
    if (!k.on || never_kept(bare) || !S_ISREG(st.st_mode) || !t_record_writer(name).empty())
        return;
    const std::string file(bare);
    const std::string kept = kept_name(file);
    // A folder that takes no rename takes no result either: its open says so.
    if (::rename(file.c_str(), kept.c_str()) != 0)
        return;
    std::string line = "  Note. " + file + " was not written by " + k.program +
                       " as it is now (edited or written by hand): kept as " + kept +
                       "; put it back after this step if it is to be used.\n";
    // Told when the result is closed: a copy the result turns out
    // byte-identical to is noise, and goes.
    std::string err = std::string(program_invocation_short_name) + ": " + line.substr(2);
    register_kept_hooks();
    const t_fatal_list_change change;
    kept_pending().push_back({file, kept, std::move(line), std::move(err), false});
}

} // namespace

void t_keep_users_file(const char* name)
{
    struct stat st {};
    if (keeping().on && ::lstat(name, &st) == 0)
        keep_users_file(name, st);
}

void t_note_on_stderr(const std::string& line)
{
    const std::size_t text = line.find_first_not_of(' ');
    std::fprintf(stderr, "%s: %s", program_invocation_short_name,
                 line.c_str() + (text == std::string::npos ? 0 : text));
}

void t_keep_users_files(const char* program, FILE* log, const char* const* exempt)
{
    users_files& k = keeping();
    // What a program a run started writes is the run's to decide: its
    // starter rewrites those files by design.
    if (t_started_by_a_run())
        return;
    k.on = true;
    k.program = program;
    k.log = log;
    for (; exempt != nullptr && *exempt != nullptr; ++exempt)
        k.exempt.emplace_back(*exempt);
}

void t_claim_result(const char* name)
{
    // Nothing under the name (the run removed its earlier results first):
    // nothing to keep, tell or remove.
    struct stat st {};
    if (::lstat(name, &st) == 0) {
        keep_users_file(name, st);
        t_output_written_elsewhere(name);
        t_remove_stale(name);
    }
    try {
        t_fatal_on_exit(remove_results);
        const t_fatal_list_change change;
        // Whatever is under the name then is the started program's.
        for (open_output& o : open_outputs())
            if (o.result && o.name == name) {
                o.known = false;
                return;
            }
        open_outputs().push_back(open_output{nullptr, name, true});
    } catch (...) {
        t_remove_stale(name);
        throw;
    }
}

void t_claim_results(const char* const* names)
{
    // All gone before the first registration, which allocates: a run whose
    // memory runs out there leaves none of them.
    t_remove_stale_list(names);
    for (; *names != nullptr; ++names)
        t_claim_result(*names);
}

void t_remove_stale(const char* name)
{
    // stat and unlink, not std::filesystem: the fatal end removes results
    // with memory that may have run out, a signal's end inside its handler.
    struct stat st {};
    if (::stat(name, &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(name);
}

bool t_same_file(const char* a, const char* b)
{
    std::error_code ec;
    return std::string_view(a) == b || std::filesystem::equivalent(a, b, ec);
}

void t_remove_stale_list(const char* const* names)
{
    for (; *names != nullptr; ++names)
        t_remove_stale(*names);
}

namespace {

// The step number of name when it is "<stem>-<digits><ext>", else -1.
long long step_number(std::string_view name, std::string_view stem, std::string_view ext)
{
    const std::size_t head = stem.size() + 1;
    if (name.size() <= head + ext.size() || !name.starts_with(stem) || name[stem.size()] != '-' ||
        !name.ends_with(ext))
        return -1;
    const std::string_view digits = name.substr(head, name.size() - head - ext.size());
    if (digits.size() > 12)
        return -1;
    long long n = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9')
            return -1;
        n = n * 10 + (ch - '0');
    }
    return n;
}

bool is_doomed_step(std::string_view name, const char* const* stems, const char* const* exts,
                    long long first, long long last)
{
    for (std::size_t k = 0; stems[k] != nullptr && exts[k] != nullptr; ++k) {
        const long long n = step_number(name, stems[k], exts[k]);
        if (n >= first && n <= last)
            return true;
    }
    return false;
}

// One pass over the folder's entries, removing the doomed ones; false when
// it removed none.
bool remove_steps_pass(int fd, const char* const* stems, const char* const* exts,
                       long long first, long long last)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    alignas(struct dirent64) char buf[8192];
    bool removed = false;
    for (;;) {
        const ssize_t n = ::getdents64(fd, buf, sizeof buf);
        if (n <= 0)
            return removed;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
            at += e->d_reclen;
            if (is_doomed_step(e->d_name, stems, exts, first, last)) {
                t_remove_stale(e->d_name);
                removed = true;
            }
        }
    }
}

} // namespace

void t_remove_stale_steps(const char* const* stems, const char* const* exts, long long first,
                          long long last)
{
    // The entries read with getdents64 into a buffer of the stack: the
    // earlier run's copies go before anything is allocated (opendir and
    // std::filesystem take the heap). A folder changed while it is read
    // may show an entry twice or not at all, so the passes go on until
    // one finds nothing to remove.
    int fd = -1;
    do
        fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOMEM)
            t_exit_out_of_memory();
        return;
    }
    for (int pass = 0; pass < 16; ++pass)
        if (!remove_steps_pass(fd, stems, exts, first, last))
            break;
    ::close(fd);
}

void t_remove_on_failure(const char* name)
{
    struct stat st {};
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    t_fatal_on_exit(remove_results);
    const t_fatal_list_change change;
    open_outputs().push_back(open_output{nullptr, name, true, true, st.st_dev, st.st_ino});
}
