// A hand-written file under the name of a program's result is the user's:
// modelprep run again over the road after the modelprep README's recipe
// wrote "t-fixc-data.txt" by hand keeps the user's list under
// "t-fixc-data.txt.user" with one Note that says so and what to do, and
// writes its own; put back, the user's list is taken by the next steps. A
// second run finds that name taken and keeps the list under the next one.
// A file as the suite wrote it is written over without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "readme_block.hpp"
#include "road_run.hpp"
#include "work_folder.hpp"

using road_test::run_in;
using selka_test::WorkFolder;
namespace fs = std::filesystem;

namespace {

std::string note_for(const std::string& kept)
{
    return "modelprep: Note. t-fixc-data.txt was not written by modelprep as it is now (edited or "
           "written by hand): kept as " +
           kept + "; put it back after this step if it is to be used.\n";
}

// The modelprep README's recipe: the outline held at A = 0, by hand.
void write_users_list(WorkFolder& out, const fs::path& road)
{
    ASSERT_EQ(out.run("/bin/sh",
                      {"-e", "-c",
                       "cd \"$1\"\n" + selka_test::readme_block("preproc/modelprep/README.md",
                                                                  "sh outer boundary at A = 0"),
                       "sh", road.string()}),
              0)
        << out.stderr_text();
}

} // namespace

TEST(RoadUsersFile, ModelprepKeepsAHandWrittenBoundaryList)
{
    WorkFolder out;
    const fs::path road = road_test::run_road(out);
    const std::string modelprep_list = road_test::file_text(road / "t-fixc-data.txt");
    // As the suite wrote it: modelprep run again writes over it silently.
    std::string err;
    const int first = run_in(out, road, {"modelprep", "0", "0"}, err);
    EXPECT_TRUE(first == 0 || first == 2) << err;
    EXPECT_EQ(err.find("Note. t-fixc-data.txt"), std::string::npos) << err;

    write_users_list(out, road);
    const std::string users = road_test::file_text(road / "t-fixc-data.txt");
    ASSERT_NE(users, modelprep_list);

    for (const std::string kept : {"t-fixc-data.txt.user", "t-fixc-data.txt.user-2"}) {
        SCOPED_TRACE(kept);
        const int status = run_in(out, road, {"modelprep", "0", "0"}, err);
        EXPECT_TRUE(status == 0 || status == 2) << err;
        EXPECT_NE(err.find(note_for(kept)), std::string::npos) << err;
        EXPECT_EQ(err.find("Note. t-fixc-data.txt was", err.find("Note. t-fixc-data.txt was") + 1),
                  std::string::npos)
            << "one Note per file";
        EXPECT_EQ(road_test::file_text(road / kept), users);
        EXPECT_EQ(road_test::file_text(road / "t-fixc-data.txt"), modelprep_list);
        // Put back, it is the user's file: the next step takes it as it is.
        fs::rename(road / kept, road / "t-fixc-data.txt");
        EXPECT_EQ(run_in(out, road, {"inpsplit"}, err), 0) << err;
        if (kept == "t-fixc-data.txt.user")
            fs::copy_file(road / "t-fixc-data.txt", road / kept);   // the name stays taken
    }
}

// A run refused before it writes (a skipped step) moves the user's list
// aside all the same, with its Note: its failure removes only the suite's
// files, never the user's.
TEST(RoadUsersFile, ARefusedModelprepKeepsTheHandWrittenListToo)
{
    WorkFolder out;
    const fs::path road = road_test::run_road(out);
    write_users_list(out, road);
    const std::string users = road_test::file_text(road / "t-fixc-data.txt");
    // The drawing edited, delmesh forgotten.
    const std::string drawing = road_test::file_text(road / "delmesh.in");
    std::ofstream(road / "delmesh.in", std::ios::binary) << drawing << "\n";
    std::string err;
    EXPECT_EQ(run_in(out, road, {"modelprep", "0", "0"}, err), 1);
    EXPECT_NE(err.find("run delmesh again"), std::string::npos) << err;
    EXPECT_NE(err.find(note_for("t-fixc-data.txt.user")), std::string::npos) << err;
    EXPECT_EQ(road_test::file_text(road / "t-fixc-data.txt.user"), users);
}

// A folder from before the record: every result's earlier file is kept
// aside, and a copy the result turns out byte-identical to is noise: it
// goes with no Note. Only the file that differs stays, with its one Note.
TEST(RoadUsersFile, AFolderFromBeforeTheRecordKeepsOnlyTheFilesThatDiffer)
{
    WorkFolder out;
    const fs::path road = road_test::run_road(out);
    fs::remove(road / "made-from.txt");
    write_users_list(out, road);
    fs::remove(road / "made-from.txt");
    const std::string users = road_test::file_text(road / "t-fixc-data.txt");
    std::string err;
    const int status = run_in(out, road, {"modelprep", "0", "0"}, err);
    EXPECT_TRUE(status == 0 || status == 2) << err;
    EXPECT_NE(err.find(note_for("t-fixc-data.txt.user")), std::string::npos) << err;
    EXPECT_EQ(err.find("Note. ", err.find("Note. ") + 1), std::string::npos) << err;
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(road))
        if (e.path().filename().string().find(".user") != std::string::npos)
            kept.push_back(e.path().filename().string());
    EXPECT_EQ(kept, std::vector<std::string>{"t-fixc-data.txt.user"});
    EXPECT_EQ(road_test::file_text(road / "t-fixc-data.txt.user"), users);
}
