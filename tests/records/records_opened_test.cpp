// Every file a program of the road opens for reading is a source of what it
// writes, or is taken as it is for a reason named here: the record's
// sources come from where files are opened, never from lists kept by hand.
// The opens are logged by a layer loaded under the programs (LD_PRELOAD),
// so a read that goes round the common library's open is found too.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../road/road_run.hpp"
#include "made_from_record.hpp"
#include "work_folder.hpp"

using selka_test::WorkFolder;

namespace {

using namespace road_test;

// The reads that are no sources, each with its reason.
struct TakenAsItIs {
    const char* program;
    const char* file;
    const char* why;
};

const TakenAsItIs taken_as_is[] = {
    {"losscalc", "pw-cntl-data.txt",
     "its own control file: a rerun of the totals alone takes the run before's files by design"},
    {"losscalc", "t-felm-cntr.tmp", "every solver's element centres, a thermal step's too"},
    {"losscalc", "t-felm-vole.tmp", "every solver's element volumes, a thermal step's too"},
    {"probeval2", "*", "a probe tool checks what it reads and records nothing of its own"},
};

// Unused where the sanitizer leaves the layer out.
[[maybe_unused]] bool is_taken_as_is(const std::string& program, const std::string& file)
{
    for (const TakenAsItIs& t : taken_as_is)
        if (program == t.program && (file == t.file || std::string(t.file) == "*"))
            return true;
    return false;
}

TEST(RecordsRoad, EachFileAProgramReadsIsASourceOfWhatItWrites)
{
#ifndef SELKA_OPEN_LOG_SHIM
    GTEST_SKIP() << "the sanitizer's runtime must come first: no layer is loaded under it";
#else
    WorkFolder out;
    const fs::path log = out.path() / "opened.txt";
    const fs::path dir = out.path() / "road";
    ASSERT_EQ(out.run("/bin/bash",
                      {(example_dir() / "run.sh").string(), selka_test::bin_dir().string(),
                       dir.string()},
                      {"LD_PRELOAD=" SELKA_OPEN_LOG_SHIM, "SELKA_OPEN_LOG=" + log.string()}),
              0)
        << out.stderr_text();
    // Each program's outputs and their sources, in the record as it left it.
    std::map<std::string, std::set<std::string>> made;
    const auto made_by = [&](const std::string& program) -> const std::set<std::string>& {
        if (!made.contains(program)) {
            t_made_from_record rec;
            t_parse_made_from(file_text(log.string() + "." + program), rec);
            auto& names = made[program];
            for (const auto& [name, block] : rec.blocks) {
                if (block.writer != program)
                    continue;
                names.insert(name);
                for (const t_made_from_source& s : block.sources)
                    names.insert(s.name);
            }
        }
        return made[program];
    };
    const std::set<std::string> road = {"delmesh",  "modelprep", "inpsplit", "satmag-n1",
                                        "losscalc", "reswrite",  "probeval2", "gridform"};
    std::istringstream lines(file_text(log));
    std::set<std::string> seen;
    for (std::string program, path; lines >> program >> path;) {
        if (!road.contains(program))
            continue;
        while (path.starts_with("./"))
            path.erase(0, 2);
        if (path.find('/') != std::string::npos || path == "made-from.txt" ||
            !fs::is_regular_file(dir / path) || is_taken_as_is(program, path))
            continue;
        if (seen.insert(program + " " + path).second) {
            EXPECT_TRUE(made_by(program).contains(path))
                << program << " reads " << path
                << ", which is no source of what it writes and not taken as it is";
        }
    }
    EXPECT_FALSE(seen.empty()) << "no open was logged";
#endif
}

} // namespace
