// Every output of every program, in turn on a full device (a link to
// /dev/full): the run ends with status 1, never with a result that looks
// complete, and leaves no result cut short beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "../satmag/satmag_fixture.hpp"
#include "honest_fixture.hpp"

using namespace honest_test;

namespace {

struct ProgramCase {
    const char* program;
    std::function<void(WorkFolder&)> setup;
    bool iterates = false;   // keeps the whole results of its earlier solves
};

} // namespace

TEST(FullDevice, EveryOutputOfEveryProgram)
{
    const ProgramCase cases[] = {
        {"harmsolv", [](WorkFolder& wf) { write_case(wf, harmonic, skin_slab(), plain_solver); }},
        {"transolv",
         [](WorkFolder& wf) {
             Model m = fixed_strip(4, 0.1, 0.0, 0.0);
             m.props[0].j0 = 1e6;
             write_case(wf, transient, m, "2 0\n500 1e-10 1.0\n0 0\n");
         }},
        {"potsolv", [](WorkFolder& wf) { write_case(wf, scalar, heated_slab(4, 100.0), plain_solver); }},
        {"inpsplit", [](WorkFolder& wf) { wf.write("t-cntl-data.txt", master_cntl); }},
        {"satmag", [](WorkFolder& wf) { satmag_test::write_strip(wf, satmag_test::Strip{}); },
         true},
        {"circdrv", [](WorkFolder& wf) { write_circuit(wf, false); }},
        {"circmat", [](WorkFolder& wf) { write_circuit(wf, true); }},
        {"circvec", [](WorkFolder& wf) { write_circuit(wf, true); }},
    };
    for (const ProgramCase& p : cases) {
        std::set<std::string> outputs;
        std::map<std::string, std::string> complete;
        {
            WorkFolder wf;
            p.setup(wf);
            const std::set<std::string> inputs = wf.files();
            ASSERT_EQ(wf.run(p.program), 0) << p.program;
            outputs = wf.files_besides(inputs);
            complete = wf.contents();
        }
        EXPECT_GE(outputs.size(), 2u) << p.program;
        for (const std::string& out : outputs) {
            SCOPED_TRACE(std::string(p.program) + ": " + out);
            WorkFolder wf;
            p.setup(wf);
            std::filesystem::create_symlink("/dev/full", wf.file(out));
            std::string err;
            EXPECT_EQ(run_keeping_stderr(wf, p.program, err), 1);
            const std::map<std::string, std::string> left = wf.contents();
            for (const std::string& f : outputs)
                if (!p.iterates && f != out && !f.ends_with(".log") && left.contains(f)) {
                    EXPECT_EQ(left.at(f), complete.at(f)) << f << " is left cut short";
                }
            // The log that cannot be written reports on standard error.
            if (out.ends_with(".log") && out != std::string(p.program) + ".log")
                continue;   // a log of a program that satmag started
            if (out.ends_with(".log")) {
                EXPECT_NE(err.find("Error. in " + out + "(w)."), std::string::npos) << err;
            }
        }
    }
}
