// Runs of the suite's programs side by side in one case folder: started
// without waiting (each in a process group of its own, its output kept
// outside the folder), the folder's state before and after, and a hold
// taken by the test itself.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace casefolder_test {

namespace fs = std::filesystem;

// A program started in `dir`: argv[0] a program of the build's bin folder
// or a path; env entries "NAME=value" replace or add to the test's own.
// Its standard output and error go to files of `capture`.
struct Started {
    pid_t pid = -1;
    fs::path out, err;
};
Started start_in(const fs::path& dir, const std::vector<std::string>& argv,
                 const std::vector<std::string>& env, const fs::path& capture);

// Waits for it: the exit status (128 + the signal when killed) and its
// standard output and error.
struct Finished {
    int status = -1;
    std::string out, err;
};
Finished finish(const Started& s);

// finish for a run that must end within `limit`: one that has not is
// killed with its group and reported as hung (status -1).
Finished finish_within(const Started& s, std::chrono::milliseconds limit);

// start_in and finish in one.
Finished run_in(const fs::path& dir, const std::vector<std::string>& argv,
                const std::vector<std::string>& env = {});

// Every entry of the folder with its kind, size, modification time and
// bytes, and the folder's own modification time: a run that creates,
// removes, renames or writes anything there changes it.
struct FolderState {
    std::map<std::string, std::string> entries;
    long long folder_mtime_ns = 0;
    bool operator==(const FolderState&) const = default;
};
FolderState folder_state(const fs::path& dir);

// The test process holds the folder as a run of the suite does, while the
// object lives (the descriptor is not passed to the programs it starts).
class TestHold {
public:
    explicit TestHold(const fs::path& dir);
    ~TestHold();
    TestHold(const TestHold&) = delete;
    TestHold& operator=(const TestHold&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// The name the kernel gives the test process (its "comm").
std::string own_program_name();

// The refusal's line on standard error of `program` in `dir`, held by
// `holder` (process pid).
std::string in_use_line(const std::string& program, const fs::path& dir,
                        const std::string& holder, long pid);

// Reads the folder's hold from another descriptor until it is free (the
// kernel releases it as the last process holding it ends); false when it
// stays held for half a minute.
bool wait_until_free(const fs::path& dir);

} // namespace casefolder_test
