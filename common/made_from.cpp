// The run's side of the record: the inputs it takes and checks, the blocks
// of its results, and their way into made-from.txt. Below it: the chain
// check (made_from_chain), the record's text (made_from_record) and file
// (made_from_file), file identities (file_identity).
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
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/auxv.h>
#include <unistd.h>

#include "fatal.hpp"
#include "fatal_state.hpp"
#include "file_identity.hpp"
#include "log_lines.hpp"
#include "made_from_chain.hpp"
#include "made_from_file.hpp"
#include "made_from_record.hpp"
#include "run_program.hpp"
#include "written_files.hpp"

namespace {

// Looked up by a bare name as the caller gives it: no string made.
using source_map = std::map<std::string, t_file_identity, std::less<>>;

struct run_state {
    std::string program;   // "" until t_records_begin
    FILE* log = nullptr;
    // Notes given before the log was known (the record read to tell a
    // program's own outputs first), written into it once it is.
    std::vector<std::string> early_notes;
    source_map sources;   // inputs taken so far
    // The inputs of each t_record_sources held, the innermost last.
    std::vector<source_map> scopes;
    std::vector<std::string> as_is;
    bool inherited = false;   // the starter's as-is names are read
    std::string handed;       // the as-is names this run hands on
    t_made_from_record record;   // as the folder's file holds it
    // The changes not yet written (nullopt: the block goes), written at
    // the next flush: a driver's many step copies make one write per step.
    std::map<std::string, std::optional<t_made_from_block>> pending;
    bool exit_flush = false;   // the flush at a normal exit is registered
    // The files this run recorded: read back within the run, they are as
    // it wrote them from what it read, which it may rewrite on the way; nor
    // are they sources of what it writes after (their own sources are).
    std::set<std::string, std::less<>> written;
    // The files this run gave a block of another's (t_record_copy): its own
    // doing, never the product of a program it started.
    std::set<std::string, std::less<>> placed;
    // The files found current, as they were: an input taken again
    // unchanged (a reader opening a file the run took at its start) is not
    // checked again, its sources being perhaps this run's own earlier
    // outputs, removed since.
    t_chain_known current;
    // The inputs taken, as they were: one taken again while its identity
    // stays fresh, with no loop's scope open, has nothing to do.
    std::map<std::string, t_file_identity, std::less<>> taken;
    bool record_loaded = false;
    t_record_file record_file;   // made-from.txt when loaded or written
    // The files with a block before the run started anything: a block not
    // among them that this run did not write is the product of a program
    // it started or a library build it called, made from every input of
    // this run as well.
    std::vector<std::pair<std::uint64_t, t_file_identity>> before;   // by name's hash, sorted
    bool started = false;   // a flush came, which comes before any start
    // The run drives a loop (it takes files as they are): what it starts
    // is part of its run, made from all it read (a solver's circuit
    // programs are made from their own inputs alone).
    bool driver = false;
    bool adopting = false;   // a driver that started something: it adopts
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

// True in the copy of a library build called in process: its host, not
// it, started it, and what its host writes after it is none of its
// products.
bool in_library_build()
{
    static const bool library = [] {
        Dl_info self{}, program{};
        const auto entry = reinterpret_cast<const void*>(::getauxval(AT_ENTRY));
        return ::dladdr(reinterpret_cast<const void*>(&in_library_build), &self) != 0 &&
               ::dladdr(entry, &program) != 0 && self.dli_fbase != program.dli_fbase;
    }();
    return library;
}

bool taken_as_is(std::string_view name)
{
    const auto& as_is = run().as_is;
    return std::find(as_is.begin(), as_is.end(), name) != as_is.end();
}

void add_as_is(std::string_view name)
{
    const std::string n = t_record_name(std::string(name).c_str());
    if (!n.empty() && !taken_as_is(n))
        run().as_is.push_back(n);
}

// The names the program that started this one handed over (run_program's
// channel), or those of the host of a library build.
void inherit_as_is()
{
    run_state& r = run();
    if (r.inherited)
        return;
    r.inherited = true;
    std::string text;
    handed_over(text);
    r.handed = text;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        add_as_is(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

void note(const std::string& line)
{
    run_state& r = run();
    if (r.log != nullptr) {
        std::fputs(line.c_str(), r.log);
        std::fflush(r.log);
    } else if (r.program.empty()) {
        r.early_notes.push_back(line);
    }
    t_note_on_stderr(line);
}

// The record as the folder holds it now, read again when it changed (once
// a program may have been started: one stat for each call that reads it).
t_made_from_record& record()
{
    run_state& r = run();
    // Until a program is started, only this run writes the record: the
    // folder is held, and what it loaded or wrote is what the folder has.
    if (r.record_loaded && !r.started)
        return r.record;
    const t_record_file now = t_record_file_now();
    if (r.record_loaded && now == r.record_file)
        return r.record;
    r.record = {};
    r.record_loaded = true;
    r.record_file = {};
    if (!now.present) {
        // A pipe or a device under the name is no record, and is never
        // opened: every file of the folder is the user's then.
        struct stat st {};
        if (::lstat(t_made_from_name, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            note(std::string("  Note. ") + t_made_from_name +
                 " is no regular file: every file of the folder is taken as it is.\n");
        return r.record;
    }
    std::string text;
    if (t_read_record_file(text, r.record_file))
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

// The products of what this run started get this run's inputs as sources:
// the results of a driver's run are made from every file the run read and
// did not make (a B-H table read by satmag-n1 alone is a source of the
// field its solver writes).
bool adopt_products(t_made_from_record& rec)
{
    run_state& r = run();
    bool changed = false;
    for (auto& [name, block] : rec.blocks) {
        const std::uint64_t key = t_xxh64(name.data(), name.size());
        const auto was = std::lower_bound(r.before.begin(), r.before.end(), key,
                                          [](const auto& b, std::uint64_t k) { return b.first < k; });
        if ((was != r.before.end() && was->first == key && was->second == block.own) ||
            r.written.contains(name) || r.placed.contains(name))
            continue;
        for (const auto& [source, id] : r.sources) {
            if (source == name || taken_as_is(source) || r.written.contains(source))
                continue;
            const auto has = std::find_if(block.sources.begin(), block.sources.end(),
                                          [&](const t_made_from_source& s) { return s.name == source; });
            if (has == block.sources.end()) {
                block.sources.push_back({source, id});
                changed = true;
            }
        }
        std::sort(block.sources.begin(), block.sources.end(),
                  [](const t_made_from_source& a, const t_made_from_source& b) { return a.name < b.name; });
    }
    return changed;
}

bool is_bare(const char* name);

// Writes the record with the pending changes; false when the folder does
// not take it (the changes' names stay pending, for the failed run's end).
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
    const bool adopted = r.adopting && adopt_products(rec);
    if (r.pending.empty() && !adopted) {
        r.record_loaded = true;
        return true;
    }
    // A file this run hashed and found as its block has it, under a stat
    // key trusted, spares the next reader its read: written with the
    // record when it is written anyway (a run that writes nothing never
    // writes the record for it).
    for (auto& [name, block] : rec.blocks) {
        t_seen_key seen;
        if (t_seen_of(name.c_str(), block.own, seen) && block.seen != seen)
            block.seen = seen;
    }
    // So do the files it read that no program wrote (the user's), each
    // hashed at every start before.
    for (t_seen_file& f : t_seen_files())
        if (is_bare(f.name.c_str()) && f.name != t_made_from_name && !rec.blocks.contains(f.name))
            rec.reads.insert_or_assign(std::move(f.name), t_made_from_read{f.id, f.seen});
    std::erase_if(rec.reads, [&](const auto& e) { return rec.blocks.contains(e.first); });
    // Blocks of files that are gone hold nothing a reader could use: a
    // stat each for a program's few, one pass over the folder's names for
    // a driver's step copies, which make thousands.
    if (rec.blocks.size() + rec.reads.size() <= 64) {
        const auto gone = [](const auto& b) {
            struct stat st {};
            return ::lstat(b.first.c_str(), &st) != 0 && errno == ENOENT;
        };
        std::erase_if(rec.blocks, gone);
        std::erase_if(rec.reads, gone);
    } else if (DIR* dir = ::opendir(".")) {
        std::string buffer;
        const std::vector<std::string_view> names = folder_names(dir, buffer);
        ::closedir(dir);
        const auto gone = [&](const auto& b) {
            return !std::binary_search(names.begin(), names.end(), std::string_view(b.first));
        };
        std::erase_if(rec.blocks, gone);
        std::erase_if(rec.reads, gone);
    }
    if (!t_write_record_file(t_format_made_from(rec), r.record_file))
        return false;
    r.pending.clear();
    r.record_loaded = true;
    return true;
}

// A normal exit writes what is pending; one that cannot (the folder does
// not take it, memory runs out) is a failure, and the results it would
// have recorded go.
void flush_at_exit()
{
    run_state& r = run();
    if (t_fatal::fatal_ending || (r.pending.empty() && !r.adopting))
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
    for (const auto& [name, block] : r.pending) {
        if (!block)
            continue;
        try {
            t_remove_on_failure(name.c_str());
        } catch (...) {
            t_remove_stale(name.c_str());
        }
    }
    const char* error = out_of_memory ? "Error. Can't allocate memory." : "Error. in made-from.txt(w).";
    if (r.log != nullptr) {
        std::fprintf(r.log, "      %s\n", error);
        std::fflush(r.log);
    }
    // The fatal end's line and hooks, but not its exit: exit() called
    // again from an exit hook is undefined. Nothing of the process is left
    // to run but the other exit hooks, which a failed run must not run.
    t_fatal::end_fatal_lines(error, r.log != nullptr ? t_fatal_log_name() : "");
    ::_exit(1);
}

// Takes the blocks as they are before the driver's first start (its own
// are no products of what it starts): at the start, not at its beginning,
// so that a run that starts nothing pays nothing.
void begin_adopting()
{
    run_state& r = run();
    const auto& blocks = record().blocks;
    r.before.reserve(blocks.size());
    for (const auto& [name, block] : blocks)
        r.before.emplace_back(t_xxh64(name.data(), name.size()), block.own);
    std::sort(r.before.begin(), r.before.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    r.adopting = true;
    if (!r.exit_flush)
        r.exit_flush = std::atexit(flush_at_exit) == 0;
}

void set_block(const std::string& name, std::optional<t_made_from_block> block)
{
    run_state& r = run();
    // The file is written, copied to or removed: its identity is another.
    t_identity_unsure(name.c_str());
    r.pending[name] = std::move(block);
    if (!r.exit_flush)
        r.exit_flush = std::atexit(flush_at_exit) == 0;
}

// The block of name as this run sees it: its own changes over rec, the
// folder's.
const t_made_from_block* block_in(const t_made_from_record& rec, const std::string& name)
{
    const auto& pending = run().pending;
    const auto p = pending.find(name);
    if (p != pending.end())
        return p->second ? &*p->second : nullptr;
    const auto it = rec.blocks.find(name);
    return it == rec.blocks.end() ? nullptr : &it->second;
}

const t_made_from_block* block_of(const std::string& name)
{
    return block_in(record(), name);
}

// The read block of a file no program wrote, as the folder's record has it.
const t_made_from_read* read_in(const t_made_from_record& rec, const std::string& name)
{
    const auto it = rec.reads.find(name);
    return it == rec.reads.end() ? nullptr : &it->second;
}

// The identity of the file at path now, taken from b (its block), or for
// a file no program wrote from rd (its read block), without a read when
// the file's stat key is the one held as trusted; fresh as
// t_identify_file_fresh.
bool identify(const char* path, const t_made_from_block* b, t_file_identity& id, bool fresh = false,
              const t_made_from_read* rd = nullptr)
{
    const t_seen_key* seen = b != nullptr && b->seen ? &*b->seen : nullptr;
    const t_file_identity* then = seen != nullptr ? &b->own : nullptr;
    if (b == nullptr && rd != nullptr) {
        seen = &rd->seen;
        then = &rd->own;
    }
    if (fresh)
        return t_identify_file_fresh(path, id, seen, then);
    return seen != nullptr ? t_identify_file_seen(path, id, *seen, *then) : t_identify_file(path, id);
}

// The sources a program takes across from the model before, with the
// reason: checked against their own block, not through the chain of the
// model they come from.
struct crossing_source {
    const char* program;
    const char* source;
    const char* why;
};
constexpr crossing_source crossings[] = {
    {"modelprep", "pw-eresl-struct.tmp",
     "the thermal model takes the eddy-current losses of the model it replaces, whose split "
     "files its own split rewrites (the coupled and the cooling road)"},
};

bool is_crossing(std::string_view program, std::string_view source)
{
    for (const crossing_source& c : crossings)
        if (program == c.program && source == c.source)
            return true;
    return false;
}

// Ends the run naming the earliest stale step.
[[noreturn]] void refuse(const t_chain_stale& s)
{
    FILE* log = run().log;
    if (s.gone)
        t_fail(log,
               "  Error. %s was made by %s from %s, which is gone: run %s again, then the steps "
               "after it.\n",
               s.file.c_str(), s.writer.c_str(), s.source.c_str(), s.rerun.c_str());
    t_fail(log, "  Error. %s was made by %s from another %s: run %s again, then the steps after it.\n",
           s.file.c_str(), s.writer.c_str(), s.source.c_str(), s.rerun.c_str());
}

// The depth of the file found current (0: the user's), by the record rec
// as the caller took it. With notes false, the check of a file gone whose
// block is held: only a stale step counts.
int check_chain(const t_made_from_record& rec, const std::string& name, const t_file_identity& id,
                bool notes = true)
{
    run_state& r = run();
    const t_chain_view view{
        [&rec](const std::string& n) { return block_in(rec, n); },
        [](const std::string& n) { return taken_as_is(n); },
        [&r](const std::string& n) { return r.written.contains(n); }, is_crossing, r.program,
        [&rec](const std::string& n, t_file_identity& id) {
            return identify(n.c_str(), block_in(rec, n), id, true, read_in(rec, n));
        }};
    const t_chain_verdict v = t_check_chain(name, id, view, r.current);
    for (const std::string& line : v.notes)
        if (notes)
            note(line);
    if (v.stale)
        refuse(*v.stale);
    return v.depth;
}

// A file the suite wrote that a failed or refused run removed, its block
// still held: the step that left it so may not be the one that writes it
// (a mesh refused for its delmesh.in leaves no modelprep output). Its
// chain names the earliest step; else the reader says what is missing.
void check_gone(std::string_view name)
{
    const std::string n(name);
    if (n.empty() || taken_as_is(n) || run().written.contains(n))
        return;
    const t_made_from_record& rec = record();
    if (const t_made_from_block* b = block_in(rec, n); b != nullptr) {
        const t_file_identity id = b->own;
        check_chain(rec, n, id, false);
    }
}

void hand_on_as_is()
{
    run_state& r = run();
    std::string joined;
    for (const std::string& n : r.as_is)
        joined += (joined.empty() ? "" : "\n") + n;
    if (joined != r.handed && !in_library_build() && hand_over_to_started(joined))
        r.handed = std::move(joined);
}

} // namespace

void t_records_begin(const char* program, FILE* log, const char* const* inputs)
{
    run_state& r = run();
    r.program = program;
    r.log = log;
    if (log != nullptr)
        for (const std::string& line : r.early_notes)
            std::fputs(line.c_str(), log);
    r.early_notes.clear();
    if (std::getenv(t_as_is_variable) != nullptr)
        note(std::string("  Note. ") + t_as_is_variable +
             " is set in the environment and ignored: only a driver of the suite passes the "
             "files taken as they are.\n");
    inherit_as_is();
    // Whatever starts a program flushes first, as a driver does by hand.
    run_program_before_start(t_records_flush);
    if (inputs != nullptr)
        t_take_inputs(inputs);
}

namespace {

// True for a name recorded as it is given (no folder, nothing the record
// cannot hold): the common case, which needs no string made.
bool is_bare(const char* name)
{
    return std::strpbrk(name, "/\n\r") == nullptr && std::strcmp(name, ".") != 0 &&
           std::strcmp(name, "..") != 0;
}

void set_source(source_map& sources, std::string_view name, const t_file_identity& id)
{
    const auto it = sources.find(name);
    if (it != sources.end())
        it->second = id;
    else
        sources.emplace(name, id);
}

} // namespace

void t_take_input(const char* name)
{
    run_state& r = run();
    if (r.program.empty() || name == nullptr)
        return;
    std::string longer;
    if (!is_bare(name))
        longer = t_record_name(name);
    const std::string_view n = longer.empty() ? std::string_view(is_bare(name) ? name : "")
                                              : std::string_view(longer);
    const char* path = longer.empty() ? name : longer.c_str();
    // A program's steps read the same files again and again.
    if (const auto t = r.taken.find(n); t != r.taken.end() && r.scopes.empty()) {
        t_file_identity now;
        if (t_identity_fresh(path, now) && now == t->second)
            return;
    }
    // A file this run wrote is neither checked nor a source: nothing to
    // identify (the steps of a solver read their own files again and again).
    if (n.empty() || n == t_made_from_name || r.written.contains(n))
        return;
    // Read again and again by a program's steps: a file this run already
    // identified costs no stat until something else may have changed it.
    t_file_identity id;
    const t_made_from_record& rec = record();
    const std::string key(n);
    if (!identify(path, block_in(rec, key), id, true, read_in(rec, key))) {
        if (const auto it = r.sources.find(n); it != r.sources.end())
            r.sources.erase(it);
        if (const auto t = r.taken.find(n); t != r.taken.end())
            r.taken.erase(t);
        check_gone(n);
        return;
    }
    set_source(r.sources, n, id);
    for (auto& scope : r.scopes)
        set_source(scope, n, id);
    const auto seen = r.current.find(n);
    if (!taken_as_is(n) && (seen == r.current.end() || !(seen->second.id == id))) {
        const int depth = check_chain(rec, key, id);
        r.current.insert_or_assign(key, t_chain_current{id, depth});
    }
    if (const auto t = r.taken.find(n); t != r.taken.end())
        t->second = id;
    else
        r.taken.emplace(n, id);
}

void t_take_inputs(const char* const* names)
{
    for (; *names != nullptr; ++names)
        t_take_input(*names);
}

void t_take_opened(FILE* fp, const char* name, const char* mode)
{
    if (mode[0] != 'r' || std::strchr(mode, '+') != nullptr) {
        // Written by the run: an identity it took before is no longer the file's.
        if (!run().program.empty())
            t_identity_unsure(is_bare(name) ? name : t_record_name(name).c_str());
        return;
    }
    if (fp != nullptr) {
        t_take_input(name);
        return;
    }
    const int was = errno;
    if (!run().program.empty() && was == ENOENT)
        check_gone(t_record_name(name));
    errno = was;
}

void t_records_take_as_is(const char* const* names)
{
    run().driver = true;
    inherit_as_is();
    for (; *names != nullptr; ++names)
        add_as_is(*names);
    hand_on_as_is();
}

namespace {

// The block of the result `name` (its record name n), its identity known
// when its writer hashed it on its way out.
void record_result(const std::string& n, const t_file_identity* known)
{
    run_state& r = run();
    if (r.program.empty() || n.empty() || n == t_made_from_name)
        return;
    t_made_from_block block;
    if (known != nullptr)
        block.own = *known;
    else if (!t_identify_file(n.c_str(), block.own)) {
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

} // namespace

void t_record_result(const char* name)
{
    record_result(t_record_name(name), nullptr);
}

void t_record_written(const char* name, const t_file_identity& id)
{
    const std::string n = t_record_name(name);
    // The writer's identity stands for the file while it stays the one
    // written: nothing is read back.
    const bool known = !n.empty() && t_identity_known(n.c_str(), id);
    record_result(n, known ? &id : nullptr);
}

void t_records_log_closed(FILE* log)
{
    if (run().log == log)
        run().log = nullptr;
}

void t_records_flush()
{
    run_state& r = run();
    // A flush comes before a program is started or a library build called:
    // what is written from now on may be a product of this run.
    // What is started may change any file.
    t_identities_unsure();
    if (!r.program.empty() && !r.started) {
        r.started = true;
        if (r.driver && !in_library_build())
            begin_adopting();
    }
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
        const auto it = r.sources.find(t_record_name(*also));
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
    const std::string f = t_record_name(from);
    const std::string t = t_record_name(to);
    if (r.program.empty() || t.empty() || t == t_made_from_name)
        return;
    t_file_identity id;
    const t_made_from_block* block = f.empty() ? nullptr : block_of(f);
    if (block != nullptr && t_identify_file(t.c_str(), id) && block->own == id) {
        r.placed.insert(t);
        t_made_from_block copy = *block;
        copy.seen.reset();   // the original's key, not the copy's
        set_block(t, std::move(copy));
    }
    else if (block_of(t) != nullptr)
        set_block(t, std::nullopt);
}

std::string t_record_writer(const char* name)
{
    const std::string n = t_record_name(name);
    if (n.empty())
        return {};
    // No block, or a size not the block's, settles it without a read: an
    // earlier output removed at a rerun is not hashed only to go.
    const t_made_from_block* block = block_of(n);
    if (block == nullptr)
        return {};
    return t_file_is(n.c_str(), block->own, block->seen ? &*block->seen : nullptr) ? block->writer
                                                                                   : std::string();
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
        set_block(t_record_name(*names), std::nullopt);
    }
}

void t_remove_own_outputs_on_failure(const char* program, const char* const* names)
{
    for (; *names != nullptr; ++names)
        if (t_is_own_output(*names, program))
            t_remove_on_failure(*names);
}

void t_records_reset()
{
    run_state& r = run();
    // What the run recorded so far is kept, and so is what it hands on (a
    // library build's host's).
    t_records_flush();
    r.program.clear();
    r.log = nullptr;
    r.early_notes.clear();
    r.sources.clear();
    r.scopes.clear();
    r.as_is.clear();
    r.inherited = false;
    r.record = {};
    r.pending.clear();
    r.written.clear();
    r.placed.clear();
    r.current.clear();
    r.taken.clear();
    r.record_loaded = false;
    r.before.clear();
    r.started = false;
    r.driver = false;
    r.adopting = false;
    t_identities_forget();
}
