// The programs on a real full disk: every write to a file fails (a file
// size limit of zero; the programs ignore the signal it raises, as they
// find it at its default), the log's included.
// The one line on standard error is then all that is left of the error:
// it names the file that could not be written and the log, and sends
// nobody to a log that holds nothing. A limit reached part way ends the
// run the same way, in a driver's started program too; a read-only
// folder gets the system's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../honest/chain_fixture.hpp"
#include "../honest/honest_fixture.hpp"
#include "../honest/post_runs.hpp"
#include "../satmag/satmag_fixture.hpp"

using selka_test::WorkFolder;

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs program in wf after `prepare` in the child (its exit status 125
// when that fails); standard output goes to /dev/null, standard error
// through a pipe.
Outcome run_prepared(const WorkFolder& wf, const std::string& program,
                     const std::vector<std::string>& args, const std::function<bool()>& prepare)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const std::string exe = (selka_test::bin_dir() / program).string();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null < 0 || ::chdir(wf.path().c_str()) != 0)
            ::_exit(126);
        ::dup2(null, 1);
        ::dup2(fds[1], 2);
        ::close(fds[1]);
        if (!prepare())
            ::_exit(125);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    Outcome out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.err.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

// Runs program in wf with no file allowed to grow past `limit` bytes; the
// limit does not touch the pipe of standard error.
Outcome run_on_full_disk(const WorkFolder& wf, const std::string& program,
                         const std::vector<std::string>& args = {}, rlim_t limit = 0)
{
    return run_prepared(wf, program, args, [limit] {
        const rlimit lim{limit, limit};
        return ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    });
}

// Runs program in wf mounted read-only in a mount namespace of its own;
// status 125 where the system allows no such mount (not root).
Outcome run_read_only(const WorkFolder& wf, const std::string& program,
                      const std::vector<std::string>& args = {})
{
    const std::string dir = wf.path().string();
    return run_prepared(wf, program, args, [&dir] {
        return ::unshare(CLONE_NEWNS) == 0 &&
               ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                       nullptr) == 0 &&
               ::chdir(dir.c_str()) == 0;
    });
}

struct Case {
    std::string program;
    std::vector<std::string> args;
    std::function<void(WorkFolder&)> setup;
    std::string line;   // the line on standard error after "<program>: "
    rlim_t limit = 0;   // bytes a file may hold
};

const char* const square_in = "square\n1 40\n4\n1 2 3 4\n4\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n1\n";

// The post-processing run of the shared table for program.
Case post(const std::string& program, const std::string& line)
{
    for (const post_runs::PostRun& p : post_runs::post_runs())
        if (p.program == program)
            return {program, p.args, p.write, line};
    ADD_FAILURE() << "no post run of " << program;
    return {program, {}, [](WorkFolder&) {}, line};
}

// The first write every run attempts fails; the log could take none of
// its lines, so the line holds the error and the log's own.
std::vector<Case> cases()
{
    using namespace honest_test;
    const std::string lcs = "Error. in t-lcs-struct.tmp(w). ";
    return {
        {"harmsolv", {}, [](WorkFolder& wf) { write_case(wf, harmonic, skin_slab(), plain_solver); },
         lcs + "Error. in harmsolv.log(w)."},
        {"potsolv", {},
         [](WorkFolder& wf) { write_case(wf, scalar, heated_slab(4, 100.0), plain_solver); },
         lcs + "Error. in potsolv.log(w)."},
        {"transolv", {},
         [](WorkFolder& wf) {
             Model m = fixed_strip(4, 0.1, 0.0, 0.0);
             m.props[0].j0 = 1e6;
             write_case(wf, transient, m, "2 0\n500 1e-10 1.0\n0 0\n");
         },
         lcs + "Error. in transolv.log(w)."},
        {"inpsplit", {}, [](WorkFolder& wf) { wf.write("t-cntl-data.txt", master_cntl); },
         "Error. in t-kind-struct.tmp(w). Error. in inpsplit.log(w)."},
        {"satmag", {},
         [](WorkFolder& wf) { satmag_test::write_strip(wf, satmag_test::Strip{}); },
         lcs + "Error. in satmag.log(w)."},
        {"satmag-n1", {},
         [](WorkFolder& wf) { satmag_test::write_strip(wf, satmag_test::Strip{}); },
         lcs + "Error. in satmag.log(w)."},
        {"circdrv", {}, [](WorkFolder& wf) { write_circuit(wf, false); },
         "Error. in t-volt-data1.tmp(w). Error. in circdrv.log(w)."},
        {"circmat", {}, [](WorkFolder& wf) { write_circuit(wf, true); },
         "Error. in t-voltc-matrix.tmp(w). Error. in circmat.log(w)."},
        {"circvec", {}, [](WorkFolder& wf) { write_circuit(wf, true); },
         "Error. in t-voltc-vector.tmp(w). Error. in circvecr.log(w)."},
        {"timeloop", {}, [](WorkFolder& wf) { chain_test::write_heating(wf, 2); },
         lcs + "Error. in timeloop.log(w)."},
        {"delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"},
         [](WorkFolder& wf) { wf.write("in.txt", square_in); },
         "Error. in mesh.txt(w). Error. in dm.log(w)."},
        // Room for the first kilobyte of the log: it holds lines, but not
        // the error.
        {"delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"},
         [](WorkFolder& wf) { wf.write("in.txt", square_in); },
         "Error. in mesh.txt(w). Error. in dm.log(w).", 1024},
        // A reader error written straight into the log: the log and the
        // input's line are what the line can name.
        {"harmsolv", {}, [](WorkFolder& wf) { wf.write("as-cntl-data.txt", "1 1x\n"); },
         "Error. in harmsolv.log(w). (as-cntl-data.txt, line 1)"},
        post("losscalc", lcs + "Error. in losscalc.log(w)."),
        post("heatprop", "Error. in as-propsg-struct.tmp(w). Error. in heatprop.log(w)."),
        post("heatcheck", "Error. in endflg.dat(w). Error. in heatcheck.log(w)."),
        post("losssum", "Error. in pw-ersl2-struct.tmp(w). Error. in losssum.log(w)."),
        post("probeval", "** error,can't write output file : out.csv Error. in pv.log(w)."),
        post("probeheat", "** error,can't write output file : out.csv Error. in ph.log(w)."),
        post("probeval2", "Error. Can't write Model.field : Model.field. Error. in pv2.log(w)."),
        post("probeheat2", "Error. Can't write Temp.field : Temp.field. Error. in ph2.log(w)."),
    };
}

} // namespace

TEST(FullDisk, TheLineNamesTheFileThatFailed)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.program + " (" + std::to_string(c.limit) + " bytes a file)");
        WorkFolder wf;
        c.setup(wf);
        const Outcome out = run_on_full_disk(wf, c.program, c.args, c.limit);
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.err, c.program + ": " + c.line + "\n");
    }
}

// A disk with room: the error is in the log, and the line sends the user
// there as before.
TEST(FullDisk, ALogThatTookTheErrorIsNamed)
{
    WorkFolder wf;
    wf.write("in.txt", square_in);
    std::filesystem::create_directory(wf.file("mesh.txt"));
    const Outcome out =
        run_on_full_disk(wf, "delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"}, 1 << 20);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.err, "delmesh: Error. Can't open mesh.txt (Is a directory). (log dm.log)\n");
    EXPECT_NE(wf.read("dm.log").find("Error. Can't open mesh.txt (Is a directory)."), std::string::npos);
}

// A limit the run reaches part way (ulimit -f): the write that would pass
// it fails as on a full disk, naming the file, and no result of the
// iteration or step under way is left, whole or cut. timeloop's potsolv
// meets the limit as its starter does.
TEST(FullDisk, ALimitReachedPartWayEndsTheRunNamingTheFile)
{
    struct Row {
        const char* program;
        std::function<void(WorkFolder&)> setup;
        rlim_t limit;
        std::vector<std::string> results;
        std::string err;
    };
    const std::vector<std::string> as = {"as-node-resl.txt", "as-felm-resl.txt",
                                         "as-nresl-struct.tmp", "as-eresl-struct.tmp",
                                         "as-proptv-struct.tmp"};
    const std::vector<std::string> sc = {"sc-node-resl.txt", "sc-felm-resl.txt",
                                         "sc-nresl-struct.tmp", "sc-eresl-struct.tmp"};
    // Files up to 20 kB; the logs stay below 8 kB.
    auto coil = [](WorkFolder& wf) {
        chain_test::write_coil(wf, "as");
        wf.write("bh-cntl-data.txt", "2 1 1.0e-06 0 20 1\n1.0\n");
        wf.write("bh-table-data.txt", "0 0 0 0\n");
    };
    // timeloop converts struct files up to 28 kB, potsolv writes 70 kB.
    auto heating = [](WorkFolder& wf) {
        tl_test::Heat h;
        h.q = 1.0;
        tl_test::write_model(wf, selka_test::grid_model(204, 30, 10, 0.0, 0.3, 0.1), h, 1.0);
        tl_test::Steps s;
        s.nsteps = 2;
        tl_test::write_steps(wf, s);
    };
    const Row rows[] = {
        {"satmag-n1", coil, 8192, as,
         "satmag-n1: Error. in as-felm-struct.tmp(w). (log harmsolv.log)\n"},
        {"satmag", coil, 8192, as,
         "harmsolv: Error. in as-felm-struct.tmp(w). (log harmsolv.log)\n"
         "satmag: Error. Can't execute harmsolv.exe. harmsolv.exe ended with status 1: see "
         "harmsolv.log (log satmag.log)\n"},
        {"timeloop", heating, 32768, sc,
         "potsolv: Error. in sc-felm-struct.tmp(w). (log potsolv.log)\n"
         "timeloop: Error. Can't execute potsolv.exe. potsolv.exe ended with status 1: see "
         "potsolv.log (log timeloop.log)\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.program);
        WorkFolder wf;
        r.setup(wf);
        const Outcome out = run_on_full_disk(wf, r.program, {}, r.limit);
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.err, r.err);
        for (const std::string& name : r.results)
            EXPECT_FALSE(wf.exists(name)) << name;
    }
}

// A folder on a read-only mount: the program says why it cannot create
// its log (or, without a log, its output), in the system's words.
TEST(FullDisk, AReadOnlyFolderGivesTheSystemsReason)
{
    using namespace honest_test;
    const struct {
        const char* program;
        std::vector<std::string> args;
        std::function<void(WorkFolder&)> setup;
        std::string err;
    } rows[] = {
        {"potsolv", {},
         [](WorkFolder& wf) { write_case(wf, scalar, heated_slab(4, 100.0), plain_solver); },
         "potsolv: Error. Can't open potsolv.log (Read-only file system).\n"},
        {"satmag-n1", {}, [](WorkFolder& wf) { satmag_test::write_strip(wf, satmag_test::Strip{}); },
         "satmag-n1: Error. Can't open satmag.log (Read-only file system).\n"},
        {"timeloop", {}, [](WorkFolder& wf) { chain_test::write_heating(wf, 2); },
         "timeloop: Error. Can't open timeloop.log (Read-only file system).\n"},
        {"circdrv", {}, [](WorkFolder& wf) { write_circuit(wf, false); },
         "circdrv: Error. Can't open circdrv.log (Read-only file system).\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.program);
        WorkFolder wf;
        r.setup(wf);
        const Outcome out = run_read_only(wf, r.program, r.args);
        if (out.status == 125)
            GTEST_SKIP() << "no read-only mount of the folder here: it needs root with the "
                            "right to mount, which a chroot or a container may withhold";
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.err, r.err);
    }
}
