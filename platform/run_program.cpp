#include "run_program.hpp"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "copy_file.hpp"

namespace {

// The program being waited for (0: none), for a signal's end to stop. It
// leads a process group of its own, whose number is its own.
volatile sig_atomic_t started_pid = 0;

// The signals that stop a run, blocked while started_pid and the child
// that it names disagree.
constexpr int stop_signals[] = {SIGHUP, SIGINT, SIGPIPE, SIGQUIT, SIGTERM};

sigset_t stop_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : stop_signals)
        sigaddset(&set, sig);
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    return set;
}

// The disposition fn (a handler, SIG_DFL or SIG_IGN) for sig; safe in a
// handler.
void set_action(int sig, void (*fn)(int))
{
    struct sigaction act {};
    act.sa_handler = fn;
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    ::sigaction(sig, &act, nullptr);
}

bool is_ignored(const struct sigaction& a)
{
    return (a.sa_flags & SA_SIGINFO) == 0 && a.sa_handler == SIG_IGN;
}

void default_unless_ignored(int sig)
{
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    if (!is_ignored(now))
        set_action(sig, SIG_DFL);
}

// In the child before exec: the stopping signals at their defaults, as
// the started program finds them at its own start.
void reset_stop_signals()
{
    for (int sig : stop_signals)
        default_unless_ignored(sig);
    default_unless_ignored(SIGTSTP);
    default_unless_ignored(SIGCONT);
    // Out of the terminal's foreground group, a write to the terminal
    // (stty tostop) or a read from it would stop the program while its
    // starter waits; the write goes through, the read fails.
    set_action(SIGTTOU, SIG_IGN);
    set_action(SIGTTIN, SIG_IGN);
}

// Ctrl-Z reaches the terminal's foreground group, which the started program
// has left: the starter hands the stop on to its group and stops, and
// hands the continue on as it is continued.
struct sigaction before_tstp, before_cont;
bool job_control_held = false;

void on_tstp(int)
{
    const int saved_errno = errno;
    const pid_t pid = started_pid;
    if (pid > 0)
        ::kill(-pid, SIGTSTP);
    // Stops this process as the handler returns; SIGCONT puts it back.
    set_action(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    errno = saved_errno;
}

void on_cont(int)
{
    const int saved_errno = errno;
    set_action(SIGTSTP, on_tstp);
    const pid_t pid = started_pid;
    if (pid > 0)
        ::kill(-pid, SIGCONT);
    errno = saved_errno;
}

// Called with the signals blocked.
void hold_job_control()
{
    ::sigaction(SIGTSTP, nullptr, &before_tstp);
    ::sigaction(SIGCONT, nullptr, &before_cont);
    // A stop the run was started with ignored stays ignored.
    if (is_ignored(before_tstp))
        return;
    set_action(SIGCONT, on_cont);
    set_action(SIGTSTP, on_tstp);
    job_control_held = true;
}

void release_job_control()
{
    if (!job_control_held)
        return;
    ::sigaction(SIGTSTP, &before_tstp, nullptr);
    ::sigaction(SIGCONT, &before_cont, nullptr);
    job_control_held = false;
}

// The child's status once it has ended, reaped only while the signals are
// blocked, so that a handler never signals a number the system gave again.
int wait_for(pid_t pid, int& status)
{
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0)
        if (errno != EINTR)
            return -1;
    const sigset_t stops = stop_set();
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &stops, &old);
    started_pid = 0;
    const pid_t got = ::waitpid(pid, &status, 0);
    release_job_control();
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return got == pid ? 0 : -1;
}

bool is_executable_file(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string self_directory()
{
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buf.data(), static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::vector<std::string> split_blanks(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// The errno the child's exec failed with, through a pipe that the exec
// closes: 0 when the program started.
int exec_error(int fd)
{
    int error = 0;
    ssize_t got = 0;
    while ((got = ::read(fd, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(fd);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

std::string program_name(const std::string& command_line)
{
    std::vector<std::string> words = split_blanks(command_line);
    return words.empty() ? std::string{} : words[0];
}

// The log the run wrote: there, and changed since the start.
bool written_since(const std::string& name, const timespec& since)
{
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (since.tv_sec == 0 && since.tv_nsec == 0)
        return true;
    return st.st_mtim.tv_sec > since.tv_sec ||
           (st.st_mtim.tv_sec == since.tv_sec && st.st_mtim.tv_nsec >= since.tv_nsec);
}

// The hand-over: a sealed memfd of this name at hand_over_fd. A memfd
// cannot be made from a shell, and once sealed nobody changes it: what a
// started program finds there its starter made (an environment variable
// is kept by any shell or script that once saw it).
constexpr char hand_over_name[] = "selka-taken-as-is";
constexpr int hand_over_seals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
// hand_over_fd is this process's hand-over, to be kept open in a child.
bool hand_over_held = false;

void (*before_start)() = nullptr;

bool is_hand_over(int fd)
{
    if (::fcntl(fd, F_GET_SEALS) != hand_over_seals)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    char link[128];
    const ssize_t n = ::readlink(path, link, sizeof link - 1);
    if (n <= 0)
        return false;
    link[n] = '\0';
    const std::string want = std::string("/memfd:") + hand_over_name + " (deleted)";
    return want == link;
}

} // namespace

void run_program_before_start(void (*fn)())
{
    before_start = fn;
}

bool hand_over_to_started(const std::string& text)
{
    if (text.empty()) {
        if (hand_over_held)
            ::close(hand_over_fd);
        hand_over_held = false;
        return true;
    }
    const int fd = ::memfd_create(hand_over_name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return false;
    // In place at the fixed number (whatever else this process had there
    // is never one of the suite's): a library build in process finds it
    // there as a started program does.
    const bool ok = write_all(fd, text.data(), text.size()) && ::fcntl(fd, F_ADD_SEALS, hand_over_seals) == 0 &&
                    ::dup3(fd, hand_over_fd, O_CLOEXEC) == hand_over_fd;
    ::close(fd);
    // A list that could not be set takes the one before along: a started
    // program never finds another run's list.
    if (!ok && hand_over_held)
        ::close(hand_over_fd);
    hand_over_held = ok;
    return ok;
}

bool handed_over(std::string& text)
{
    text.clear();
    if (!is_hand_over(hand_over_fd))
        return false;
    struct stat st {};
    if (::fstat(hand_over_fd, &st) != 0)
        return false;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
        // pread: the offset is shared with the starter and its other children.
        const ssize_t n = ::pread(hand_over_fd, text.data() + got, text.size() - got,
                                  static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    // Not inherited by what this program starts in another way; run_program
    // hands it on.
    ::fcntl(hand_over_fd, F_SETFD, FD_CLOEXEC);
    hand_over_held = true;
    return true;
}

std::string find_program(const std::string& name_in)
{
    std::string name = name_in;
    const std::string exe = ".exe";
    if (name.size() > exe.size() &&
        name.compare(name.size() - exe.size(), exe.size(), exe) == 0)
        name.resize(name.size() - exe.size());
    if (name.empty() || name.find('/') != std::string::npos)
        return {};

    std::string dir = self_directory();
    if (!dir.empty() && is_executable_file(dir + "/" + name))
        return dir + "/" + name;

    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return {};
    std::string entries(path);
    std::size_t start = 0;
    while (start <= entries.size()) {
        std::size_t end = entries.find(':', start);
        if (end == std::string::npos)
            end = entries.size();
        std::string entry = entries.substr(start, end - start);
        // Relative entries would make the work folder a search place.
        if (!entry.empty() && entry[0] == '/' && is_executable_file(entry + "/" + name))
            return entry + "/" + name;
        start = end + 1;
    }
    return {};
}

program_end run_program(const std::string& command_line)
{
    program_end end;
    end.command = command_line;
    // The coarse clock is the one file times are taken from.
    ::clock_gettime(CLOCK_REALTIME_COARSE, &end.started);
    std::vector<std::string> words = split_blanks(command_line);
    std::string program = words.empty() ? std::string{} : find_program(words[0]);
    if (program.empty()) {
        end.not_found = true;
        end.status = 127;
        return end;
    }

    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::size_t i = 1; i < words.size(); ++i)
        argv.push_back(words[i].data());
    argv.push_back(nullptr);

    if (before_start != nullptr)
        before_start();
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        end.start_error = errno;
        end.status = 127;
        return end;
    }
    std::fflush(nullptr);
    const sigset_t stops = stop_set();
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &stops, &old);
    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // It dies with its starter, however that ends (a kill -9 of the
        // starter alone, or of its group, which this one has left); a starter
        // gone already before the request is seen by its parent's number.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
            // Told as a start that failed, not as the program's status.
            const int error = errno != 0 ? errno : ESRCH;
            [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        // A group of its own, made on both sides before either goes on, so
        // that a stop reaches whatever it starts in turn.
        ::setpgid(0, 0);
        if (hand_over_held)
            ::fcntl(hand_over_fd, F_SETFD, 0);
        reset_stop_signals();
        // SIGQUIT stays blocked through the exec, until the program's
        // handler is in place: at its default it would dump a core into
        // the folder.
        sigset_t child_mask = old;
        sigaddset(&child_mask, SIGQUIT);
        ::pthread_sigmask(SIG_SETMASK, &child_mask, nullptr);
        ::execv(program.c_str(), argv.data());
        const int error = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    const int fork_error = errno;
    if (pid > 0) {
        ::setpgid(pid, pid);
        started_pid = pid;
        hold_job_control();
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        end.start_error = fork_error;
        end.status = 127;
        return end;
    }
    end.start_error = exec_error(report[0]);
    int status = 0;
    if (wait_for(pid, status) != 0 || end.start_error != 0) {
        end.status = 127;
        return end;
    }
    if (WIFEXITED(status)) {
        end.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        end.status = 128 + end.signal;
    } else {
        end.status = 127;
    }
    return end;
}

std::string started_program_end(const program_end& end, const char* log_name)
{
    const std::string name = program_name(end.command);
    std::string line = "             " + name;
    if (end.not_found)
        return line + " could not be started: no such program beside " +
               program_invocation_short_name + " or in the folders of PATH";
    if (end.start_error != 0)
        return line + " could not be started: " + std::strerror(end.start_error);
    if (end.signal != 0) {
        const char* abbrev = ::sigabbrev_np(end.signal);
        const char* what = ::strsignal(end.signal);
        return line + " was ended by signal " + std::to_string(end.signal) + " (SIG" +
               (abbrev != nullptr ? abbrev : "?") + ", " + (what != nullptr ? what : "") + ")";
    }
    line += " ended with status " + std::to_string(end.status);
    std::string log;
    if (log_name != nullptr) {
        log = log_name;
    } else {
        log = name;
        const std::string exe = ".exe";
        if (log.size() > exe.size() && log.compare(log.size() - exe.size(), exe.size(), exe) == 0)
            log.resize(log.size() - exe.size());
        log += ".log";
    }
    if (written_since(log, end.started))
        line += ": see " + log;
    return line;
}

void end_started_program(int sig)
{
    const pid_t pid = started_pid;
    if (pid <= 0)
        return;
    // The group; the program alone should its group not be made yet.
    if (::kill(-pid, sig) != 0)
        ::kill(pid, sig);
    // A program stopped by Ctrl-Z acts on the signal once it goes on.
    ::kill(-pid, SIGCONT);
    bool reaped = false;
    for (int k = 0; k < 500; ++k) {
        if (!reaped) {
            int status = 0;
            const pid_t got = ::waitpid(pid, &status, WNOHANG);
            reaped = got == pid || (got < 0 && errno == ECHILD);
        }
        // Whatever it started in its group has ended too.
        if (reaped && ::kill(-pid, 0) != 0 && errno == ESRCH)
            return;
        ::poll(nullptr, 0, 10);
    }
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (!reaped && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The rest of the group dies as the signal reaches it; one that stays
    // a zombie (no first process that reaps it) holds nothing.
    for (int k = 0; k < 100 && !(::kill(-pid, 0) != 0 && errno == ESRCH); ++k)
        ::poll(nullptr, 0, 10);
}
