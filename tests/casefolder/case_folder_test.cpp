// One run per case folder: a program that writes fixed-name files into the
// folder is refused while another holds it, before it touches anything; the
// programs a driver starts run under the driver's hold; the tools that
// write only the paths they are given run beside a hold; a killed run
// leaves none behind; two timeloops started at once on the heat-up sample
// leave the results and the property base of a clean run.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../honest/chain_fixture.hpp"
#include "../honest/honest_fixture.hpp"
#include "../honest/post_runs.hpp"
#include "../modelprep/mp_fixture.hpp"
#include "../timeloop/timeloop_fixture.hpp"
#include "case_folder.hpp"
#include "case_folder_fixture.hpp"
#include "program_copy.hpp"
#include "heatup_texts.hpp"
#include "work_folder.hpp"

using namespace casefolder_test;
using selka_test::WorkFolder;

namespace {

struct Row {
    const char* program;
    std::vector<std::string> args;
    std::function<void(WorkFolder&)> setup;
    std::vector<std::string> written = {};   // files of a clean run, besides its inputs
};

void coil_for_satmag(WorkFolder& wf)
{
    chain_test::write_coil(wf, "as");
    wf.write("bh-cntl-data.txt", "2 1 1.0e-06 0 20 1\n1.0\n");
    wf.write("bh-table-data.txt", "0 0 0 0\n");
}

// The heat-up sample cut to 3 steps, its master input not yet split.
void heatup_texts(WorkFolder& wf) { selka_test::heatup_texts(wf, 3); }

void heatup_case(WorkFolder& wf)
{
    heatup_texts(wf);
    ASSERT_EQ(wf.run("inpsplit"), 0) << wf.stderr_text();
}

// The programs that take the folder, each on a small case it runs clean.
std::vector<Row> holding_rows()
{
    using namespace honest_test;
    std::vector<Row> rows = {
        {"harmsolv", {}, [](WorkFolder& wf) { chain_test::write_coil(wf, "as"); },
         {"circdrv.log", "circmat.log", "circvecr.log", "harmsolv.log"}},
        {"transolv", {},
         [](WorkFolder& wf) { ASSERT_TRUE(chain_test::prepare_transient_coil(wf)); }},
        {"potsolv", {},
         [](WorkFolder& wf) { write_case(wf, scalar, heated_slab(2, 100.0), plain_solver); }},
        // The driver's solver program and the solver's circuit programs
        // run under the driver's hold.
        {"satmag", {}, coil_for_satmag,
         {"satmag.log", "harmsolv.log", "circdrv.log", "circmat.log", "circvecr.log"}},
        {"satmag-n1", {}, coil_for_satmag, {"satmag.log", "harmsolv.log"}},
        {"timeloop", {}, [](WorkFolder& wf) { chain_test::write_heating(wf, 2); },
         {"timeloop.log", "potsolv-00001.log", "potsolv-00002.log"}},
        {"inpsplit", {}, heatup_texts, {"inpsplit.log"}},
        {"circdrv", {}, [](WorkFolder& wf) { write_circuit(wf, false); }, {"circdrv.log"}},
        {"circmat", {}, [](WorkFolder& wf) { write_circuit(wf, true); }, {"circmat.log"}},
        {"circvec", {}, [](WorkFolder& wf) { write_circuit(wf, true); }, {"circvecr.log"}},
        {"modelprep", {"0", "0"}, [](WorkFolder& wf) { mp_test::write_tiny(wf); }},
        {"elmorient", {}, [](WorkFolder& wf) {
             wf.write("t-felm-data.txt", "1 203 1\n1 3 2\n0 0 0\n");
             wf.write("t-node-data.txt", "1 0 0 0 0\n2 0 1 0 0\n3 0 0 1 0\n0 0 0 0 0\n");
         }, {"n-felm-data.txt"}},
    };
    for (const post_runs::PostRun& p : post_runs::post_runs())
        if (!std::string(p.program).starts_with("probe"))
            rows.push_back({p.program, p.args, [&p](WorkFolder& wf) { p.write(wf); }, p.outputs});
    return rows;
}

// The tools that write only the paths of their command line.
std::vector<Row> free_rows()
{
    std::vector<Row> rows = {
        {"delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}, [](WorkFolder& wf) {
             wf.write("in.txt", "square\n1 40\n4\n1 2 3 4\n4\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n1\n");
         }, {"dm.log", "mesh.txt", "val.txt"}},
        {"gridform", {}, [](WorkFolder& wf) {
             wf.write("Model.msh", selka_test::msh_text(mp_test::tiny_nodes, mp_test::tiny_elems));
         }},
    };
    for (const post_runs::PostRun& p : post_runs::post_runs())
        if (std::string(p.program).starts_with("probe"))
            rows.push_back({p.program, p.args, [&p](WorkFolder& wf) { p.write(wf); }, p.outputs});
    return rows;
}

std::vector<std::string> command(const Row& r)
{
    std::vector<std::string> argv = {r.program};
    argv.insert(argv.end(), r.args.begin(), r.args.end());
    return argv;
}

std::string refused_line(const std::string& program, const WorkFolder& wf)
{
    return in_use_line(program, wf.path(), own_program_name(), ::getpid());
}

// The temperature rise of node 21 (the heated end) in the text results
// of a step.
double node21(const WorkFolder& wf, int step)
{
    std::istringstream in(wf.read(tl_test::step_name("sc-node-resl-%05d.txt", step)));
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string a, b, c, d, more;
        if ((f >> a >> b >> c >> d) && !(f >> more) && a == "21")
            return std::stod(d);
    }
    return -1.0;
}

// A clean lone run of the cut heat-up sample.
const WorkFolder& clean_heatup()
{
    static WorkFolder wf;
    static const bool ran = [] {
        heatup_case(wf);
        return wf.run("timeloop") == 0;
    }();
    EXPECT_TRUE(ran) << wf.stderr_text();
    return wf;
}

void expect_clean_heatup(const WorkFolder& wf, const std::string& base)
{
    EXPECT_NEAR(node21(wf, 3), 19.1505, 5e-5);
    EXPECT_EQ(wf.read("sc-prop-struct.org"), base) << "the property base was replaced";
    tl_test::expect_same_steps(wf, clean_heatup(), 3);
}

// A copy of timeloop whose potsolv, in its first call, first starts
// inpsplit with the run's descriptor closed (what it says is kept), then
// tells the test the descriptor's number and waits until the test lets
// it go on to the real potsolv.
class HeldTimeloop {
public:
    HeldTimeloop()
    {
        for (const char* fifo : {"started", "go"})
            if (::mkfifo(sync_.file(fifo).c_str(), 0600) != 0)
                throw std::runtime_error("mkfifo");
        // Opened both ways, neither end ever blocks the test.
        started_ = ::open(sync_.file("started").c_str(), O_RDWR | O_CLOEXEC);
        go_ = ::open(sync_.file("go").c_str(), O_RDWR | O_CLOEXEC);
        const std::string sync = sync_.path().string();
        copy_.script("potsolv",
                     "SYNC='" + sync + "'\n"
                     "n=$(cat \"$SYNC/calls\" 2>/dev/null || echo 0)\n"
                     "echo $((n + 1)) > \"$SYNC/calls\"\n"
                     "if [ \"$n\" = 0 ]; then\n"
                     "    (eval \"exec $" + std::string(t_case_folder_variable) + "<&-\"; "
                     "exec \"$REAL/inpsplit\") >\"$SYNC/closed.out\" 2>\"$SYNC/closed.err\"\n"
                     "    echo \"$? $" + t_case_folder_variable + " $$\" > \"$SYNC/started\"\n"
                     "    read go < \"$SYNC/go\"\n"
                     "fi\n"
                     "exec \"$REAL/potsolv\"\n");
    }
    ~HeldTimeloop()
    {
        ::close(started_);
        ::close(go_);
    }

    // Starts the copy in wf and waits until its potsolv waits; false when
    // the run ended first.
    bool start(const WorkFolder& wf)
    {
        run_ = start_in(wf.path(), {copy_.program()}, {copy_.path()}, sync_.path());
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{started_, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buf[64];
                const ssize_t n = ::read(started_, buf, sizeof buf);
                if (n > 0)
                    line.append(buf, static_cast<std::size_t>(n));
            } else if (::waitpid(run_.pid, nullptr, WNOHANG) != 0) {
                return false;
            }
        }
        std::istringstream in(line);
        in >> closed_status_ >> descriptor_ >> potsolv_pid_;
        return true;
    }

    // Lets the waiting potsolv go on.
    void release()
    {
        const char go[] = "go\n";
        EXPECT_EQ(::write(go_, go, sizeof go - 1), static_cast<ssize_t>(sizeof go - 1));
    }

    Finished go_on()
    {
        release();
        return finish(run_);
    }

    const Started& run() const { return run_; }
    int closed_status() const { return closed_status_; }
    std::string closed_err() const { return sync_.read("closed.err"); }
    std::string descriptor() const { return descriptor_; }
    long potsolv_pid() const { return potsolv_pid_; }

private:
    WorkFolder sync_;
    selka_test::ProgramCopy copy_{"timeloop"};
    int started_ = -1, go_ = -1;
    Started run_;
    int closed_status_ = -1;
    std::string descriptor_;
    long potsolv_pid_ = 0;
};

// The cut heat-up sample, split, and its property base.
class CaseFolderHeatup : public ::testing::Test {
protected:
    void SetUp() override
    {
        heatup_case(wf);
        base = wf.read("sc-prop-struct.tmp");
    }

    WorkFolder wf;
    std::string base;
};

} // namespace

TEST(CaseFolder, EveryHoldingProgramIsRefusedBeforeItTouchesAHeldFolder)
{
    for (const Row& r : holding_rows()) {
        SCOPED_TRACE(r.program);
        WorkFolder wf;
        r.setup(wf);
        const FolderState before = folder_state(wf.path());
        {
            const TestHold hold(wf.path());
            ASSERT_TRUE(hold.held());
            const Finished f = run_in(wf.path(), command(r));
            EXPECT_EQ(f.status, 1);
            EXPECT_EQ(f.err, refused_line(r.program, wf));
            EXPECT_EQ(f.out, "");
            EXPECT_TRUE(folder_state(wf.path()) == before) << "the refused run changed the folder";
        }
        // Free again, the same folder runs: the hold was the only reason,
        // and the programs the run starts work under its hold.
        const Finished f = run_in(wf.path(), command(r));
        EXPECT_EQ(f.status, 0) << f.err;
        for (const std::string& name : r.written)
            EXPECT_TRUE(wf.exists(name)) << name;
    }
}

TEST(CaseFolder, EveryConsoleProgramIsInOneTable)
{
    std::set<std::string> holding, free;
    for (const Row& r : holding_rows())
        holding.insert(r.program);
    for (const Row& r : free_rows())
        free.insert(r.program);
    EXPECT_EQ(holding, (std::set<std::string>{"circdrv", "circmat", "circvec", "coilcalc",
                                              "elmorient", "harmsolv", "heatcheck", "heatprop",
                                              "inpsplit", "losscalc", "losssum", "modelprep",
                                              "potsolv", "powscale", "reswrite", "satmag",
                                              "satmag-n1", "timeloop", "transolv"}));
    EXPECT_EQ(free, (std::set<std::string>{"delmesh", "gridform", "probeheat", "probeheat2",
                                           "probeval", "probeval2"}));
}

TEST(CaseFolder, ToolsOfGivenPathsRunBesideAHold)
{
    for (const Row& r : free_rows()) {
        SCOPED_TRACE(r.program);
        WorkFolder wf;
        r.setup(wf);
        const TestHold hold(wf.path());
        ASSERT_TRUE(hold.held());
        const Finished f = run_in(wf.path(), command(r));
        EXPECT_EQ(f.status, 0) << f.err;
        for (const std::string& name : r.written)
            EXPECT_TRUE(wf.exists(name)) << name;
    }
}

// While timeloop waits in its first step's potsolv, nothing started beside
// it gets in: neither a program started by hand (with or without a
// variable that names a descriptor) nor one its own potsolv starts without
// the descriptor. Let go, the run under its hold ends as a clean run.
TEST_F(CaseFolderHeatup, NothingGetsInWhileTimeloopRuns)
{
    HeldTimeloop tl;
    ASSERT_TRUE(tl.start(wf));
    const long pid = tl.run().pid;
    EXPECT_EQ(tl.closed_status(), 1);
    EXPECT_EQ(tl.closed_err(), in_use_line("inpsplit", wf.path(), "timeloop", pid));
    ASSERT_FALSE(tl.descriptor().empty());

    // A descriptor of the folder the test opened, not the one that holds it.
    const int other = ::open(wf.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    const std::string var = std::string(t_case_folder_variable) + "=";
    const struct {
        const char* program;
        std::vector<std::string> env;
    } rows[] = {
        {"potsolv", {}},
        {"timeloop", {}},
        {"inpsplit", {}},
        {"circdrv", {}},
        {"potsolv", {var + tl.descriptor()}},
        {"potsolv", {var + std::to_string(other)}},
        {"timeloop", {var + std::to_string(other)}},
        {"potsolv", {var + "0"}},
        {"potsolv", {var + "x"}},
        {"potsolv", {var + "99999999999999999999"}},
    };
    const FolderState before = folder_state(wf.path());
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.program) + (r.env.empty() ? "" : " " + r.env[0]));
        const Finished f = run_in(wf.path(), {r.program}, r.env);
        EXPECT_EQ(f.status, 1);
        EXPECT_EQ(f.err, in_use_line(r.program, wf.path(), "timeloop", pid));
        EXPECT_TRUE(folder_state(wf.path()) == before) << "the refused run changed the folder";
    }
    ::close(other);

    const Finished f = tl.go_on();
    EXPECT_EQ(f.status, 0) << f.err;
    expect_clean_heatup(wf, base);
}

// A run killed with the programs it started leaves no hold: the next one
// runs at once and gives a clean run's results.
TEST_F(CaseFolderHeatup, AKilledRunLeavesTheFolderFree)
{
    {
        HeldTimeloop tl;
        ASSERT_TRUE(tl.start(wf));
        ASSERT_EQ(::kill(-tl.run().pid, SIGKILL), 0);
        EXPECT_EQ(finish(tl.run()).status, 128 + SIGKILL);
    }
    ASSERT_TRUE(wait_until_free(wf.path()));
    const Finished f = run_in(wf.path(), {"timeloop"});
    EXPECT_EQ(f.status, 0) << f.err;
    expect_clean_heatup(wf, base);
}

// timeloop killed alone: the potsolv it started dies with it (its
// parent-death signal) and holds the folder no longer; the next run is a
// clean one.
TEST_F(CaseFolderHeatup, AProgramStartedByAKilledDriverEndsWithIt)
{
    HeldTimeloop tl;
    ASSERT_TRUE(tl.start(wf));
    ASSERT_GT(tl.potsolv_pid(), 0);
    ASSERT_EQ(::kill(tl.run().pid, SIGKILL), 0);
    EXPECT_EQ(finish(tl.run()).status, 128 + SIGKILL);
    ASSERT_TRUE(wait_until_free(wf.path()));
    const Finished again = run_in(wf.path(), {"timeloop"});
    EXPECT_EQ(again.status, 0) << again.err;
    expect_clean_heatup(wf, base);
}

// Two timeloops started at once: one is refused (or they run one after the
// other), and the folder holds a clean run's results and base; a lone
// rerun gives them again.
TEST(CaseFolder, TwoTimeloopsStartedAtOnceLeaveACleanRun)
{
    for (int pair = 0; pair < 3; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        WorkFolder wf;
        heatup_case(wf);
        const std::string base = wf.read("sc-prop-struct.tmp");
        const WorkFolder capture;
        const Started a = start_in(wf.path(), {"timeloop"}, {}, capture.path());
        const Started b = start_in(wf.path(), {"timeloop"}, {}, capture.path());
        const Finished fa = finish(a), fb = finish(b);
        EXPECT_TRUE(fa.status == 0 || fb.status == 0) << fa.err << fb.err;
        for (const auto& [f, holder] : {std::pair{fa, b.pid}, std::pair{fb, a.pid}}) {
            if (f.status == 0)
                continue;
            EXPECT_EQ(f.status, 1);
            // The holder may end between the refusal and its look-up.
            const std::string unnamed = "timeloop: Error. The folder " +
                                        fs::canonical(wf.path()).string() +
                                        " is in use by another program: one run at a time in a "
                                        "case folder.\n";
            EXPECT_TRUE(f.err == in_use_line("timeloop", wf.path(), "timeloop", holder) ||
                        f.err == unnamed)
                << f.err;
        }
        expect_clean_heatup(wf, base);
        const Finished again = run_in(wf.path(), {"timeloop"});
        EXPECT_EQ(again.status, 0) << again.err;
        expect_clean_heatup(wf, base);
    }
}

// A variable left over in a shell that names an open descriptor of the
// folder: the run takes the folder on a descriptor of its own, so that the
// shell's keeps no hold after the run has ended.
TEST(CaseFolder, AStaleDescriptorHoldsNothingAfterTheRun)
{
    WorkFolder wf;
    honest_test::write_case(wf, honest_test::scalar, honest_test::heated_slab(2, 100.0),
                            honest_test::plain_solver);
    const int stale = ::open(wf.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(stale, 0);
    const Finished f = run_in(wf.path(), {"potsolv"},
                              {std::string(t_case_folder_variable) + "=" + std::to_string(stale)});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_TRUE(TestHold(wf.path()).held()) << "the folder stays held after the run";
    ::close(stale);
}
