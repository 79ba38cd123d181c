// probeval2 and probeheat2 that cannot create their log or their output
// say why in the system's words, as the other programs do: a folder that
// does not exist, and a folder on a read-only mount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_files.hpp"
#include "work_folder.hpp"

using namespace probe_files;
using selka_test::WorkFolder;

namespace {

void write_inputs(const WorkFolder& wf, const Tool& t)
{
    const GridInputs in;
    wf.write("Model.msh", in.msh);
    wf.write(t.post, std::string(t.post) == "Temp.pst" ? in.temp : in.model);
    wf.write("Model.pin", "1 0.005 0.005\n0\n");
}

// The command of t with argument k (0-based) replaced by `path`.
std::vector<std::string> with_arg(const Tool& t, std::size_t k, const std::string& path)
{
    std::vector<std::string> a = command(t);
    a.at(k) = path;
    return a;
}

// Runs t in wf mounted read-only in a mount namespace of its own (the
// system's unshare and mount); status 125 where no such mount is allowed.
int run_read_only(WorkFolder& wf, const Tool& t)
{
    const std::string dir = wf.path().string();
    std::string cmd = "mount --bind '" + dir + "' '" + dir + "' && mount -o remount,bind,ro '" +
                      dir + "' || exit 125; cd '" + dir + "' && exec '" +
                      (selka_test::bin_dir() / t.program).string() + "'";
    for (const std::string& a : command(t))
        cmd += " '" + a + "'";
    return wf.run("/usr/bin/unshare", {"-m", "sh", "-c", cmd});
}

} // namespace

TEST(ProbeOpenReason, ALogOrOutputThatCannotBeCreatedSaysWhy)
{
    const struct {
        const char* what;
        const Tool* tool;
        std::size_t arg;     // 1 the output, 4 the log
        std::string error;   // standard error after "<program>: "
    } rows[] = {
        {"log in no folder", &probeval2, 4,
         "Error. Can't open log : none/probe.log (No such file or directory)."},
        {"log in no folder", &probeheat2, 4,
         "Error. Can't open log : none/probe.log (No such file or directory)."},
        {"output in no folder", &probeval2, 1,
         "Error. Can't open Model.field : none/out.field (No such file or directory)."},
        {"output in no folder", &probeheat2, 1,
         "Error. Can't open Temp.field : none/out.field (No such file or directory)."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.tool->program) + ": " + r.what);
        WorkFolder wf;
        write_inputs(wf, *r.tool);
        const std::string path = std::string("none/") + (r.arg == 4 ? "probe.log" : "out.field");
        EXPECT_EQ(wf.run(r.tool->program, with_arg(*r.tool, r.arg, path)), 1);
        EXPECT_NE(wf.stderr_text().find(std::string(r.tool->program) + ": " + r.error),
                  std::string::npos)
            << wf.stderr_text();
    }
    for (const Tool* t : {&probeval2, &probeheat2}) {
        SCOPED_TRACE(std::string(t->program) + ": a read-only folder");
        WorkFolder wf;
        write_inputs(wf, *t);
        const int status = run_read_only(wf, *t);
        if (status == 125 || (status == 1 && wf.stderr_text().starts_with("unshare")))
            GTEST_SKIP() << "no read-only mount of the folder here: it needs root with the "
                            "right to mount, which a chroot or a container may withhold";
        EXPECT_EQ(status, 1);
        EXPECT_EQ(wf.stderr_text(),
                  std::string(t->program) +
                      ": Error. Can't open log : probe.log (Read-only file system).\n");
    }
}
