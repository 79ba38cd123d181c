#include "file_identity.hpp"

#include <cerrno>
#include <cstdint>
#include <map>
#include <string_view>

#include <time.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct known_identity {
    t_stat_key key;
    t_file_identity id;
    long long taken_ns = 0;   // when key was taken
    bool fresh = true;   // taken as it is without a stat
};

unsigned long reads = 0;

long long now_ns()
{
    struct timespec ts {};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Looked up by the caller's name as it is: no string made for a lookup.
using identity_map = std::map<std::string, known_identity, std::less<>>;

identity_map& identities()
{
    static identity_map known;
    return known;
}

bool hash_open_file(int fd, t_file_identity& id)
{
    // On the stack and not cleared: a start must not pay for a buffer the
    // size of a large file (the folder's small files are most of a run's).
    unsigned char buf[1 << 16];
    ++reads;
    t_xxh64_stream h;
    std::uint64_t size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        h.update(buf, static_cast<std::size_t>(n));
        size += static_cast<std::uint64_t>(n);
    }
    id = {size, h.digest()};
    return true;
}

void remember(const char* name, const t_stat_key& key, const t_file_identity& id,
              long long taken_ns)
{
    auto& known = identities();
    const auto it = known.find(std::string_view(name));
    if (it != known.end())
        it->second = {key, id, taken_ns, true};
    else
        known.emplace(name, known_identity{key, id, taken_ns, true});
}

// The stat of the current folder, taken once: a run does not change folder
// (t_identities_forget takes it again).
struct stat here_stat {};
bool here_known = false;

const struct stat* here()
{
    if (!here_known)
        here_known = ::stat(".", &here_stat) == 0;
    return here_known ? &here_stat : nullptr;
}

} // namespace

t_stat_key t_stat_key_of(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

namespace {

// size_due: a file of another size is no match, told without a read.
bool identify(const char* name, t_file_identity& id, const t_seen_key* seen,
              const t_file_identity* then, const std::uint64_t* size_due = nullptr)
{
    // A pipe or a device in an input's place is not opened: an open would
    // wait for its writer, or take what its reader is due. A file known
    // already costs its stat alone.
    struct stat path_st {};
    if (::stat(name, &path_st) != 0 || !S_ISREG(path_st.st_mode) ||
        (size_due != nullptr && static_cast<std::uint64_t>(path_st.st_size) != *size_due))
        return false;
    const t_stat_key path_key = t_stat_key_of(path_st);
    auto& known = identities();
    const auto it = known.find(std::string_view(name));
    if (it != known.end() && it->second.key == path_key) {
        id = it->second.id;
        it->second.fresh = true;
        return true;
    }
    if (seen != nullptr && seen->key == path_key && t_seen_trusted(*seen)) {
        id = *then;
        remember(name, path_key, id, seen->taken_ns);
        return true;
    }
    // O_NOCTTY, meaningless on a regular file, marks the record's own reads
    // for the test that compares each program's reads with its sources.
    int fd;
    do
        fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // Swapped for another file between the stat and the open: its own.
    // The time before the key: a write after it stamps the file later.
    const long long taken = now_ns();
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && hash_open_file(fd, id);
    if (ok)
        remember(name, t_stat_key_of(st), id, taken);
    ::close(fd);
    return ok;
}

} // namespace

bool t_identify_file(const char* name, t_file_identity& id)
{
    return identify(name, id, nullptr, nullptr);
}

bool t_identify_file_seen(const char* name, t_file_identity& id, const t_seen_key& seen,
                          const t_file_identity& then)
{
    return identify(name, id, &seen, &then);
}

bool t_file_is(const char* name, const t_file_identity& want, const t_seen_key* seen)
{
    t_file_identity id;
    return identify(name, id, seen, seen != nullptr ? &want : nullptr, &want.size) && id == want;
}

bool t_seen_trusted(const t_seen_key& seen)
{
    return seen.taken_ns - seen.key.ctime_ns >= t_seen_margin_ns;
}

bool t_seen_of(const char* name, const t_file_identity& id, t_seen_key& seen)
{
    const auto& known = identities();
    const auto it = known.find(std::string_view(name));
    if (it == known.end() || !(it->second.id == id))
        return false;
    seen = {it->second.key, it->second.taken_ns};
    return t_seen_trusted(seen);
}

std::vector<t_seen_file> t_seen_files()
{
    std::vector<t_seen_file> files;
    for (const auto& [name, known] : identities()) {
        const t_seen_key seen{known.key, known.taken_ns};
        if (t_seen_trusted(seen))
            files.push_back({name, known.id, seen});
    }
    return files;
}

unsigned long t_identity_reads()
{
    return reads;
}

bool t_identity_known(const char* name, const t_file_identity& id)
{
    struct stat st {};
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) != id.size)
        return false;
    remember(name, t_stat_key_of(st), id, now_ns());
    return true;
}

bool t_identify_file_fresh(const char* name, t_file_identity& id)
{
    return t_identify_file_fresh(name, id, nullptr, nullptr);
}

bool t_identify_file_fresh(const char* name, t_file_identity& id, const t_seen_key* seen,
                           const t_file_identity* then)
{
    return t_identity_fresh(name, id) || identify(name, id, seen, then);
}

bool t_identity_fresh(const char* name, t_file_identity& id)
{
    const auto& known = identities();
    const auto it = known.find(std::string_view(name));
    if (it == known.end() || !it->second.fresh)
        return false;
    id = it->second.id;
    return true;
}

void t_identities_unsure()
{
    for (auto& [name, known] : identities())
        known.fresh = false;
}

void t_identity_unsure(const char* name)
{
    auto& known = identities();
    const auto it = known.find(std::string_view(name));
    if (it != known.end())
        it->second.fresh = false;
}

void t_identities_forget()
{
    identities().clear();
    here_known = false;
}

std::string t_record_name(const char* name)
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
    const struct stat* h = here();
    struct stat there {};
    if (h == nullptr || ::stat(dir.c_str(), &there) != 0 || h->st_dev != there.st_dev ||
        h->st_ino != there.st_ino)
        return {};
    return t_record_name(std::string(n.substr(slash + 1)).c_str());
}
