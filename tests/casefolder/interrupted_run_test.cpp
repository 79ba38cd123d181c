// A run stopped by SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGPIPE ends as a
// fatal end does: the programs it started ended, "Error. Stopped by signal
// ..." in its log and on standard error, no result of the unfinished
// iteration or step under its final name, no core file, and the signal's
// own status 128 + n. The signal comes once the run shows it is under way
// (a line of its log or of its standard output, a file its started program
// wrote), never after a fixed sleep alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../honest/chain_fixture.hpp"
#include "fatal.hpp"
#include "case_folder_fixture.hpp"
#include "program_copy.hpp"
#include "stop_fixture.hpp"
#include "work_folder.hpp"

using namespace casefolder_test;
using selka_test::WorkFolder;

namespace {

void long_stepping(WorkFolder& wf) { chain_test::write_heating(wf, 2000); }

// timeloop's: the unfinished step's under their final names.
const std::vector<std::string> timeloop_results = {
    "sc-node-resl.txt", "sc-felm-resl.txt", "sc-nresl-struct.tmp", "sc-eresl-struct.tmp",
    "t-anatime-struct.tmp"};

struct Row {
    const char* name;
    const char* program;
    std::function<void(WorkFolder&)> setup;
    const char* log;        // the driver's log
    const char* marker;     // a line of it that shows the run is under way
    int sig;
    bool group;             // to the run's process group (Ctrl-C), or to the run alone
    std::vector<std::string> absent;
    // The logs the line on standard error may name (the innermost open).
    std::vector<std::string> named;
    // Its standard output a pipe that the test closes after the first line
    // (`| head -1`), in place of a signal sent: the marker is that line's.
    bool piped = false;
};

std::vector<Row> rows()
{
    const char* iteration = "=== iteration no. 3 /";
    return {
        {"satmag_n1_interrupt", "satmag-n1", long_iteration, "satmag.log", iteration, SIGINT,
         true, satmag_results, {"satmag.log", "harmsolv.log"}},
        {"satmag_n1_terminate", "satmag-n1", long_iteration, "satmag.log", iteration, SIGTERM,
         false, satmag_results, {"satmag.log", "harmsolv.log"}},
        {"satmag_n1_hangup", "satmag-n1", long_iteration, "satmag.log", iteration, SIGHUP, false,
         satmag_results, {"satmag.log", "harmsolv.log"}},
        // satmag starts harmsolv as a program: a kill of satmag alone ends it
        // too, a Ctrl-C reaches both.
        {"satmag_terminate", "satmag", long_iteration, "satmag.log", iteration, SIGTERM, false,
         satmag_results, {"satmag.log"}},
        {"satmag_interrupt", "satmag", long_iteration, "satmag.log", iteration, SIGINT, true,
         satmag_results, {"satmag.log"}},
        {"timeloop_terminate", "timeloop", long_stepping, "timeloop.log", "isteps = 3,", SIGTERM,
         false, timeloop_results, {"timeloop.log"}},
        {"timeloop_interrupt", "timeloop", long_stepping, "timeloop.log", "isteps = 3,", SIGINT,
         true, timeloop_results, {"timeloop.log"}},
        // Ctrl-\ reaches the run's group; its end leaves no core.
        {"satmag_n1_quit", "satmag-n1", long_iteration, "satmag.log", iteration, SIGQUIT, true,
         satmag_results, {"satmag.log", "harmsolv.log"}},
        {"satmag_quit", "satmag", long_iteration, "satmag.log", iteration, SIGQUIT, true,
         satmag_results, {"satmag.log", "harmsolv.log"}},
        {"timeloop_quit", "timeloop", long_stepping, "timeloop.log", "isteps = 3,", SIGQUIT,
         true, timeloop_results, {"timeloop.log"}},
        {"satmag_n1_piped", "satmag-n1", long_iteration, "satmag.log", "=== iteration no. 1 /",
         SIGPIPE, false, satmag_results, {"satmag.log", "harmsolv.log"}, true},
        {"satmag_piped", "satmag", long_iteration, "satmag.log", "=== iteration no. 1 /",
         SIGPIPE, false, satmag_results, {"satmag.log"}, true},
    };
}

// Whether the run has ended (not reaped: finish still takes its status).
bool ended(pid_t run)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(run), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == run;
}

// Waits until `file` of the folder holds `text`; false when the run ended
// first or a minute passed.
bool wait_for_text(const WorkFolder& wf, const std::string& file, const std::string& text,
                   pid_t run)
{
    for (int k = 0; k < 6000; ++k) {
        if (wf.read(file).find(text) != std::string::npos)
            return true;
        if (ended(run))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The run with its standard output the write end of a pipe whose read end
// is `reader` (closed before the start when nullptr: the reader has gone);
// SIGPIPE at its default, as a shell gives it, or ignored.
Started start_piped(const fs::path& dir, std::vector<std::string> args, const fs::path& capture,
                    int* reader, bool ignoring = false)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    if (reader == nullptr)
        ::close(ends[0]);
    Started s;
    s.out = capture / "out-piped";
    s.err = capture / "err-piped";
    args[0] = (selka_test::bin_dir() / args[0]).string();
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_init(&attr);
    sigset_t pipe_set;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &pipe_set);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP |
                                        (ignoring ? 0 : POSIX_SPAWN_SETSIGDEF));
    posix_spawnattr_setpgroup(&attr, 0);
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (ignoring)
        ::sigaction(SIGPIPE, &ignore, &before);
    const int error = posix_spawn(&s.pid, argv[0], &actions, &attr, argv.data(), environ);
    if (ignoring)
        ::sigaction(SIGPIPE, &before, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(ends[1]);
    if (reader != nullptr && error != 0)
        ::close(ends[0]);
    if (error != 0)
        throw std::runtime_error("cannot start " + args[0]);
    if (reader != nullptr)
        *reader = ends[0];
    return s;
}

// Reads the pipe until a line holds `text`; false when it closed first or
// a minute passed.
bool read_until(int reader, const std::string& text)
{
    std::string got;
    for (int k = 0; k < 600; ++k) {
        pollfd p{reader, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buf[256];
        const ssize_t n = ::read(reader, buf, sizeof buf);
        if (n <= 0)
            return false;
        got.append(buf, static_cast<std::size_t>(n));
        const std::size_t at = got.find(text);
        if (at != std::string::npos && got.find('\n', at) != std::string::npos)
            return true;
    }
    return false;
}

// Core files let through for the run, so that one it dumps is seen.
class CoresAllowed {
public:
    CoresAllowed()
    {
        ::getrlimit(RLIMIT_CORE, &before_);
        struct rlimit all = before_;
        all.rlim_cur = all.rlim_max;
        ::setrlimit(RLIMIT_CORE, &all);
    }
    ~CoresAllowed() { ::setrlimit(RLIMIT_CORE, &before_); }

private:
    struct rlimit before_ {};
};

std::vector<std::string> core_files(const WorkFolder& wf)
{
    std::vector<std::string> cores;
    for (const auto& e : fs::directory_iterator(wf.path())) {
        const std::string name = e.path().filename().string();
        if (name == "core" || name.starts_with("core."))
            cores.push_back(name);
    }
    return cores;
}

class InterruptedRun : public ::testing::TestWithParam<Row> {};

std::string row_name(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

} // namespace

TEST_P(InterruptedRun, EndsAsAFatalEndWithTheSignalsStatus)
{
    const Row& r = GetParam();
    WorkFolder wf;
    r.setup(wf);
    const WorkFolder capture;
    Started run;
    {
        const CoresAllowed cores;
        if (r.piped) {
            int reader = -1;
            run = start_piped(wf.path(), {r.program}, capture.path(), &reader);
            const bool under_way = read_until(reader, r.marker);
            ::close(reader);
            ASSERT_TRUE(under_way) << "the run ended before it was under way: " << finish(run).err;
        } else {
            run = start_in(wf.path(), {r.program}, {}, capture.path());
            ASSERT_TRUE(wait_for_text(wf, r.log, r.marker, run.pid))
                << "the run ended before it was under way: " << finish(run).err;
        }
    }
    if (!r.piped) {
        ASSERT_EQ(::kill(r.group ? -run.pid : run.pid, r.sig), 0);
    }
    const Finished f = finish(run);

    EXPECT_EQ(f.status, 128 + r.sig) << f.err;
    // No program it started holds the folder any longer.
    EXPECT_TRUE(TestHold(wf.path()).held()) << "a started program still runs";
    const std::string line = stop_line(r.sig);
    bool named = false;
    for (const std::string& log : r.named) {
        if (f.err.find(std::string(r.program) + ": " + line + " (log " + log + ")\n") ==
            std::string::npos)
            continue;
        named = true;
        EXPECT_EQ(last_line(wf.read(log)), "      " + line) << log;
    }
    EXPECT_TRUE(named) << f.err;
    EXPECT_EQ(last_line(wf.read(r.log)), "      " + line);
    for (const std::string& name : r.absent)
        EXPECT_FALSE(wf.exists(name)) << name << " is left under its final name";
    EXPECT_EQ(core_files(wf), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Runs, InterruptedRun, ::testing::ValuesIn(rows()), row_name);

namespace {

// A copy of satmag whose harmsolv tells its process id (and that of a
// program it started in turn) in `pid_file` and waits; `ignoring`: both
// ignore the stopping signals, so that only a kill ends them.
class WaitingSolver {
public:
    WaitingSolver(bool ignoring, bool starts_another)
    {
        const std::string file = pid_file().string();
        copy_.script("harmsolv", std::string(ignoring ? "trap '' HUP INT TERM\n" : "") +
                                     (starts_another ? "sleep 300 &\nother=\" $!\"\n" : "") +
                                     "echo $$$other > '" + file + ".tmp'\n"
                                     "mv '" + file + ".tmp' '" + file + "'\n" +
                                     (starts_another ? "wait\n" : "exec sleep 300\n"));
    }

    // Starts the copy on the long iteration in wf; the process ids the
    // solver wrote come in pids (none when the run ended first).
    Started start(WorkFolder& wf, const WorkFolder& capture, std::vector<pid_t>& pids) const
    {
        long_iteration(wf);
        const Started run = start_in(wf.path(), {copy_.program()}, {copy_.path()}, capture.path());
        pids = wait_for_pids(run.pid);
        return run;
    }

private:
    fs::path pid_file() const { return sync_.file("solver.pid"); }

    std::vector<pid_t> wait_for_pids(pid_t run) const
    {
        std::string text;
        for (int k = 0; k < 6000 && text.empty(); ++k) {
            std::ifstream in(pid_file());
            std::getline(in, text);
            if (text.empty() && !ended(run))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<pid_t> pids;
        std::istringstream in(text);
        for (long pid = 0; in >> pid;)
            pids.push_back(static_cast<pid_t>(pid));
        return pids;
    }

    WorkFolder sync_;
    selka_test::ProgramCopy copy_{"satmag"};
};

// The state letter of /proc/<pid>/stat ('T' stopped), '?' when gone.
char state_of(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// Ended: a process whose parent ended first may stay a zombie where the
// first process of the machine reaps none.
bool gone(pid_t pid)
{
    return (::kill(pid, 0) != 0 && errno == ESRCH) || state_of(pid) == 'Z';
}

// Waits until pid's state is `want`; false after ten seconds.
bool reaches_state(pid_t pid, char want)
{
    for (int k = 0; k < 1000; ++k) {
        if (state_of(pid) == want)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

// A driver stopped while its started program runs: the program gets the
// signal and is waited for; one that ignores it is killed after the grace,
// and so is a program it started in turn, which would otherwise keep the
// folder: the started program's whole group ends.
TEST(InterruptedRun, TheStartedProgramIsEndedAndWaitedFor)
{
    const struct {
        const char* what;
        bool ignoring;
        bool starts_another;
    } rows[] = {
        {"a program that ends on it", false, false},
        {"a program that ignores the signal", true, false},
        {"a program that ignores it and started another that does", true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const WaitingSolver solver(r.ignoring, r.starts_another);
        WorkFolder wf;
        const WorkFolder capture;
        std::vector<pid_t> pids;
        const Started run = solver.start(wf, capture, pids);
        ASSERT_FALSE(pids.empty()) << "the solver never started: " << finish(run).err;
        ASSERT_EQ(::kill(run.pid, SIGTERM), 0);
        const Finished f = finish(run);
        EXPECT_EQ(f.status, 128 + SIGTERM) << f.err;
        EXPECT_EQ(f.err, "satmag: " + stop_line(SIGTERM) + " (log satmag.log)\n");
        for (const pid_t pid : pids)
            EXPECT_TRUE(gone(pid)) << "process " << pid << " it started still runs";
        EXPECT_TRUE(TestHold(wf.path()).held()) << "the folder is still held";
        for (const std::string& name : satmag_results)
            EXPECT_FALSE(wf.exists(name)) << name;
    }
}

// Ctrl-Z stops the terminal's foreground group, which the started program
// has left: the driver hands the stop on to it and stops, and the continue
// likewise; a stop signal then ends both as ever.
TEST(InterruptedRun, CtrlZStopsTheStartedProgramWithItsDriver)
{
    const WaitingSolver solver(false, false);
    WorkFolder wf;
    const WorkFolder capture;
    std::vector<pid_t> pids;
    const Started run = solver.start(wf, capture, pids);
    ASSERT_EQ(pids.size(), 1u) << "the solver never started: " << finish(run).err;
    const pid_t child = pids[0];
    ASSERT_EQ(::kill(-run.pid, SIGTSTP), 0);
    EXPECT_TRUE(reaches_state(run.pid, 'T')) << "the driver did not stop";
    EXPECT_TRUE(reaches_state(child, 'T')) << "the started program did not stop";
    ASSERT_EQ(::kill(-run.pid, SIGCONT), 0);
    EXPECT_TRUE(reaches_state(child, 'S')) << "the started program did not go on";
    ASSERT_EQ(::kill(-run.pid, SIGINT), 0);
    const Finished f = finish(run);
    EXPECT_EQ(f.status, 128 + SIGINT) << f.err;
    EXPECT_TRUE(gone(child));
    EXPECT_TRUE(TestHold(wf.path()).held());
}

namespace {

// The coil in its circuit under satmag, its circuit text a pipe that the
// circuit program, reading it, waits on for good: the run is then inside
// its innermost started program (or library build) at a known place.
struct WaitingCircuit {
    WaitingCircuit(const WorkFolder& wf)
    {
        chain_test::write_coil(wf, "as");
        wf.write("bh-cntl-data.txt", "2 20 1.0e-06 0 20 1\n1.0\n");
        wf.write("bh-table-data.txt", "0 0 0 0\n");
        fs::remove(wf.file("t-volt-data.txt"));
        if (::mkfifo(wf.file("t-volt-data.txt").c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo");
        fifo = wf.file("t-volt-data.txt");
    }
    ~WaitingCircuit()
    {
        if (writer >= 0)
            ::close(writer);
    }

    // Opens the pipe for writing as soon as a reader waits on it; the
    // writer stays open and writes nothing.
    bool open_writer(pid_t run)
    {
        for (int k = 0; k < 6000 && writer < 0; ++k) {
            writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer < 0 && (errno != ENXIO || ended(run)))
                return false;
            if (writer < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return writer >= 0;
    }

    fs::path fifo;
    int writer = -1;
};

} // namespace

// Stopped inside library builds run in process (satmag-n1, its
// harmsolv-n1, its circdrv-n1): each build writes the line into its own
// log and removes its results, the innermost's log is named, and the host
// ends by the signal; a host without the common library (the tests' entry
// host) as well. satmag starts the same chain as three programs: each is
// sent the signal by its starter and waited for.
TEST(InterruptedRun, InsideTheStartedProgramsOrLibraryBuilds)
{
    const std::string line = stop_line(SIGTERM);
    const struct {
        std::vector<std::string> argv;
        std::string err;
        std::vector<std::string> logs;
    } rows[] = {
        {{"satmag-n1"},
         "satmag-n1: " + line + " (log circdrv.log)\n",
         {"circdrv.log", "harmsolv.log", "satmag.log"}},
        {{"satmag"},
         "circdrv: " + line + " (log circdrv.log)\nharmsolv: " + line +
             " (log harmsolv.log)\nsatmag: " + line + " (log satmag.log)\n",
         {"circdrv.log", "harmsolv.log", "satmag.log"}},
        {{SELKA_ENTRY_HOST, (selka_test::bin_dir() / "libharmsolv-n1.so").string(),
          "main_harmsolv_n1"},
         "entry_host: " + line + " (log circdrv.log)\n",
         {"circdrv.log", "harmsolv.log"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.argv[0]);
        WorkFolder wf;
        WaitingCircuit circuit(wf);
        const WorkFolder capture;
        const Started run = start_in(wf.path(), r.argv, {}, capture.path());
        ASSERT_TRUE(circuit.open_writer(run.pid)) << finish(run).err;
        ASSERT_TRUE(wait_for_text(wf, "circdrv.log", "reading t-volt-data.txt", run.pid))
            << finish(run).err;
        ASSERT_EQ(::kill(run.pid, SIGTERM), 0);
        const Finished f = finish(run);
        EXPECT_EQ(f.status, 128 + SIGTERM);
        EXPECT_EQ(f.err, r.err);
        for (const std::string& log : r.logs)
            EXPECT_EQ(last_line(wf.read(log)), "      " + line) << log;
        EXPECT_TRUE(TestHold(wf.path()).held()) << "a started program still runs";
        for (const std::string& name : satmag_results)
            EXPECT_FALSE(wf.exists(name)) << name;
    }
}

// A run started with SIGHUP ignored (nohup) keeps it ignored, its started
// programs too: a hangup does not stop it, a kill still does.
TEST(InterruptedRun, ASignalIgnoredAtStartStaysIgnored)
{
    WorkFolder wf;
    long_stepping(wf);
    const WorkFolder capture;
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    const Started run = start_in(wf.path(), {"timeloop"}, {}, capture.path());
    ::sigaction(SIGHUP, &before, nullptr);
    ASSERT_TRUE(wait_for_text(wf, "timeloop.log", "isteps = 3,", run.pid)) << finish(run).err;
    ASSERT_EQ(::kill(-run.pid, SIGHUP), 0);
    EXPECT_TRUE(wait_for_text(wf, "timeloop.log", "isteps = 10,", run.pid))
        << "the hangup stopped it: " << finish(run).err;
    ASSERT_EQ(::kill(run.pid, SIGTERM), 0);
    const Finished f = finish(run);
    EXPECT_EQ(f.status, 128 + SIGTERM);
    // The step's potsolv, when it was running, ended first (before it had
    // opened its log, when it had only just started).
    const std::string own = "timeloop: " + stop_line(SIGTERM) + " (log timeloop.log)\n";
    const std::string child = "potsolv: " + stop_line(SIGTERM);
    EXPECT_TRUE(f.err == own || f.err == child + " (log potsolv.log)\n" + own ||
                f.err == child + "\n" + own)
        << f.err;
}

// A run started with SIGPIPE ignored keeps it ignored: its writes to the
// pipe whose reader went fail, and the run that would have ended 0 or 2
// ends 1 naming its standard output, its results removed.
TEST(InterruptedRun, AGoneReaderWithSIGPIPEIgnoredFailsTheRun)
{
    for (const char* program : {"satmag-n1", "satmag"}) {
        SCOPED_TRACE(program);
        WorkFolder wf;
        satmag_test::Strip s;
        s.kind = 2;
        s.field = 1.5;
        s.itmax = 3;
        satmag_test::write_strip(wf, s);
        const WorkFolder capture;
        const Started run = start_piped(wf.path(), {program}, capture.path(), nullptr, true);
        const Finished f = finish(run);
        const std::string line = "Error. Can't write standard output (Broken pipe).";
        EXPECT_EQ(f.status, 1) << f.err;
        EXPECT_NE(f.err.find(std::string(program) + ": " + line + " (log satmag.log)\n"),
                  std::string::npos)
            << f.err;
        EXPECT_EQ(last_line(wf.read("satmag.log")), "      " + line);
        for (const std::string& name : satmag_results)
            EXPECT_FALSE(wf.exists(name)) << name;
        EXPECT_TRUE(TestHold(wf.path()).held());
    }
}

// A program that takes no folder (delmesh) with the reader of its output
// gone before it writes there: at SIGPIPE's default it ends by the signal
// with its line, ignoring it with status 1; its mesh and value texts,
// written whole before its output is flushed, go either way, and its log,
// closed by then, gets the line.
TEST(InterruptedRun, AGoneReaderEndsAProgramWithoutAFolder)
{
    for (const bool ignoring : {false, true}) {
        SCOPED_TRACE(ignoring ? "SIGPIPE ignored" : "SIGPIPE at its default");
        WorkFolder wf;
        wf.write("in.txt", "square\n1 4\n4\n1 2 3 4\n4\n1 0 0\n2 10 0\n3 10 10\n4 0 10\n1.0\n");
        const WorkFolder capture;
        const Started run = start_piped(
            wf.path(), {"delmesh", "log.txt", "in.txt", "mesh.txt", "val.txt"}, capture.path(),
            nullptr, ignoring);
        const Finished f = finish(run);
        if (ignoring) {
            const std::string line = "Error. Can't write standard output (Broken pipe).";
            EXPECT_EQ(f.status, 1);
            EXPECT_EQ(f.err, "delmesh: " + line + " (log log.txt)\n");
            EXPECT_EQ(last_line(wf.read("log.txt")), "      " + line);
        } else {
            EXPECT_EQ(f.status, 128 + SIGPIPE);
            EXPECT_EQ(f.err, "delmesh: " + stop_line(SIGPIPE) + " (log log.txt)\n");
            EXPECT_EQ(last_line(wf.read("log.txt")), "      " + stop_line(SIGPIPE));
        }
        EXPECT_FALSE(wf.exists("mesh.txt"));
        EXPECT_FALSE(wf.exists("val.txt"));
    }
}

// A signal that comes while a line of the log is half written (a solver's
// convergence line) puts its error on a line of its own.
TEST(InterruptedRun, TheErrorLineFollowsALineCutShortOnItsOwnLine)
{
    WorkFolder wf;
    wf.write("cut.log", "      ICCG solver convergence iter = 1 deps = 4.9");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(wf.path().c_str()) != 0)
            ::_exit(125);
        ::close(2);
        t_fatal_push_log("cut.log");
        ::raise(SIGTERM);
        ::_exit(124);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(wf.read("cut.log"), "      ICCG solver convergence iter = 1 deps = 4.9\n      " +
                                      stop_line(SIGTERM) + "\n");
}
