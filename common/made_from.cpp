// The record of what each written file was made from: made-from.txt of the
// case folder, read when it changed and rewritten whole at each change.
#include "made_from.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fatal.hpp"
#include "fatal_state.hpp"
#include "log_lines.hpp"
#include "made_from_record.hpp"
#include "written_files.hpp"

namespace {

// ---------------------------------------------------------------- identity

// What says that a file is the one hashed before in this process: a file
// rewritten since has another change time (or inode, size).
struct stat_key {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0;
    long long ctime_ns = 0;
    friend bool operator==(const stat_key&, const stat_key&) = default;
};

stat_key key_of(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

struct known_identity {
    stat_key key;
    t_file_identity id;
};

// Looked up by the caller's name as it is: no string made for a lookup.
using identity_map = std::map<std::string, known_identity, std::less<>>;

identity_map& identities()
{
    static identity_map known;
    return known;
}

bool hash_open_file(int fd, t_file_identity& id)
{
    static std::vector<unsigned char> buf(std::size_t{1} << 20);
    t_xxh64_stream h;
    std::uint64_t size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        h.update(buf.data(), static_cast<std::size_t>(n));
        size += static_cast<std::uint64_t>(n);
    }
    id = {size, h.digest()};
    return true;
}

// ---------------------------------------------------------------- names

// The name a file of the current folder is recorded by ("" for a file of
// another folder, or a name the record cannot hold).
std::string folder_name(const char* name)
{
    if (name == nullptr || *name == '\0')
        return {};
    std::string_view n(name);
    if (n.find('\n') != std::string_view::npos || n.find('\r') != std::string_view::npos)
        return {};
    while (n.starts_with("./"))
        n.remove_prefix(2);
    const std::size_t slash = n.rfind('/');
    if (slash == std::string_view::npos)
        return n == "." || n == ".." ? std::string() : std::string(n);
    const std::string dir(n.substr(0, slash == 0 ? 1 : slash));
    struct stat here {};
    struct stat there {};
    if (::stat(".", &here) != 0 || ::stat(dir.c_str(), &there) != 0 ||
        here.st_dev != there.st_dev || here.st_ino != there.st_ino)
        return {};
    return folder_name(std::string(n.substr(slash + 1)).c_str());
}

// ---------------------------------------------------------------- the run

struct run_state {
    std::string program;   // "" until t_records_begin
    FILE* log = nullptr;
    std::map<std::string, t_file_identity> sources;   // inputs taken so far
    // The inputs of each t_record_sources held, the innermost last.
    std::vector<std::map<std::string, t_file_identity>> scopes;
    std::vector<std::string> as_is;
    t_made_from_record record;   // as the folder's file holds it
    // The changes not yet written (nullopt: the block goes), written at
    // the next flush: a driver's many step copies make one write per step.
    std::map<std::string, std::optional<t_made_from_block>> pending;
    bool exit_flush = false;   // the flush at a normal exit is registered
    // The files this run recorded: read back within the run, they are as
    // it wrote them from what it read, which it may rewrite on the way; nor
    // are they sources of what it writes after (their own sources are).
    std::set<std::string> written;
    // The inputs checked, as they were: taken again unchanged (a reader
    // opening a file the run took at its start), one is not checked again,
    // its sources being perhaps this run's own earlier outputs, removed
    // since.
    std::map<std::string, t_file_identity> checked;
    bool record_loaded = false;
    stat_key record_key;   // of made-from.txt when loaded or written
    bool record_present = false;
};

// Made in place and never destroyed: the exit's flush and the end of a
// scope held in a static (destroyed at exit, in any order) read it after
// the statics are gone.
run_state& run()
{
    alignas(run_state) static unsigned char place[sizeof(run_state)];
    static run_state& state = *new (place) run_state;
    return state;
}

bool taken_as_is(const std::string& name)
{
    const auto& as_is = run().as_is;
    return std::find(as_is.begin(), as_is.end(), name) != as_is.end();
}

void add_as_is(std::string_view name)
{
    const std::string n = folder_name(std::string(name).c_str());
    if (!n.empty() && !taken_as_is(n))
        run().as_is.push_back(n);
}

void note(const std::string& line)
{
    FILE* log = run().log;
    if (log != nullptr) {
        std::fputs(line.c_str(), log);
        std::fflush(log);
    }
    std::fputs(line.c_str(), stderr);
}

// The record as the folder holds it now, read again when it changed.
t_made_from_record& record()
{
    run_state& r = run();
    struct stat st {};
    const bool present = ::stat(t_made_from_name, &st) == 0;
    if (r.record_loaded && present == r.record_present && (!present || key_of(st) == r.record_key))
        return r.record;
    r.record = {};
    r.record_loaded = true;
    r.record_present = present;
    if (!present)
        return r.record;
    r.record_key = key_of(st);
    // Read into one buffer of the file's size (grown only if it grew).
    std::string text;
    FILE* fp = t_fopen_file(t_made_from_name, "rb");
    if (fp != nullptr) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        for (std::size_t n; (n = std::fread(text.data() + got, 1, text.size() - got, fp)) > 0;) {
            got += n;
            if (got == text.size())
                text.resize(text.size() + 4096);
        }
        text.resize(got);
        std::fclose(fp);
    }
    for (const std::string& line : t_parse_made_from(text, r.record))
        note(line);
    return r.record;
}

// The names of the folder open as dir, sorted, held in buffer (one
// allocation for a case folder's names) instead of a string each.
std::vector<std::string_view> folder_names(DIR* dir, std::string& buffer)
{
    buffer.reserve(8192);
    std::size_t count = 0;
    for (const dirent* e; (e = ::readdir(dir)) != nullptr; ++count) {
        buffer += e->d_name;
        buffer += '\0';
    }
    std::vector<std::string_view> names;
    names.reserve(count);
    for (std::size_t at = 0; at < buffer.size();) {
        const std::size_t end = buffer.find('\0', at);
        names.emplace_back(buffer.data() + at, end - at);
        at = end + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes the record with the pending changes whole under a temporary name
// and renames it into place; false when the folder does not take it (the
// changes' names stay pending, for the failed run's end).
bool write_record()
{
    run_state& r = run();
    // The changes go into the loaded record itself, not a copy of it; until
    // the new text is in place that record is not the folder's, and a
    // failure has it read again.
    t_made_from_record& rec = record();
    r.record_loaded = false;
    // Moved, not copied: a write that fails ends the run, which then reads
    // only the names of what was pending.
    for (auto& [name, block] : r.pending) {
        if (block)
            rec.blocks.insert_or_assign(name, std::move(*block));
        else
            rec.blocks.erase(name);
    }
    // Blocks of files that are gone hold nothing a reader could use: one
    // pass over the folder's names, not a stat per block (a driver's step
    // copies make thousands).
    if (DIR* dir = ::opendir(".")) {
        std::string buffer;
        const std::vector<std::string_view> names = folder_names(dir, buffer);
        ::closedir(dir);
        std::erase_if(rec.blocks, [&](const auto& b) {
            return !std::binary_search(names.begin(), names.end(), std::string_view(b.first));
        });
    }
    const std::string text = t_format_made_from(rec);
    const std::string temp = std::string(t_made_from_name) + ".new";
    // A new file, never one written through a link left under the name.
    ::unlink(temp.c_str());
    int fd;
    do
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    const bool ok = t_fatal::write_all(fd, text.data(), text.size());
    if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), t_made_from_name) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    r.pending.clear();
    r.record_loaded = true;
    struct stat st {};
    r.record_present = ::stat(t_made_from_name, &st) == 0;
    r.record_key = key_of(st);
    return true;
}

// A normal exit writes what is pending; one that cannot (the folder does
// not take it, memory runs out) is a failure, and the results it would
// have recorded go. An exit hook cannot end through the fatal path, which
// exits itself, and lets no exception out: the end is made here, with no
// heap.
void flush_at_exit()
{
    run_state& r = run();
    if (t_fatal::fatal_ending || r.pending.empty())
        return;
    // Memory that ran out says so, as every other allocation failure does.
    bool out_of_memory = false;
    try {
        if (write_record())
            return;
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
    } catch (...) {
    }
    // A failed run: its results go, those of the record's changes and the
    // ones its fatal end would remove.
    for (const auto& [name, block] : r.pending)
        if (block)
            t_remove_stale(name.c_str());
    t_fatal::fatal_ending = true;
    t_fatal::run_exit_hooks();
    char line[512];
    const int n =
        out_of_memory
            ? std::snprintf(line, sizeof line, "%s: Error. Can't allocate memory.\n",
                            program_invocation_short_name)
            : std::snprintf(line, sizeof line, "%s: Error. in %s(w).\n",
                            program_invocation_short_name, t_made_from_name);
    if (r.log != nullptr) {
        if (out_of_memory)
            std::fputs("      Error. Can't allocate memory.\n", r.log);
        else
            std::fprintf(r.log, "      Error. in %s(w).\n", t_made_from_name);
        std::fflush(r.log);
    }
    if (n > 0)
        t_fatal::write_all(STDERR_FILENO, line,
                           std::min(static_cast<std::size_t>(n), sizeof line - 1));
    std::fflush(nullptr);
    ::_exit(1);
}

void set_block(const std::string& name, std::optional<t_made_from_block> block)
{
    run_state& r = run();
    r.pending[name] = std::move(block);
    if (!r.exit_flush)
        r.exit_flush = std::atexit(flush_at_exit) == 0;
}

// The block of name as this run sees it: its own changes over the folder's.
const t_made_from_block* block_of(const std::string& name)
{
    const auto& pending = run().pending;
    const auto p = pending.find(name);
    if (p != pending.end())
        return p->second ? &*p->second : nullptr;
    const auto& blocks = record().blocks;
    const auto it = blocks.find(name);
    return it == blocks.end() ? nullptr : &it->second;
}

// The block of name when it matches the file now, else nullptr.
const t_made_from_block* matching_block(const std::string& name, const t_file_identity& id)
{
    const t_made_from_block* block = block_of(name);
    return block != nullptr && block->own == id ? block : nullptr;
}

void check_block(const std::string& name, const t_made_from_block& block)
{
    for (const t_made_from_source& s : block.sources) {
        if (s.name == name || taken_as_is(s.name))
            continue;
        t_file_identity now;
        if (!t_identify_file(s.name.c_str(), now)) {
            note("  Note. " + name + " was made by " + block.writer + " from " + s.name +
                 ", which is gone: " + name + " is taken as it is.\n");
            continue;
        }
        if (!(now == s.id))
            t_fail(run().log,
                   "  Error. %s was made by %s from another %s: run %s again, then the steps "
                   "after it.\n",
                   name.c_str(), block.writer.c_str(), s.name.c_str(), block.writer.c_str());
    }
}

// The names of a fatal end's removals, with the file each stood for. Made
// in place and never destroyed: the hook runs after the statics are gone,
// and in a signal handler.
struct doomed_file {
    std::string name;
    dev_t dev;
    ino_t ino;
};

std::vector<doomed_file>& doomed()
{
    alignas(std::vector<doomed_file>) static unsigned char place[sizeof(std::vector<doomed_file>)];
    static std::vector<doomed_file>& files = *new (place) std::vector<doomed_file>;
    return files;
}

void remove_doomed()
{
    for (const doomed_file& d : doomed()) {
        struct stat st {};
        if (::lstat(d.name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == d.dev &&
            st.st_ino == d.ino)
            ::unlink(d.name.c_str());
    }
}

} // namespace

bool t_identify_file(const char* name, t_file_identity& id)
{
    // A pipe or a device in an input's place is not opened: an open would
    // wait for its writer, or take what its reader is due.
    struct stat path_st {};
    if (::stat(name, &path_st) != 0 || !S_ISREG(path_st.st_mode))
        return false;
    int fd;
    do
        fd = ::open(name, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        const stat_key key = key_of(st);
        auto& known = identities();
        const auto it = known.find(std::string_view(name));
        if (it != known.end() && it->second.key == key) {
            id = it->second.id;
        } else {
            ok = hash_open_file(fd, id);
            if (ok && it != known.end())
                it->second = {key, id};
            else if (ok)
                known.emplace(name, known_identity{key, id});
        }
    }
    ::close(fd);
    return ok;
}

void t_records_begin(const char* program, FILE* log, const char* const* inputs)
{
    run_state& r = run();
    r.program = program;
    r.log = log;
    if (const char* as_is = std::getenv(t_as_is_variable)) {
        std::string_view rest(as_is);
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            add_as_is(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    if (inputs != nullptr)
        t_take_inputs(inputs);
}

void t_take_input(const char* name)
{
    run_state& r = run();
    const std::string n = folder_name(name);
    // A file this run wrote is neither checked nor a source: nothing to
    // identify (the steps of a solver read their own files again and again).
    if (r.program.empty() || n.empty() || n == t_made_from_name || r.written.contains(n))
        return;
    t_file_identity id;
    if (!t_identify_file(n.c_str(), id)) {
        r.sources.erase(n);
        return;
    }
    r.sources[n] = id;
    for (auto& scope : r.scopes)
        scope[n] = id;
    if (taken_as_is(n))
        return;
    const auto seen = r.checked.find(n);
    if (seen != r.checked.end() && seen->second == id)
        return;
    if (const t_made_from_block* block = matching_block(n, id))
        check_block(n, *block);
    r.checked[n] = id;
}

void t_take_inputs(const char* const* names)
{
    for (; *names != nullptr; ++names)
        t_take_input(*names);
}

void t_records_take_as_is(const char* const* names)
{
    for (; *names != nullptr; ++names)
        add_as_is(*names);
    std::string joined;
    for (const std::string& n : run().as_is)
        joined += (joined.empty() ? "" : "\n") + n;
    ::setenv(t_as_is_variable, joined.c_str(), 1);
}

void t_record_result(const char* name)
{
    run_state& r = run();
    const std::string n = folder_name(name);
    if (r.program.empty() || n.empty() || n == t_made_from_name)
        return;
    t_made_from_block block;
    if (!t_identify_file(n.c_str(), block.own)) {
        set_block(n, std::nullopt);
        return;
    }
    block.writer = r.program;
    r.written.insert(n);
    // A file that changes within a loop by design is no source to compare.
    const auto& sources = r.scopes.empty() ? r.sources : r.scopes.back();
    block.sources.reserve(sources.size());
    for (const auto& [source, id] : sources)
        if (source != n && !taken_as_is(source) && !r.written.contains(source))
            block.sources.push_back({source, id});
    set_block(n, std::move(block));
}

void t_record_written(const char* name, const t_file_identity&)
{
    t_record_result(name);
}

void t_records_log_closed(FILE* log)
{
    if (run().log == log)
        run().log = nullptr;
}

void t_records_flush()
{
    run_state& r = run();
    if (r.pending.empty())
        return;
    // A flush that fails ends the run, whose results then go: nothing is
    // left for the exit's flush, which would end the process before the
    // fatal end of a host this copy runs in.
    bool written = false;
    try {
        written = write_record();
    } catch (...) {
        r.pending.clear();
        throw;
    }
    if (!written) {
        r.pending.clear();
        t_fail(r.log, "      Error. in %s(w).\n", t_made_from_name);
    }
}

t_record_sources::t_record_sources(const char* const* also)
{
    run_state& r = run();
    auto& scope = r.scopes.emplace_back();
    for (; also != nullptr && *also != nullptr; ++also) {
        const auto it = r.sources.find(folder_name(*also));
        if (it != r.sources.end())
            scope.insert(*it);
    }
}

t_record_sources::~t_record_sources()
{
    auto& scopes = run().scopes;
    if (!scopes.empty())
        scopes.pop_back();
}

void t_record_copy(const char* from, const char* to)
{
    run_state& r = run();
    const std::string f = folder_name(from);
    const std::string t = folder_name(to);
    if (r.program.empty() || t.empty() || t == t_made_from_name)
        return;
    t_file_identity id;
    const t_made_from_block* block = f.empty() ? nullptr : block_of(f);
    if (block != nullptr && t_identify_file(t.c_str(), id) && block->own == id)
        set_block(t, *block);
    else if (block_of(t) != nullptr)
        set_block(t, std::nullopt);
}

std::string t_record_writer(const char* name)
{
    const std::string n = folder_name(name);
    t_file_identity id;
    if (n.empty() || !t_identify_file(n.c_str(), id))
        return {};
    const t_made_from_block* block = matching_block(n, id);
    return block != nullptr ? block->writer : std::string();
}

bool t_is_own_output(const char* name, const char* program)
{
    const std::string writer = t_record_writer(name);
    return !writer.empty() && writer == program;
}

void t_remove_own_outputs(const char* program, const char* const* names)
{
    for (; *names != nullptr; ++names) {
        if (!t_is_own_output(*names, program))
            continue;
        t_remove_stale(*names);
        set_block(folder_name(*names), std::nullopt);
    }
}

void t_remove_own_outputs_on_failure(const char* program, const char* const* names)
{
    for (; *names != nullptr; ++names) {
        struct stat st {};
        if (!t_is_own_output(*names, program) || ::stat(*names, &st) != 0)
            continue;
        t_fatal_on_exit(remove_doomed);
        const t_fatal_list_change change;
        doomed().push_back({*names, st.st_dev, st.st_ino});
    }
}

void t_records_reset()
{
    run_state& r = run();
    // What the run recorded so far is kept.
    t_records_flush();
    r.program.clear();
    r.log = nullptr;
    r.sources.clear();
    r.scopes.clear();
    r.as_is.clear();
    r.record = {};
    r.pending.clear();
    r.written.clear();
    r.checked.clear();
    r.record_loaded = false;
    identities().clear();
}
