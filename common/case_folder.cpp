#include "case_folder.hpp"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "fatal.hpp"

// The lock is on the folder, not on a file in it: it leaves nothing behind,
// needs no write permission, cannot be removed under a run, and a
// directory's flock is the kernel's own on every file system (local to the
// machine on a network mount).
//
// The lock admits every process that has the descriptor holding it, and a
// hold taken by hand (flock(1)) is shared by all the processes its command
// starts. So each admitted process claims the run too, with a lock the
// kernel releases as the claimant ends: a flock on a file of this user's
// claims folder (outside the case folder, where no other user can make or
// hold one), named after the folder and a level. A second process that
// would share the hold finds the level's lock taken. The programs a run
// starts claim the level below their starter's claim, which the starter
// holds while it waits for them.

namespace {

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Kept in the fixed buffers below: the refusal may come before anything
// else the program has set up.
char folder_path[4096];
char message[4096 + 512];

const char* folder_text()
{
    return ::getcwd(folder_path, sizeof folder_path) != nullptr ? folder_path : ".";
}

[[noreturn]] void fail_to_take(int error)
{
    std::snprintf(message, sizeof message, "Error. Can't take the folder %s for the run (%s).",
                  folder_text(), std::strerror(error));
    t_exit_fatal(message);
}

// fd moved to 3 or above, open across the programs the run starts: a
// closed standard stream must not become the hold or the claim.
int above_standard_streams(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int high = ::fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    if (high < 0)
        fail_to_take(error);
    return high;
}

// A descriptor of the folder.
int open_folder()
{
    int fd = -1;
    do
        fd = ::open(".", O_RDONLY | O_DIRECTORY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fail_to_take(errno);
    return above_standard_streams(fd);
}

// flock without waiting: true when taken, false when another holds it.
bool try_lock(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EWOULDBLOCK)
            return false;
        if (errno != EINTR)
            fail_to_take(errno);
    }
}

// The descriptor number the environment variable gives (-1: none).
int descriptor_named_by(const char* variable)
{
    const char* text = std::getenv(variable);
    if (text == nullptr || *text < '0' || *text > '9')
        return -1;
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0 || fd > INT_MAX)
        return -1;
    return static_cast<int>(fd);
}

// The descriptor the starter of this program named, when it is open on
// this folder (-1 otherwise).
int named_descriptor(const struct stat& folder)
{
    const int fd = descriptor_named_by(t_case_folder_variable);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || !same_file(st, folder))
        return -1;
    return fd;
}

// A descriptor of the folder that this program was started with and
// through which the folder's lock is held, as flock(1) passes its own to
// the command it runs ("flock . timeloop"); -1 when none. flock takes the
// lock again only through the open file description that holds it, so a
// descriptor that merely shares the folder takes nothing. Read from
// /proc/self/fd: without it only the named descriptor counts.
int inherited_holder(const struct stat& folder, int own)
{
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr && errno == ENOMEM)
        t_exit_out_of_memory();
    if (fds == nullptr)
        return -1;
    int found = -1;
    while (found < 0) {
        const struct dirent* e = ::readdir(fds);
        if (e == nullptr)
            break;
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (*end != '\0' || end == e->d_name || fd < 0 || fd > INT_MAX || fd == own ||
            fd == ::dirfd(fds))
            continue;
        struct stat st {};
        if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISDIR(st.st_mode) ||
            !same_file(st, folder))
            continue;
        int taken = -1;
        do
            taken = ::flock(static_cast<int>(fd), LOCK_EX | LOCK_NB);
        while (taken != 0 && errno == EINTR);
        if (taken == 0)
            found = static_cast<int>(fd);
    }
    ::closedir(fds);
    return found;
}

// The process that holds the folder's lock, from the kernel's table of
// locks (0 when it does not say: another machine, another pid namespace).
long holder_pid(const struct stat& folder)
{
    FILE* fp = std::fopen("/proc/locks", "re");
    if (fp == nullptr)
        return 0;
    long found = 0;
    char line[512];
    while (found == 0 && std::fgets(line, sizeof line, fp) != nullptr) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line
        // has "->" in place of the kind.
        char kind[16];
        long pid = 0;
        unsigned maj = 0, min = 0;
        unsigned long ino = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%lu", kind, &pid, &maj, &min, &ino) ==
                5 &&
            std::strcmp(kind, "FLOCK") == 0 && maj == major(folder.st_dev) &&
            min == minor(folder.st_dev) && ino == folder.st_ino && pid > 0)
            found = pid;
    }
    std::fclose(fp);
    return found;
}

// The program name of process pid ("" when it cannot be told).
void program_of(long pid, char* name, std::size_t size)
{
    name[0] = '\0';
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/comm", pid);
    FILE* fp = std::fopen(path, "re");
    if (fp == nullptr)
        return;
    if (std::fgets(name, static_cast<int>(size), fp) == nullptr)
        name[0] = '\0';
    std::fclose(fp);
    name[std::strcspn(name, "\n")] = '\0';
}

// Whether the open descriptor fd of process pid, a descriptor of the folder,
// is one through which the folder's lock is held ("lock:" lines of fdinfo).
bool holds_through(long pid, const char* fd)
{
    char path[320];
    std::snprintf(path, sizeof path, "/proc/%ld/fdinfo/%s", pid, fd);
    FILE* fp = std::fopen(path, "re");
    if (fp == nullptr)
        return false;
    bool held = false;
    char line[512];
    while (!held && std::fgets(line, sizeof line, fp) != nullptr)
        held = std::strncmp(line, "lock:", 5) == 0 && std::strstr(line, "FLOCK") != nullptr;
    std::fclose(fp);
    return held;
}

// The first process other than this one with an open descriptor that
// match(pid, fd name, link target's stat, what) takes (0 when none is seen).
template <class Match>
long first_process_with(Match match)
{
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return 0;
    const long self = static_cast<long>(::getpid());
    long found = 0;
    while (found == 0) {
        const struct dirent* pe = ::readdir(proc);
        if (pe == nullptr)
            break;
        char* end = nullptr;
        const long pid = std::strtol(pe->d_name, &end, 10);
        if (*end != '\0' || pid <= 0 || pid == self)
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/fd", pid);
        DIR* fds = ::opendir(path);
        if (fds == nullptr)
            continue;
        while (found == 0) {
            const struct dirent* fe = ::readdir(fds);
            if (fe == nullptr)
                break;
            char link[320];
            std::snprintf(link, sizeof link, "/proc/%ld/fd/%s", pid, fe->d_name);
            struct stat st {};
            if (fe->d_name[0] != '.' && ::stat(link, &st) == 0 && match(pid, fe->d_name, st))
                found = pid;
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return found;
}

// A process other than this one that holds the lock of file (the folder,
// a claim) through a descriptor of its own (0 when none is seen). The lock
// table names the process that took the lock, which may have ended (a
// killed driver) while a program it started still holds it through the
// inherited descriptor.
long inheritor_pid(const struct stat& file)
{
    return first_process_with([&](long pid, const char* fd, const struct stat& st) {
        return same_file(st, file) && holds_through(pid, fd);
    });
}

// The refusal naming process pid (0, or a name it cannot tell: "another
// program").
[[noreturn]] void refuse_naming(long pid, const char* holder)
{
    const char* path = folder_text();
    if (holder[0] != '\0')
        std::snprintf(message, sizeof message,
                      "Error. The folder %s is in use by %s (process %ld): one run at a time in "
                      "a case folder.",
                      path, holder, pid);
    else
        std::snprintf(message, sizeof message,
                      "Error. The folder %s is in use by another program: one run at a time in "
                      "a case folder.",
                      path);
    t_exit_fatal(message);
}

// The refusal naming the holder of the lock of file (the folder, a claim).
[[noreturn]] void refuse(const struct stat& folder)
{
    long pid = holder_pid(folder);
    char holder[64] = "";
    if (pid > 0)
        program_of(pid, holder, sizeof holder);
    if (holder[0] == '\0') {
        pid = inheritor_pid(folder);
        if (pid > 0)
            program_of(pid, holder, sizeof holder);
    }
    refuse_naming(pid, holder);
}

// "SELKA_CASE_FOLDER_FD=<fd>" for the programs the run starts. The
// environment keeps the text itself: put in before the lock is tried and
// only rewritten after, so that nothing needs the heap once the run holds
// the folder (memory that runs out then must find the earlier results
// already gone, which the run removes next).
char variable_text[64];
bool variable_placed = false;

void pass_down(int fd)
{
    std::snprintf(variable_text, sizeof variable_text, "%s=%d", t_case_folder_variable, fd);
    if (!variable_placed && ::putenv(variable_text) != 0)
        t_exit_out_of_memory();
    variable_placed = true;
}

// The folder of this user's claims, which no other user can enter or fill:
// $XDG_RUNTIME_DIR/selka, else ${TMPDIR:-/tmp}/selka-<uid>, else
// $HOME/.cache/selka-claims, each made 0700 and taken only while it is a
// directory (no link) of this user that nobody else may enter. The
// programs that share a hold have the same environment, so they take the
// same one. -1 when none is.
char claims_path[4096];

int private_folder(const char* path, struct stat& st)
{
    if (std::snprintf(claims_path, sizeof claims_path, "%s", path) >=
        static_cast<int>(sizeof claims_path))
        return -1;
    // Made the first time only: a mkdir that finds it costs a look-up too.
    int fd = -1;
    for (bool made = false;;) {
        do
            fd = ::open(claims_path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != ENOENT || made)
            break;
        ::mkdir(claims_path, 0700);
        made = true;
    }
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
                    (st.st_mode & 077) != 0)) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// The claims folder's descriptor, its stat in st.
int claims_folder(struct stat& st)
{
    char path[4096];
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' &&
        std::snprintf(path, sizeof path, "%s/selka", runtime) < static_cast<int>(sizeof path))
        if (const int fd = private_folder(path, st); fd >= 0)
            return fd;
    const char* tmp = std::getenv("TMPDIR");
    if (tmp == nullptr || tmp[0] != '/')
        tmp = "/tmp";
    std::snprintf(path, sizeof path, "%s/selka-%lu", tmp, static_cast<unsigned long>(::geteuid()));
    if (const int fd = private_folder(path, st); fd >= 0)
        return fd;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/' &&
        std::snprintf(path, sizeof path, "%s/.cache", home) < static_cast<int>(sizeof path)) {
        ::mkdir(path, 0700);
        std::snprintf(path, sizeof path, "%s/.cache/selka-claims", home);
        if (const int fd = private_folder(path, st); fd >= 0)
            return fd;
    }
    return -1;
}

// "case-<dev>-<inode>-" and the level: a claim's file in the claims folder.
int claim_prefix(const struct stat& folder, char* out, std::size_t size)
{
    return std::snprintf(out, size, "case-%llx-%llx-",
                         static_cast<unsigned long long>(folder.st_dev),
                         static_cast<unsigned long long>(folder.st_ino));
}

// The level of the claim that fd holds open when it is one of this
// folder's, a file of the claims folder (-1 otherwise).
long claim_level_of(int fd, const struct stat& folder, const struct stat& claims)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return -1;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return -1;
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return -1;
    char prefix[128];
    const std::size_t head = static_cast<std::size_t>(claim_prefix(folder, prefix, sizeof prefix));
    const char* name = slash + 1;
    if (std::strncmp(name, prefix, head) != 0 || name[head] < '0' || name[head] > '9')
        return -1;
    char* end = nullptr;
    errno = 0;
    const long level = std::strtol(name + head, &end, 10);
    if (*end != '\0' || errno != 0 || level < 0 || level >= LONG_MAX - 1)
        return -1;
    *slash = '\0';
    struct stat dir {};
    return ::stat(path[0] == '\0' ? "/" : path, &dir) == 0 && same_file(dir, claims) ? level : -1;
}

// The claim the starter passed down: the deepest claim of this folder among
// the descriptors this process was started with (each starter's stays open
// across the programs it starts); -1 when there is none. Read with
// getdents64 into a buffer of the stack: nothing is allocated before the
// run holds the folder but the variable's place.
long inherited_level(const struct stat& folder, const struct stat& claims)
{
    int dir = -1;
    do
        dir = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (dir < 0 && errno == EINTR);
    if (dir < 0)
        return -1;
    long deepest = -1;
    alignas(struct dirent64) char buf[4096];
    for (ssize_t got; (got = ::getdents64(dir, buf, sizeof buf)) > 0;)
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
            at += e->d_reclen;
            char* end = nullptr;
            const long fd = std::strtol(e->d_name, &end, 10);
            if (*end != '\0' || end == e->d_name || fd < 0 || fd > INT_MAX || fd == dir)
                continue;
            const long level = claim_level_of(static_cast<int>(fd), folder, claims);
            if (level > deepest)
                deepest = level;
        }
    ::close(dir);
    return deepest;
}

// Claims the run at the level below the claim the starter passed down (0
// without one): an exclusive flock on a fresh open of the level's file in
// the claims folder, left open across the programs the run starts. Only
// this user can make or open a file there, so no other user's process can
// hold a claim of this user's runs. A claim already taken refuses this
// process, naming its holder.
// The claim's file, removed as the run ends normally: a file of a
// folder's claim that is gone is made again by the next claim.
char claim_path[4096 + 160];
struct stat claim_held {};
long claimed_level = -1;

void remove_claim_file()
{
    struct stat st {};
    if (::lstat(claim_path, &st) == 0 && same_file(st, claim_held))
        ::unlink(claim_path);
}

// under_a_run: the starter named a descriptor of this folder, as a run of
// the suite does for the programs it starts; no other can have passed a
// claim down, and the descriptors are not searched for one.
void claim_run(const struct stat& folder, bool under_a_run)
{
    struct stat claims {};
    const int dir = claims_folder(claims);
    if (dir < 0)
        fail_to_take(EACCES);
    const long level = (under_a_run ? inherited_level(folder, claims) : -1) + 1;
    char name[128];
    const int head = claim_prefix(folder, name, sizeof name);
    std::snprintf(name + head, sizeof name - static_cast<std::size_t>(head), "%ld", level);
    // A lock taken on a file that its holder removed as it ended is no
    // claim: the lock counts once the name still gives the locked file.
    for (int attempt = 0;; ++attempt) {
        int fd = -1;
        do
            fd = ::openat(dir, name, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            const int error = errno;
            ::close(dir);
            fail_to_take(error);
        }
        fd = above_standard_streams(fd);
        struct stat held {};
        const bool known = ::fstat(fd, &held) == 0;
        if (!try_lock(fd)) {
            ::close(fd);
            ::close(dir);
            if (!known)
                refuse_naming(0, "");
            refuse(held);
        }
        struct stat now {};
        if (known && ::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            same_file(now, held)) {
            ::close(dir);
            std::snprintf(claim_path, sizeof claim_path, "%s/%s", claims_path, name);
            claim_held = held;
            claimed_level = level;
            std::atexit(remove_claim_file);
            return;
        }
        ::close(fd);
        if (attempt == 16) {
            ::close(dir);
            fail_to_take(EAGAIN);
        }
    }
}

} // namespace

namespace {

// The folder's lock for this run, through a descriptor passed down, or the
// refusal. True when the starter named a descriptor of the folder.
bool take_lock(const struct stat& folder)
{
    // Read before the variable names this run's own descriptor.
    const int named = named_descriptor(folder);
    // A descriptor of its own first: when it takes the lock, nobody held
    // the folder, and a descriptor the environment names holds nothing.
    const int own = open_folder();
    pass_down(own);
    if (try_lock(own))
        return named >= 0;
    // Held: this run goes on only under the hold of the run that started
    // it, whose descriptor is the one that holds the lock (flock takes a
    // lock again through the description that has it).
    if (named >= 0 && try_lock(named)) {
        ::close(own);
        pass_down(named);
        return true;
    }
    // Or under a hold taken by hand for it (flock(1)), which its own
    // programs then share.
    const int inherited = inherited_holder(folder, own);
    if (inherited >= 0) {
        ::close(own);
        pass_down(inherited);
        return named >= 0;
    }
    refuse(folder);
}

} // namespace

void t_hold_case_folder()
{
    struct stat folder {};
    if (::stat(".", &folder) != 0)
        fail_to_take(errno);
    claim_run(folder, take_lock(folder));
}

bool t_started_by_a_run()
{
    return claimed_level > 0;
}
