/*
 * Starts programs with posix_spawn, collects their exit status and output, and compares a folder
 * before and after a run. A Started carries the pid and the two capture files from start_in to
 * finish, which reaps the child and only then reads them, so a Started can be finished once. The
 * folder's hold is an flock on the directory itself, which TestHold takes and wait_until_free
 * probes.
 */
#include "case_folder_fixture.hpp"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "work_folder.hpp"

extern char** environ;

namespace casefolder_test {

namespace {

// A file that can't be opened gives an empty string, the same as an empty file.
std::string read_all(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

long long ns_of(const struct timespec& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The test's environment with `extra` put over it.
std::vector<std::string> environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    for (const std::string& x : extra) {
        // The name keeps its '=', so "PATH=x" replaces PATH but not PATH_EXTRA. Each entry needs
        // an '=': without one the name is empty and matches every variable.
        const std::string name = x.substr(0, x.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        env.push_back(x);
    }
    return env;
}

// Numbers the capture files, so that runs sharing one capture folder write to out-1 and out-2, not
// over each other.
int unique_capture = 0;

} // namespace

Started start_in(const fs::path& dir, const std::vector<std::string>& argv,
                 const std::vector<std::string>& env, const fs::path& capture)
{
    Started s;
    const std::string tag = std::to_string(++unique_capture);
    s.out = capture / ("out-" + tag);
    s.err = capture / ("err-" + tag);
    std::vector<std::string> args = argv;
    if (args[0].find('/') == std::string::npos)
        args[0] = (selka_test::bin_dir() / args[0]).string();
    std::vector<std::string> envs = environment(env);
    // These point into the strings of args and envs, which must stay unchanged until posix_spawn
    // has returned.
    std::vector<char*> a, e;
    for (std::string& x : args)
        a.push_back(x.data());
    a.push_back(nullptr);
    for (std::string& x : envs)
        e.push_back(x.data());
    e.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order, so a relative capture path would be looked up from dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, s.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_init(&attr);
    // Its own group: a kill of the run takes the programs it started too.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, which finish_within relies on to kill by -pid.
    posix_spawnattr_setpgroup(&attr, 0);
    const int error = posix_spawn(&s.pid, a[0], &actions, &attr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return s;
}

Finished finish(const Started& s)
{
    Finished f;
    int status = 0;
    while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A run ended by SIGKILL (9) gives 137.
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    f.out = read_all(s.out);
    f.err = read_all(s.err);
    return f;
}

Finished finish_within(const Started& s, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    siginfo_t info{};
    while (std::chrono::steady_clock::now() < until) {
        // With WNOHANG, waitid also returns 0 while the child still runs; only si_pid tells the
        // two apart, so it is cleared before each call. WNOWAIT leaves the ended child for finish
        // to reap.
        info.si_pid = 0;
        if (::waitid(P_PID, static_cast<id_t>(s.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == s.pid)
            return finish(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-s.pid, SIGKILL);
    Finished f = finish(s);
    // Replaces the 137 of the kill; the output written up to then is kept.
    f.status = -1;
    return f;
}

Finished run_in(const fs::path& dir, const std::vector<std::string>& argv,
                const std::vector<std::string>& env)
{
    // Lives until finish has read both files.
    const selka_test::WorkFolder capture;
    return finish(start_in(dir, argv, env, capture.path()));
}

FolderState folder_state(const fs::path& dir)
{
    FolderState state;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        state.folder_mtime_ns = ns_of(st.st_mtim);
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat es {};
        ::lstat(e.path().c_str(), &es);
        std::string& text = state.entries[e.path().filename().string()];
        // For example, a plain file of 5 bytes with mode 0644 starts "33188 5 ". Access time is
        // left out, since reading the files here may change it. lstat records a link itself, not
        // its target.
        text = std::to_string(es.st_mode) + " " + std::to_string(es.st_size) + " " +
               std::to_string(ns_of(es.st_mtim)) + "\n";
        if (S_ISREG(es.st_mode))
            text += read_all(e.path());
    }
    return state;
}

TestHold::TestHold(const fs::path& dir)
{
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An flock belongs to the open file description, so a second TestHold in this same process is
    // refused too. LOCK_NB makes that a false held_ instead of a wait.
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

TestHold::~TestHold()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string own_program_name()
{
    std::string name = read_all("/proc/self/comm");
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

std::string in_use_line(const std::string& program, const fs::path& dir,
                        const std::string& holder, long pid)
{
    // canonical resolves links and throws when the folder doesn't exist.
    return program + ": Error. The folder " + fs::canonical(dir).string() + " is in use by " +
           holder + " (process " + std::to_string(pid) +
           "): one run at a time in a case folder.\n";
}

bool wait_until_free(const fs::path& dir)
{
    for (int k = 0; k < 3000; ++k) {
        // A probe that gets the hold drops it on return, leaving the folder free for the caller.
        // 3000 tries 10 ms apart make the half minute.
        const TestHold probe(dir);
        if (probe.held())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace casefolder_test
