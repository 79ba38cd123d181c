// A rerun that fails on its control file, before any other input is read,
// leaves none of the earlier run's results or work files that the next
// program could take for its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../honest/honest_fixture.hpp"

using namespace honest_test;

namespace {

// A circuit master control file of the given analysis (1 transient, 2
// harmonic) for circdrv, circmat and circvec.
std::string circuit_cntl(const std::string& line1)
{
    return line1 + "100 200 0 0 10 1\n0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0\n0 0\n"
                   "0 0 0 0 0 0\n0 1e-60\n0 0 0\n0 0 0 0\n50.0\n";
}

// Replaces line `line` (1-based) of a text by `text`.
std::string with_line(const std::string& all, int line, const std::string& text)
{
    std::vector<std::string> lines = selka_test::lines_of(all);
    lines[static_cast<std::size_t>(line - 1)] = text;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

struct Row {
    const char* program;   // "harmsolv-n1": the library build, in a host process
    // Writes the inputs of a first run that ends 0.
    std::function<void(WorkFolder&)> setup;
    const char* control;   // the control file given a typo
    int line;
    const char* typo;
    std::vector<std::string> outputs;   // what the first run wrote
};

void solver_setup(WorkFolder& wf, const Kind& k)
{
    write_case(wf, k, fixed_strip(4, 0.1, 1.0, 0.0), plain_solver);
}

std::vector<std::string> solver_outputs(const std::string& prefix, const std::string& sys)
{
    std::vector<std::string> out = result_files(prefix);
    for (const std::string& f : {prefix + "-felm-struct.tmp", std::string("t-felm-vole.tmp"),
                                 sys + "-matrix.tmp", sys + "-vector.tmp", sys + "-solution.tmp"})
        out.push_back(f);
    return out;
}

// Runs the program, or the library build's entry in the test host.
int run(WorkFolder& wf, const std::string& program)
{
    const std::string suffix = "-n1";
    if (!program.ends_with(suffix))
        return wf.run(program);
    const std::string name = program.substr(0, program.size() - suffix.size());
    const std::string lib = (selka_test::bin_dir() / ("lib" + program + ".so")).string();
    return wf.run(SELKA_ENTRY_HOST, {lib, "main_" + name + "_n1", "1"});
}

} // namespace

TEST(RerunResults, AControlTypoLeavesNoEarlierOutput)
{
    const Row rows[] = {
        {"harmsolv", [](WorkFolder& wf) { solver_setup(wf, harmonic); }, "as-cntl-data.txt", 3,
         "0 0 5O", solver_outputs("as", "t-femc")},
        {"transolv", [](WorkFolder& wf) { solver_setup(wf, transient); }, "at-cntl-data.txt", 3,
         "0 O.01", solver_outputs("at", "t-femr")},
        {"potsolv", [](WorkFolder& wf) { solver_setup(wf, scalar); }, "sc-cntl-data.txt", 3,
         "O 0", solver_outputs("sc", "t-femr")},
        // The library builds that satmag-n1 and timeloop call in process.
        {"harmsolv-n1", [](WorkFolder& wf) { solver_setup(wf, harmonic); }, "as-cntl-data.txt",
         3, "0 0 5O", solver_outputs("as", "t-femc")},
        {"transolv-n1", [](WorkFolder& wf) { solver_setup(wf, transient); }, "at-cntl-data.txt",
         3, "0 O.01", solver_outputs("at", "t-femr")},
        // The transient numbering writes the state before the first step as well.
        {"circdrv",
         [](WorkFolder& wf) {
             write_circuit(wf, false);
             wf.write("t-cntl-data.txt", circuit_cntl("1 0\n"));
         },
         "t-cntl-data.txt", 1, "l 0",
         {"t-volt-data1.tmp", "t-volt-data2.tmp", "t-voltp-solution.tmp"}},
        {"circmat", [](WorkFolder& wf) { write_circuit(wf, true); }, "t-cntl-data.txt", 1, "2x 0",
         {"t-voltc-matrix.tmp"}},
        {"circvec", [](WorkFolder& wf) { write_circuit(wf, true); }, "t-cntl-data.txt", 1, "2x 0",
         {"t-voltc-vector.tmp"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.program);
        WorkFolder wf;
        r.setup(wf);
        ASSERT_EQ(run(wf, r.program), 0) << wf.stderr_text();
        for (const std::string& f : r.outputs)
            ASSERT_TRUE(wf.exists(f)) << f;
        wf.write(r.control, with_line(wf.read(r.control), r.line, r.typo));
        EXPECT_EQ(run(wf, r.program), 1);
        EXPECT_NE(wf.stderr_text().find(std::string(r.control) + ", line " +
                                        std::to_string(r.line)),
                  std::string::npos)
            << wf.stderr_text();
        for (const std::string& f : r.outputs)
            EXPECT_FALSE(wf.exists(f)) << f;
    }
}
