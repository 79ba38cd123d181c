// Test harness: a fresh temporary work folder in which the suite's programs
// run on small fixture files, and in-process runs of steps that may end the
// process.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace selka_test {

// Directory holding the built programs and libraries.
std::filesystem::path bin_dir();

class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::string& content) const;
    // Copies every file and folder of `prepared` in: a fixture written once
    // for many runs.
    void copy_from(const WorkFolder& prepared) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Names of the regular files in the folder but the record of what each
    // was made from, which every run that writes a result rewrites.
    std::set<std::string> files() const;
    // The regular files now in the folder that are not in `before`: what a
    // run wrote beside its inputs.
    std::set<std::string> files_besides(const std::set<std::string>& before) const;
    // Every regular file's name and content: a run that must leave the
    // folder alone leaves this unchanged.
    std::map<std::string, std::string> contents() const;

    // Runs a program of the suite (or any executable path) in this folder with
    // standard output and standard error captured; returns its exit status (128 + signal when
    // killed). Extra environment entries are "NAME=value".
    int run(const std::string& program, const std::vector<std::string>& args = {},
            const std::vector<std::string>& env = {});
    const std::string& stdout_text() const { return stdout_; }
    const std::string& stderr_text() const { return stderr_; }

    // A log with its time lines masked (see mask_time_lines).
    std::string log(const std::string& name) const;

private:
    std::filesystem::path path_;
    std::string stdout_;
    std::string stderr_;
};

// Replaces the date and clock of "### ... START/END" lines by "<time>".
std::string mask_time_lines(const std::string& text);

// Runs fn(log) in a forked child with the current folder set to `dir` and a
// log file open for it; returns the child's exit status and the log text.
struct Outcome {
    int status;
    std::string log;
};
Outcome run_captured(const std::filesystem::path& dir,
                     const std::function<void(FILE* log)>& fn);

// Lines of text split at '\n' (the newline dropped).
std::vector<std::string> lines_of(const std::string& text);

} // namespace selka_test
