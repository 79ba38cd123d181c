// A program's run as the record tests stage it: in a forked child in the
// work folder, its record written at its end as a normal exit writes it
// (the child ends with _exit).
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "made_from.hpp"
#include "work_folder.hpp"
#include "written_files.hpp"

namespace record_test {

inline selka_test::Outcome run_body(const std::filesystem::path& dir,
                                    const std::function<void(FILE*)>& fn)
{
    return selka_test::run_captured(dir, [&](FILE* log) {
        t_records_reset();
        fn(log);
        t_records_flush();
    });
}

// A step as a program of the suite runs it: its record begun with its
// inputs, then its results written through the output layer.
struct Step {
    const char* program;
    std::vector<const char*> inputs;
    std::vector<std::pair<const char*, const char*>> results;   // name, content
};

inline selka_test::Outcome run_step(const selka_test::WorkFolder& w, const Step& s)
{
    return run_body(w.path(), [&](FILE* log) {
        std::vector<const char*> inputs = s.inputs;
        inputs.push_back(nullptr);
        t_records_begin(s.program, log, inputs.data());
        for (const auto& [name, text] : s.results) {
            FILE* fp = t_open_result(name, "w", log);
            std::fputs(text, fp);
            t_close_file(fp, log);
        }
    });
}

} // namespace record_test
