#include "case_folder.hpp"

#include <cerrno>
#include <climits>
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

// A descriptor of the folder at 3 or above, open across the programs the
// run starts: a closed standard stream must not become the hold.
int open_folder()
{
    int fd = -1;
    do
        fd = ::open(".", O_RDONLY | O_DIRECTORY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        fail_to_take(errno);
    if (fd > STDERR_FILENO)
        return fd;
    const int high = ::fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    if (high < 0)
        fail_to_take(error);
    return high;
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

// The descriptor the starter of this program named, when it is open on
// this folder (-1 otherwise).
int named_descriptor(const struct stat& folder)
{
    const char* text = std::getenv(t_case_folder_variable);
    if (text == nullptr || *text < '0' || *text > '9')
        return -1;
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0 || fd > INT_MAX)
        return -1;
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISDIR(st.st_mode) || !same_file(st, folder))
        return -1;
    return static_cast<int>(fd);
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

// A process other than this one that holds the folder's lock through a
// descriptor of its own (0 when none is seen). The lock table names the
// process that took the lock, which may have ended (a killed driver) while
// a program it started still holds the folder through the inherited
// descriptor.
long inheritor_pid(const struct stat& folder)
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
            if (fe->d_name[0] != '.' && ::stat(link, &st) == 0 && S_ISDIR(st.st_mode) &&
                same_file(st, folder) && holds_through(pid, fe->d_name))
                found = pid;
        }
        ::closedir(fds);
    }
    ::closedir(proc);
    return found;
}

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

} // namespace

void t_hold_case_folder()
{
    struct stat folder {};
    if (::stat(".", &folder) != 0)
        fail_to_take(errno);
    // Read before the variable names this run's own descriptor.
    const int named = named_descriptor(folder);
    // A descriptor of its own first: when it takes the lock, nobody held
    // the folder, and a descriptor the environment names holds nothing.
    const int own = open_folder();
    pass_down(own);
    if (try_lock(own))
        return;
    // Held: this run goes on only under the hold of the run that started
    // it, whose descriptor is the one that holds the lock (flock takes a
    // lock again through the description that has it).
    if (named >= 0 && try_lock(named)) {
        ::close(own);
        pass_down(named);
        return;
    }
    // Or under a hold taken by hand for it (flock(1)), which its own
    // programs then share.
    const int inherited = inherited_holder(folder, own);
    if (inherited >= 0) {
        ::close(own);
        pass_down(inherited);
        return;
    }
    refuse(folder);
}
