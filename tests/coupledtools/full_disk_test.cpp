// A full disk: every program that writes records ends with status 1 and
// does not pass a cut file for a finished one. The output is a link to
// /dev/full, where every write fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "coupled_fixture.hpp"
#include "msh_fixture.hpp"

using namespace coupled_test;

TEST(FullDisk, EndsTheRunWithStatusOne)
{
    const std::string msh = selka_test::msh_text({{0, 0}, {1, 0}, {1, 1}}, {{203, 3, {1, 2, 3}}});
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::function<void(const WorkFolder&)> inputs;
        const char* output;
        const char* log;    // the log and its line, when the program keeps one
        const char* line;
    };
    const std::vector<Case> cases = {
        {"powscale", {},
         [&](const WorkFolder& wf) {
             wf.write("AnaP.csv", "2\n");
             wf.write("pw-setsum-data.txt", "0 0 1\n3 3 1\n0 0 0\n");
             wf.write("Model.msh", msh);
             wf.write("pw-eresl-structd.tmp", pw(1, 1.0) + std::string(56, '\0'));
         },
         "pw-eresl-struct.tmp", nullptr, nullptr},
        {"losssum", {},
         [](const WorkFolder& wf) { wf.write("pw-eresl-struct.tmp", pw(1, 1.0) + std::string(56, '\0')); },
         "pw-eresl2-struct.tmp", "losssum.log", "  Error. in pw-ersl2-struct.tmp(w). "},
        {"heatprop", {},
         [](const WorkFolder& wf) {
             wf.write("sc-nresl-struct.tmp", nresl(1, 5) + nresl(0, 0));
             wf.write("sc-felm-struct.tmp", sc_felm(1, 1, {1}) + sc_felm_end());
             wf.write("sc-propsc-struct.tmp", propsc(1, 0, 0) + std::string(80, '\0'));
             wf.write("heatprop.inp", "1\n1 0 1 1 1 1 0\n0 0 0 0 0 0 0\n0\n");
         },
         "sc-proptv-struct.tmp", "heatprop.log", "      Error. in sc-proptv-struct.tmp(w)."},
        {"gridform", {"Model.msh", "Model.geo"},
         [&](const WorkFolder& wf) { wf.write("Model.msh", msh); }, "Model.geo", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        WorkFolder wf;
        c.inputs(wf);
        std::filesystem::create_symlink("/dev/full", wf.file(c.output));
        EXPECT_EQ(wf.run(c.program, c.args), 1);
        if (c.log != nullptr) {
            EXPECT_TRUE(has_line(wf.read(c.log), c.line)) << wf.read(c.log);
        }
    }
}
