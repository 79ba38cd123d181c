#include "run_program.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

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
    std::vector<std::string> words = split_blanks(command_line);
    if (words.empty())
        return 127;
    std::string program = find_program(words[0]);
    if (program.empty())
        return 127;

    std::vector<char*> argv;
    argv.push_back(program.data());
    for (std::size_t i = 1; i < words.size(); ++i)
        argv.push_back(words[i].data());
    argv.push_back(nullptr);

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
        ::_exit(127);
    }
    if (pid > 0)
        started_pid = pid;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0)
        return 127;
    int status = 0;
    if (wait_for(pid, status) != 0)
        return 127;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 127;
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
