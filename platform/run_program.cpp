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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program being waited for (0: none), for a signal's end to stop.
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
    return set;
}

// In the child before exec: the stopping signals at their defaults, as
// the started program finds them at its own start.
void reset_stop_signals()
{
    for (int sig : stop_signals) {
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        if ((now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN)
            continue;
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(sig, &dfl, nullptr);
    }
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

// How the last run_program call ended, for its starter's error line.
struct last_start {
    std::string command;
    bool not_found = false;
    int start_error = 0;   // errno of a start that failed
    int signal = 0;        // the signal that ended it
    int status = 0;        // run_program's result
    timespec started{};
};
last_start last;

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

int finish(int status)
{
    last.status = status;
    return status;
}

std::string program_name(const std::string& command_line)
{
    std::vector<std::string> words = split_blanks(command_line);
    return words.empty() ? std::string{} : words[0];
}

// The log the run wrote: there, and changed since the start.
bool written_since(const std::string& name, const timespec* since)
{
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (since == nullptr)
        return true;
    return st.st_mtim.tv_sec > since->tv_sec ||
           (st.st_mtim.tv_sec == since->tv_sec && st.st_mtim.tv_nsec >= since->tv_nsec);
}

} // namespace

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

int run_program(const std::string& command_line)
{
    last = last_start{};
    last.command = command_line;
    // The coarse clock is the one file times are taken from.
    ::clock_gettime(CLOCK_REALTIME_COARSE, &last.started);
    std::vector<std::string> words = split_blanks(command_line);
    std::string program = words.empty() ? std::string{} : find_program(words[0]);
    if (program.empty()) {
        last.not_found = true;
        return finish(127);
    }

    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::size_t i = 1; i < words.size(); ++i)
        argv.push_back(words[i].data());
    argv.push_back(nullptr);

    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        last.start_error = errno;
        return finish(127);
    }
    std::fflush(nullptr);
    const sigset_t stops = stop_set();
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &stops, &old);
    pid_t pid = ::fork();
    if (pid == 0) {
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
    if (pid > 0)
        started_pid = pid;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        last.start_error = fork_error;
        return finish(127);
    }
    last.start_error = exec_error(report[0]);
    int status = 0;
    if (wait_for(pid, status) != 0)
        return finish(127);
    if (last.start_error != 0)
        return finish(127);
    if (WIFEXITED(status))
        return finish(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        last.signal = WTERMSIG(status);
        return finish(128 + last.signal);
    }
    return finish(127);
}

std::string started_program_end(const std::string& command_line, int status,
                                const char* log_name)
{
    const bool ours = last.command == command_line && last.status == status;
    const std::string name = program_name(command_line);
    std::string line = "             " + name;
    if (ours && last.not_found)
        return line + " could not be started: no such program beside " +
               program_invocation_short_name + " or in the folders of PATH";
    if (ours && last.start_error != 0)
        return line + " could not be started: " + std::strerror(last.start_error);
    if (ours && last.signal != 0) {
        const char* abbrev = ::sigabbrev_np(last.signal);
        const char* what = ::strsignal(last.signal);
        return line + " was ended by signal " + std::to_string(last.signal) + " (SIG" +
               (abbrev != nullptr ? abbrev : "?") + ", " + (what != nullptr ? what : "") + ")";
    }
    line += " ended with status " + std::to_string(status);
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
    if (written_since(log, ours ? &last.started : nullptr))
        line += ": see " + log;
    return line;
}

bool started_program_not_found(const std::string& command_line)
{
    return last.command == command_line && last.not_found;
}

void end_started_program(int sig)
{
    const pid_t pid = started_pid;
    if (pid <= 0)
        return;
    ::kill(pid, sig);
    const timespec tick{0, 10 * 1000 * 1000};
    for (int k = 0; k < 500; ++k) {
        int status = 0;
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid || (got < 0 && errno != EINTR))
            return;
        ::nanosleep(&tick, nullptr);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}
