// A folder holding a copy of one of the suite's drivers and test doubles of
// the programs it starts: run_program finds a double beside the copy first,
// every other program among the suite's programs on PATH.
#pragma once

#include <filesystem>
#include <string>

#include "work_folder.hpp"

namespace selka_test {

class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& program) : program_(program)
    {
        std::filesystem::copy_file(bin_dir() / program, dir_.file(program));
    }

    // A shell-script double; `body` runs in the work folder. $REAL is the
    // folder of the suite's programs.
    void script(const std::string& name, const std::string& body) const
    {
        dir_.write(name, "#!/bin/sh\nREAL='" + bin_dir().string() + "'\n" + body);
        std::filesystem::permissions(dir_.file(name), std::filesystem::perms::owner_all);
    }

    int run(WorkFolder& wf) const { return wf.run(program(), {}, {path()}); }

    // The copy, and the PATH entry under which it runs.
    std::string program() const { return dir_.file(program_).string(); }
    std::string path() const
    {
        return "PATH=" + dir_.path().string() + ":" + bin_dir().string() + ":/usr/bin:/bin";
    }

private:
    std::string program_;
    WorkFolder dir_;
};

} // namespace selka_test
