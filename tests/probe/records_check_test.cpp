// The probe tools check the blocks of what they read, as every reader of a
// case folder does, and record nothing: an input made from a file changed
// since is refused naming its writer; a current one is taken, and the
// record is left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "probe_files.hpp"
#include "record_identity.hpp"
#include "work_folder.hpp"

using namespace probe_files;
using selka_test::WorkFolder;

namespace {

// A record whose block says `name` was made by `writer` from `source` as it
// is in the folder now.
std::string record_of(const WorkFolder& wf, const std::string& name, const std::string& writer,
                      const std::string& source)
{
    using selka_test::record_identity;
    return "made-from 1\nfile " + record_identity(wf, name) + " " + writer + " " + name +
           "\nfrom " + record_identity(wf, source) + " " + source + "\nend\n";
}

const Tool* const tools[] = {&probeval, &probeval2, &probeheat, &probeheat2};

void write_inputs(const WorkFolder& wf, const GridInputs& in, const Tool& t)
{
    wf.write("Model.pin", "1 0.005 0.005\n2 0.015 0.0161\n0\n");
    wf.write("Model.msh", in.msh);
    wf.write(t.post, std::string(t.post) == "Temp.pst" ? in.temp2 : in.model);
}

} // namespace

// Each tool's post file (and the mesh of those that read one) as a step of
// the suite wrote it: refused once a source has changed, with the one line
// on standard error; taken while current, the record then unchanged and no
// block for the tool's output.
TEST(ProbeRecords, AnInputMadeFromAChangedFileIsRefusedAndACurrentOneTaken)
{
    const GridInputs in;
    for (const Tool* t : tools) {
        std::vector<std::pair<std::string, std::string>> checked = {{t->post, "reswrite"}};
        if (t->mesh)
            checked.push_back({"Model.msh", "delmesh"});
        for (const auto& [file, writer] : checked) {
            SCOPED_TRACE(std::string(t->program) + ", " + file);
            WorkFolder wf;
            write_inputs(wf, in, *t);
            wf.write("source.txt", "as the step read it\n");
            const std::string record = record_of(wf, file, writer, "source.txt");
            wf.write("made-from.txt", record);
            ASSERT_EQ(wf.run(t->program, command(*t)), 0) << wf.stderr_text();
            EXPECT_EQ(wf.read("made-from.txt"), record);
            EXPECT_FALSE(wf.exists("made-from.txt.new"));

            wf.write("source.txt", "changed since\n");
            EXPECT_EQ(wf.run(t->program, command(*t)), 1);
            EXPECT_EQ(wf.stderr_text(),
                      std::string(t->program) + ": Error. " + file + " was made by " + writer +
                          " from another source.txt: run " + writer +
                          " again, then the steps after it. (log probe.log)\n");
            EXPECT_FALSE(wf.exists("out.field"));
            EXPECT_EQ(wf.read("made-from.txt"), record);
        }
    }
}

// The road's case: reswrite forgotten after losscalc ran again, the post
// file made from its Model_post.pst by hand. A post file whose block names
// reswrite is refused naming reswrite; given as a path of another folder
// it is not checked.
TEST(ProbeRecords, Probeval2RefusesAPostFileOfAForgottenReswrite)
{
    const GridInputs in;
    WorkFolder wf;
    write_inputs(wf, in, probeval2);
    wf.write("pw-eresl-struct.tmp", std::string(56, '\1'));
    wf.write("made-from.txt", record_of(wf, "Model.pst", "reswrite", "pw-eresl-struct.tmp"));
    wf.write("pw-eresl-struct.tmp", std::string(56, '\2'));
    EXPECT_EQ(wf.run("probeval2", command(probeval2)), 1);
    EXPECT_NE(wf.stderr_text().find("Error. Model.pst was made by reswrite from another "
                                    "pw-eresl-struct.tmp: run reswrite again"),
              std::string::npos)
        << wf.stderr_text();
    EXPECT_NE(wf.read("probe.log").find("  Error. Model.pst was made by reswrite"),
              std::string::npos);

    WorkFolder elsewhere;
    std::vector<std::string> args = command(probeval2);
    for (std::string& a : args)
        if (a == "Model.pin" || a == "Model.msh" || a == "Model.pst")
            a = wf.file(a).string();
    EXPECT_EQ(elsewhere.run("probeval2", args), 0) << elsewhere.stderr_text();
    EXPECT_FALSE(elsewhere.exists("made-from.txt"));
}
