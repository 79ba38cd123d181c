// Memory running out at each allocation of a small run of every console
// program, with the allocator of alloc_shim.c loaded: every allocation from
// the n-th on fails, or the n-th alone, for each n the clean run reaches.
// The run ends with status 1 and an "Error." line that says it could not
// allocate, its inputs as they were and no result of its own left (its
// logs stay, a stepping driver's copies of its finished steps, whole, and a
// driver's started programs' working files); or it absorbs the failure and
// writes what the clean run writes. Never an abort. Rerun in a folder that
// holds a clean run's results, a run that fails once it has taken the
// folder leaves none of them: a program removes (or claims) its earlier
// results right after it takes the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../honest/chain_fixture.hpp"
#include "../honest/honest_fixture.hpp"
#include "../honest/post_runs.hpp"
#include "../modelprep/mp_fixture.hpp"
#include "../satmag/satmag_fixture.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

struct NoMemCase {
    const char* program;
    std::vector<std::string> args;
    std::function<void(WorkFolder&)> setup;
    // A stepping driver: a failure keeps the copies of its finished steps
    // ("<stem>-<5 digits><ext>") and its property sets, whole, for a restart.
    bool steps = false;
    const char* variant = "";   // tells two rows of one program apart
    // The logs of the library builds the program runs in its process, the
    // outer first: a failure inside one ends the run through that build,
    // with the line in its log.
    std::vector<std::string> library_logs = {};
    // Spoils an input so that the run ends on an ordinary error: the
    // outputs it keeps then (one holding only its banner) a failed run may
    // leave as well.
    std::function<void(WorkFolder&)> spoil = nullptr;
    std::vector<std::string> env = {};   // of every run
    // A driver's: the working files of the programs it starts (not their
    // results), which the started program leaves after a solve it finished.
    std::set<std::string> started_files = {};
    // Outputs of the clean run that a rerun may keep when it fails before
    // its control input says it writes them: it reads them otherwise.
    std::set<std::string> kept_by_rerun = {};
};

// The struct files of the text conversion of kind k and, with numbered, of
// the numbering.
std::set<std::string> conversion_files(const std::string& k, bool numbered)
{
    std::set<std::string> f = {"t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp",
                               k + "-prop-struct.tmp", k + "-fixc-data.tmp"};
    if (numbered)
        f.insert({k + "-node-struct.tmp", "t-matrix-index.tmp", "t-felm-cntr.tmp"});
    return f;
}

// The working files of a solver of kind k ("sc", "as") whose global system
// is sys ("t-femr", "t-femc"); for the coil folder, where the solver
// converts the texts itself and runs the circuit programs, those too.
std::set<std::string> solver_files(const std::string& k, const std::string& sys, bool coil)
{
    std::set<std::string> f = {k + "-felm-struct.tmp", k + "-node-struct.tmp", "t-felm-vole.tmp",
                               "t-felm-cntr.tmp", "t-matrix-index.tmp", sys + "-matrix.tmp",
                               sys + "-vector.tmp", sys + "-solution.tmp"};
    if (coil)
        f.insert({k + "-felm-struct.org", sys + "-vector-00001.tmp", sys + "-solution-00001.tmp",
                  "t-lcs-struct.tmp", "t-nodes-struct.tmp", "t-felms-struct.tmp",
                  k + "-prop-struct.tmp", k + "-fixc-data.tmp", "t-volt-data1.tmp",
                  "t-volt-data2.tmp", "t-voltc-matrix.tmp", "t-voltc-vector.tmp",
                  "t-voltc-femdv.tmp", "t-voltc-solution.tmp"});
    return f;
}

const char* const square_in = "square\n1 40\n4\n1 2 3 4\n4\n1 0 0\n2 1 0\n3 1 1\n4 0 1\n1\n";

std::vector<NoMemCase> cases()
{
    using namespace honest_test;
    std::vector<NoMemCase> c = {
        {"harmsolv", {}, [](WorkFolder& wf) {
             Model m = fixed_strip(4, 5e-3, 1.0, 0.0);
             m.props[0].sigma = 1e6;
             write_case(wf, harmonic, m, plain_solver);
         }},
        {"transolv", {}, [](WorkFolder& wf) {
             Model m = fixed_strip(4, 0.1, 0.0, 0.0);
             m.props[0].j0 = 1e6;
             write_case(wf, transient, m, "2 0\n500 1e-10 1.0\n0 0\n");
         }},
        {"potsolv", {},
         [](WorkFolder& wf) { write_case(wf, scalar, heated_slab(2, 100.0), plain_solver); }},
        // The library solvers: a failure inside one is its code 20200, and
        // the OpenMP runtime of the ICCG libraries allocates its threads.
        {"potsolv", {}, [](WorkFolder& wf) {
             write_case(wf, scalar, heated_slab(2, 100.0), "3 0\n5000 1e-6 1.0\n0 0\n1 1 0.0\n");
         }, false, "orxamgd"},
        {"potsolv", {}, [](WorkFolder& wf) {
             write_case(wf, scalar, heated_slab(2, 100.0), "3 1\n500 1e-12 1.0\n0 0\n3 1 0.0\n");
         }, false, "dcgsolv", {}, nullptr, {"OMP_NUM_THREADS=2"}},
        {"harmsolv", {}, [](WorkFolder& wf) {
             Model m = fixed_strip(4, 5e-3, 1.0, 0.0);
             m.props[0].sigma = 1e6;
             write_case(wf, harmonic, m, "3 1\n500 1e-12 1.0\n0 0\n3 1 0.0\n");
         }, false, "zcgsolv", {}, nullptr, {"OMP_NUM_THREADS=2"}},
        // The console build starts the circuit programs; the unit-source
        // solves write numbered copies, which a rerun removes first.
        {"harmsolv", {}, [](WorkFolder& wf) { chain_test::write_coil(wf, "as"); }, false,
         "circuit"},
        {"inpsplit", {}, [](WorkFolder& wf) { wf.write("t-cntl-data.txt", master_cntl); }},
        {"satmag", {}, [](WorkFolder& wf) {
             satmag_test::Strip s;
             s.itmax = 2;
             satmag_test::write_strip(wf, s);
         }},
        // The harmonic iteration calls harmsolv-n1 in process.
        {"satmag-n1", {}, [](WorkFolder& wf) {
             satmag_test::Strip s;
             s.kind = 2;
             s.field = 0.25;
             s.itmax = 3;
             satmag_test::write_strip(wf, s);
         }, false, "", {"harmsolv.log"}},
        // harmsolv-n1 calls the circuit programs' library builds in process.
        {"satmag-n1", {}, [](WorkFolder& wf) {
             chain_test::write_coil(wf, "as");
             wf.write("bh-cntl-data.txt", "2 1 1.0e-06 0 20 1\n1.0\n");
             wf.write("bh-table-data.txt", "0 0 0 0\n");
         }, false, "circuit", {"harmsolv.log", "circdrv.log", "circmat.log", "circvecr.log"}},
        {"timeloop", {}, [](WorkFolder& wf) { chain_test::write_heating(wf, 2); }, true},
        {"circdrv", {}, [](WorkFolder& wf) { write_circuit(wf, false); }},
        {"circmat", {}, [](WorkFolder& wf) { write_circuit(wf, true); }},
        {"circvec", {}, [](WorkFolder& wf) { write_circuit(wf, true); }},
        {"modelprep", {"0", "0"}, [](WorkFolder& wf) { mp_test::write_tiny(wf); }},
        {"gridform", {}, [](WorkFolder& wf) {
             wf.write("Model.msh", selka_test::msh_text(mp_test::tiny_nodes, mp_test::tiny_elems));
         }},
        {"delmesh", {"dm.log", "in.txt", "mesh.txt", "val.txt"},
         [](WorkFolder& wf) { wf.write("in.txt", square_in); }},
        {"elmorient", {}, [](WorkFolder& wf) {
             wf.write("t-felm-data.txt", "1 203 1\n1 3 2\n0 0 0\n");
             wf.write("t-node-data.txt", "1 0 0 0 0\n2 0 1 0 0\n3 0 0 1 0\n0 0 0 0 0\n");
         }},
    };
    for (const post_runs::PostRun& p : post_runs::post_runs())
        c.push_back({p.program, p.args, [&p](WorkFolder& wf) { p.write(wf); }});
    // A zero current: "fort.16" keeps the banner, "fort.17" stays empty.
    for (NoMemCase& k : c) {
        const std::string program = k.program, variant = k.variant;
        if (program == "coilcalc")
            k.spoil = [](WorkFolder& wf) { wf.write("fort.15", "0.0 1 0 1 50 0\n"); };
        if (program == "satmag" || program == "timeloop")
            k.started_files = solver_files("sc", "t-femr", false);
        if (program == "satmag-n1")
            k.started_files = solver_files("as", "t-femc", variant == "circuit");
        if (program == "harmsolv" && variant == "circuit")
            k.started_files = {"t-volt-data1.tmp", "t-volt-data2.tmp", "t-voltc-matrix.tmp",
                               "t-voltc-vector.tmp"};
        // A solver's control record says whether it converts and numbers
        // (iswtxt, iswnumb), a driver's control file whether it converts.
        if (program == "harmsolv" || program == "transolv" || program == "potsolv")
            k.kept_by_rerun = conversion_files(program == "harmsolv"   ? "as"
                                               : program == "transolv" ? "at"
                                                                       : "sc",
                                               true);
        if (program == "timeloop")
            k.kept_by_rerun = conversion_files("sc", false);
        if (program == "satmag-n1")
            k.kept_by_rerun = conversion_files("as", false);
        // The scalar results are potsolv's and timeloop's too (the scaled
        // properties modelprep's): they go once bh-cntl-data.txt names the
        // scalar kind.
        // The circuit list may be the user's own until a region line with
        // the voltage flag says modelprep writes it.
        if (program == "modelprep")
            k.kept_by_rerun = {"t-volt-data.txt"};
        // Line 1 of pw-cntl-data.txt says whether the run converts its
        // texts or reads these conversions of an earlier run.
        if (program == "losscalc")
            k.kept_by_rerun = {"t-lcs-struct.tmp", "pw-propev-struct.tmp", "pw-setsum-data.tmp"};
        if (program == "satmag") {
            k.kept_by_rerun = conversion_files("sc", false);
            k.kept_by_rerun.insert({"sc-node-resl.txt", "sc-nresl-struct.tmp", "sc-felm-resl.txt",
                                    "sc-eresl-struct.tmp", "sc-proptv-struct.tmp"});
        }
    }
    return c;
}

std::string test_name(const ::testing::TestParamInfo<NoMemCase>& info)
{
    std::string name = info.param.program;
    if (*info.param.variant != '\0')
        name = name + "_" + info.param.variant;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// One program's clean run: the allocations it makes, the files it writes
// and their bytes, and those of its files whose bytes change from run to
// run (a time in them), which are compared by size.
struct CleanRun {
    long allocations = -1;
    long hold_at = -1;   // allocations before the run took its folder (-1: it takes none)
    std::set<std::string> outputs;
    std::map<std::string, std::string> bytes;
    std::set<std::string> varying;
    std::map<std::string, std::string> error_form;   // of the spoilt run
    std::map<std::string, std::string> last_lines;   // of the library logs
};


#if !defined(__SANITIZE_ADDRESS__)
// The last line of a log, its time masked.
std::string last_line(const WorkFolder& wf, const std::string& log)
{
    const std::vector<std::string> lines = selka_test::lines_of(wf.log(log));
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!it->empty())
            return *it;
    return {};
}

std::vector<std::string> shim_env(const std::vector<std::string>& more)
{
    std::vector<std::string> env = {std::string("LD_PRELOAD=") + SELKA_NOMEM_SHIM};
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

CleanRun one_clean_run(const NoMemCase& c)
{
    CleanRun r;
    WorkFolder wf;
    c.setup(wf);
    const std::set<std::string> inputs = wf.files();
    const std::string count = (wf.path() / ".allocations").string();
    std::vector<std::string> env = c.env;
    env.push_back("SELKA_NOMEM_COUNT=" + count);
    const int status = wf.run(c.program, c.args, shim_env(env));
    EXPECT_EQ(status, 0) << "the clean run: " << wf.stderr_text();
    const std::vector<std::string> counts = selka_test::lines_of(wf.read(".allocations"));
    r.allocations = counts.empty() ? -1 : std::stol(counts[0]);
    r.hold_at = counts.size() < 2 ? -1 : std::stol(counts[1]);
    std::filesystem::remove(count);
    r.outputs = wf.files_besides(inputs);
    r.bytes = wf.contents();
    for (const std::string& log : c.library_logs)
        r.last_lines[log] = last_line(wf, log);
    return r;
}

CleanRun clean_run(const NoMemCase& c)
{
    CleanRun r = one_clean_run(c);
    const CleanRun again = one_clean_run(c);
    EXPECT_EQ(again.outputs, r.outputs);
    for (const std::string& f : r.outputs)
        if (again.bytes.contains(f) && again.bytes.at(f) != r.bytes.at(f))
            r.varying.insert(f);
    if (c.spoil) {
        WorkFolder wf;
        c.setup(wf);
        c.spoil(wf);
        EXPECT_EQ(wf.run(c.program, c.args, c.env), 1) << "the spoilt run";
        r.error_form = wf.contents();
    }
    return r;
}

// The logs, and the record of what the files were made from, which a
// failed run may leave as it leaves its log.
bool is_log(const std::string& name)
{
    return name.ends_with(".log") || name == "made-from.txt";
}

// A failure inside a library build ends through the build's own fatal
// end: the innermost library log the run began and did not finish holds
// the error, and the line names it ("" when so).
std::string judge_library(const WorkFolder& wf, const NoMemCase& c, const CleanRun& clean)
{
    std::string inner;
    for (const std::string& log : c.library_logs)
        if (wf.exists(log) && last_line(wf, log) != clean.last_lines.at(log))
            inner = log;
    if (inner.empty())
        return {};
    if (wf.stderr_text().find("(log " + inner + ")") == std::string::npos ||
        wf.read(inner).find("Error.") == std::string::npos)
        return inner + " was open, but the error went elsewhere: " + wf.stderr_text();
    return {};
}

// Whether f is kept whole by a failed run of c: a copy of a finished step
// of a stepping driver, the property sets a restart takes, or the manifest
// that names the copies.
bool kept_by_failure(const NoMemCase& c, const std::string& f)
{
    if (!c.steps)
        return false;
    if (f == "sc-prop-struct.org" || f == "sc-prop-struct.tmp" || f == "timeloop-steps.txt")
        return true;
    const std::size_t dot = f.rfind('.');
    if (dot == std::string::npos || dot < 6 || f[dot - 6] != '-')
        return false;
    return std::all_of(f.begin() + static_cast<long>(dot) - 5, f.begin() + static_cast<long>(dot),
                       [](char ch) { return ch >= '0' && ch <= '9'; });
}

// What is wrong with one failing run ("" when nothing).
std::string judge(WorkFolder& wf, int status, const std::map<std::string, std::string>& inputs,
                  const CleanRun& clean, const NoMemCase& c)
{
    if (status != 0 && status != 1)
        return "status " + std::to_string(status) + ": " + wf.stderr_text();
    // The error says memory ran out, in the program's words ("Error. Can't
    // allocate (...)", "** error,memory allocation failed", "no memory for
    // ..."), not a lesser error such as a file it could not open.
    std::string err = wf.stderr_text();
    for (char& ch : err)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (status == 1 && (err.find("error") == std::string::npos ||
                        (err.find("allocat") == std::string::npos &&
                         err.find("memory") == std::string::npos)))
        return "status 1 without an allocation error: " + wf.stderr_text();
    // The record of what the files were made from changes with them.
    for (const auto& [f, bytes] : inputs)
        if (f != "made-from.txt" && (!wf.exists(f) || wf.read(f) != bytes))
            return "the input " + f + " is changed or gone";
    std::set<std::string> names;
    for (const auto& [f, bytes] : inputs)
        names.insert(f);
    const std::set<std::string> left = wf.files_besides(names);
    for (const std::string& f : left) {
        if (is_log(f))
            continue;
        // A working file that a clean run renames or removes (the next
        // run removes it too) is no result.
        if (!clean.outputs.contains(f)) {
            if (status == 1)
                continue;
            return "status 0 with " + f + ", which a clean run does not leave";
        }
        const std::string bytes = wf.read(f);
        // An output the program keeps after an error holds its error form,
        // or nothing when the failure came before its first line.
        if (status == 1 && clean.error_form.contains(f) &&
            (bytes == clean.error_form.at(f) || bytes.empty()))
            continue;
        if (status == 1 && c.started_files.contains(f))
            continue;
        if (status == 1 && !kept_by_failure(c, f))
            return f + " is left by the failed run";
        const bool by_size = clean.varying.contains(f);
        if (bytes == clean.bytes.at(f) || (by_size && bytes.size() == clean.bytes.at(f).size()))
            continue;
        return f + " differs from a clean run's" + (status == 1 ? " (left cut short)" : "");
    }
    if (status == 0)
        for (const std::string& f : clean.outputs)
            if (!is_log(f) && !left.contains(f))
                return "status 0 without " + f;
    return status == 1 ? judge_library(wf, c, clean) : std::string();
}

// What a failed rerun left of the earlier run's results ("" when nothing):
// every output of a clean run, but the logs, the started programs' working
// files, the files it reads unless its control input says it writes them,
// a stepping driver's step copies and an output in its error form.
std::string judge_rerun(const WorkFolder& wf, int status, const CleanRun& clean,
                        const NoMemCase& c)
{
    if (status == 0)
        return {};
    if (status != 1)
        return "status " + std::to_string(status) + ": " + wf.stderr_text();
    for (const std::string& f : clean.outputs) {
        if (is_log(f) || !wf.exists(f) || c.started_files.contains(f) ||
            c.kept_by_rerun.contains(f) || kept_by_failure(c, f))
            continue;
        const std::string bytes = wf.read(f);
        if (clean.error_form.contains(f) && (bytes == clean.error_form.at(f) || bytes.empty()))
            continue;
        return f + " is left: " + wf.stderr_text();
    }
    return {};
}
#endif

class NoMem : public ::testing::TestWithParam<NoMemCase> {};

void PrintTo(const NoMemCase& c, std::ostream* os) { *os << c.program; }

} // namespace

TEST_P(NoMem, EveryAllocationFails)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator cannot be replaced with LD_PRELOAD";
#else
    const NoMemCase& c = GetParam();
    const CleanRun clean = clean_run(c);
    ASSERT_GT(clean.allocations, 0) << "the allocator was not loaded";
    EXPECT_FALSE(clean.outputs.empty());
    std::vector<std::string> faults;
    // The fixture is written once and copied for each run.
    WorkFolder prepared;
    c.setup(prepared);
    const std::map<std::string, std::string> inputs = prepared.contents();
    for (const char* mode : {"SELKA_NOMEM_FROM=", "SELKA_NOMEM_AT="})
        for (long n = 0; n < clean.allocations; ++n) {
            WorkFolder wf;
            wf.copy_from(prepared);
            std::vector<std::string> env = c.env;
            env.push_back(mode + std::to_string(n));
            const int status = wf.run(c.program, c.args, shim_env(env));
            const std::string fault = judge(wf, status, inputs, clean, c);
            if (!fault.empty())
                faults.push_back(std::string(mode) + std::to_string(n) + ": " + fault);
        }
    RecordProperty("allocations", std::to_string(clean.allocations));
    std::string shown;
    for (std::size_t k = 0; k < faults.size() && k < 8; ++k)
        shown += "  " + faults[k] + "\n";

    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << 2 * clean.allocations
                                << " runs of " << c.program << " went wrong, e.g.\n"
                                << shown;
#endif
}

// Memory that runs out in the first allocations after the run took the
// folder, over an earlier run's results: none of them is left to pass for
// this run's.
TEST_P(NoMem, AFailedRerunLeavesNoEarlierResult)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator cannot be replaced with LD_PRELOAD";
#else
    const NoMemCase& c = GetParam();
    const CleanRun clean = clean_run(c);
    if (clean.hold_at < 0)
        GTEST_SKIP() << c.program << " takes no folder for its run (it writes only the paths "
                                    "on its command line): no hold to fail after";
    constexpr long first_allocations = 32;
    std::vector<std::string> faults;
    long runs = 0;
    for (long n = clean.hold_at; n < clean.allocations && n < clean.hold_at + first_allocations;
         ++n, ++runs) {
        WorkFolder wf;
        c.setup(wf);
        ASSERT_EQ(wf.run(c.program, c.args, c.env), 0) << "the earlier run: " << wf.stderr_text();
        std::vector<std::string> env = c.env;
        env.push_back("SELKA_NOMEM_FROM=" + std::to_string(n));
        const int status = wf.run(c.program, c.args, shim_env(env));
        const std::string fault = judge_rerun(wf, status, clean, c);
        if (!fault.empty())
            faults.push_back("SELKA_NOMEM_FROM=" + std::to_string(n) + ": " + fault);
    }
    std::string shown;
    for (std::size_t k = 0; k < faults.size() && k < 4; ++k)
        shown += "  " + faults[k] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << runs << " reruns of " << c.program
                                << " went wrong, e.g.\n"
                                << shown;
#endif
}

INSTANTIATE_TEST_SUITE_P(Programs, NoMem, ::testing::ValuesIn(cases()), test_name);

TEST(NoMem, EveryConsoleProgramHasItsRow)
{
    std::set<std::string> covered;
    for (const NoMemCase& c : cases())
        covered.insert(c.program);
    const std::set<std::string> programs = {
        "circdrv", "circmat", "circvec", "harmsolv", "transolv", "potsolv", "satmag",
        "satmag-n1", "timeloop", "inpsplit", "modelprep", "gridform", "delmesh", "elmorient",
        "losscalc", "coilcalc", "reswrite", "heatprop", "heatcheck", "losssum", "powscale",
        "probeval", "probeval2", "probeheat", "probeheat2"};
    EXPECT_EQ(covered, programs);
}
