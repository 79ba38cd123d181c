#include "written_files.hpp"

#include <algorithm>
#include <cerrno>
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

#include "fatal.hpp"
#include "log_lines.hpp"
#include "made_from.hpp"

namespace {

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
    struct stat st {};
    it->known = ::fstat(fileno(fp), &st) == 0;
    it->dev = st.st_dev;
    it->ino = st.st_ino;
}

// An output the folder does not take ends the run with the system's reason.
FILE* open_or_fail(const char* name, const char* mode, FILE* log)
{
    FILE* fp = t_fopen_file(name, mode);
    if (fp == nullptr)
        t_fail_cant_create(log, name, errno);
    return fp;
}

} // namespace

FILE* t_open_output(const char* name, const char* mode, FILE* log)
{
    FILE* fp = open_or_fail(name, mode, log);
    const t_fatal_list_change change;
    open_outputs().push_back({fp, name, false});
    return fp;
}

FILE* t_open_result(const char* name, const char* mode, FILE* log)
{
    // Listed (claimed) before it is created: a signal that comes between
    // the open and the list finds it there.
    t_claim_result(name);
    FILE* fp = open_or_fail(name, mode, log);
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
    if (it == outputs.end()) {
        std::fclose(fp);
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
    if (std::fclose(fp) != 0 || failed) {
        if (result)
            t_remove_stale(name);
        if (error_line != nullptr)
            t_fail(log, "%s", error_line);
        t_fail(log, "      Error. in %s(w).\n", name);
    }
    if (result)
        t_record_result(name);
}

void t_claim_result(const char* name)
{
    t_remove_stale(name);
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
