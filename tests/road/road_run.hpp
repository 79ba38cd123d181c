// The example of examples/road run by its own script into the folder
// "road" of a work folder; the road's tests and its screen test share it.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "work_folder.hpp"

namespace road_test {

namespace fs = std::filesystem;

// The example's model (Ana.csv, Prop.csv, Model.csv): SI units.
constexpr double mu0 = 1.25663704e-6, sigma = 5.8e7, freq = 50.0, coil_j0 = 2.0e6;
constexpr double coil_h = 0.010, slot_w = 0.020, bar_t = 0.040;
inline const double pi = std::acos(-1.0);
inline const double delta = std::sqrt(2.0 / (2.0 * pi * freq * mu0 * sigma));
constexpr double h0 = coil_j0 * coil_h;

inline fs::path example_dir()
{
    return fs::path(SELKA_SOURCE_DIR) / "examples" / "road";
}

// The script's run into the folder `name` of the work folder; a run that
// ends with another status than `status` fails the test.
inline fs::path run_script(selka_test::WorkFolder& out, const fs::path& script,
                           const std::string& name, int status = 0)
{
    const fs::path work = out.path() / name;
    EXPECT_EQ(out.run("/bin/bash",
                      {script.string(), selka_test::bin_dir().string(), work.string()}),
              status)
        << name << "\n" << out.stdout_text() << out.stderr_text();
    return work;
}

// The folder of the run's files.
inline fs::path run_road(selka_test::WorkFolder& out)
{
    return run_script(out, example_dir() / "run.sh", "road");
}

inline std::string file_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct MeshElement {
    int region = 0;
    double area = 0.0;   // mm²
};

// Region and area of every triangle of a mesh text (the first three nodes
// of each element line).
inline std::vector<MeshElement> mesh_elements(const std::string& msh)
{
    std::vector<std::pair<double, double>> node;
    std::vector<MeshElement> elems;
    int section = 0;
    for (std::string line : selka_test::lines_of(msh)) {
        if (line == "GRID" || line == "CONC") {
            ++section;
            continue;
        }
        if (section == 0 || line.find(',') == std::string::npos)
            continue;
        for (char& c : line)
            if (c == ',')
                c = ' ';
        std::istringstream in(line);
        if (section == 1) {
            int n = 0;
            double x = 0, y = 0;
            in >> n >> x >> y;
            node.emplace_back(x, y);
            continue;
        }
        int e = 0, type = 0, reg = 0, a = 0, b = 0, c = 0;
        in >> e >> type >> reg >> a >> b >> c;
        const auto &p = node.at(a - 1), &q = node.at(b - 1), &r = node.at(c - 1);
        elems.push_back({reg, 0.5 * std::abs((q.first - p.first) * (r.second - p.second) -
                                             (r.first - p.first) * (q.second - p.second))});
    }
    return elems;
}

// The example's files with some of them given anew ({file name, text}),
// run by a copy of its script into the folder `name`, ending with `status`.
inline fs::path run_road_variant(selka_test::WorkFolder& out, const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& files,
                                 int status = 0)
{
    const fs::path src = out.path() / (name + "-inputs");
    fs::create_directories(src);
    for (const char* f : {"run.sh", "Model.csv", "Ana.csv", "Prop.csv", "Model.pin"})
        fs::copy_file(example_dir() / f, src / f, fs::copy_options::overwrite_existing);
    for (const auto& [file, text] : files) {
        std::ofstream o(src / file, std::ios::binary);
        o << text;
    }
    return run_script(out, src / "run.sh", name, status);
}

// Runs a program of the suite (or a shell command when step[0] is "sh",
// the elements after the command being its $0, $1, ...) in dir; returns
// its status, its standard error in err.
inline int run_in(selka_test::WorkFolder& out, const fs::path& dir,
                  const std::vector<std::string>& step, std::string& err)
{
    std::vector<std::string> args{"-c", "cd '" + dir.string() + "' && "};
    if (step.front() == "sh") {
        args[1] += step.at(1);
        args.insert(args.end(), step.begin() + 2, step.end());
    } else {
        args[1] += "exec '" + (selka_test::bin_dir() / step.front()).string() + "'";
        for (std::size_t i = 1; i < step.size(); ++i)
            args[1] += " " + step[i];
    }
    const int status = out.run("/bin/sh", args);
    err = out.stderr_text();
    return status;
}

// Runs the steps of a slip in dir, each but the last to end 0 (or 2 where
// allowed), and checks the last one's status and message and the files
// gone and kept after it; the standard error of the last in err.
inline void run_slip_steps(selka_test::WorkFolder& out, const fs::path& dir,
                           const std::vector<std::vector<std::string>>& steps, bool allow_2,
                           int status_due, const char* message,
                           const std::vector<const char*>& gone,
                           const std::vector<const char*>& kept, std::string& err)
{
    int status = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        status = run_in(out, dir, steps[i], err);
        if (i + 1 < steps.size()) {
            ASSERT_TRUE(status == 0 || (allow_2 && status == 2)) << steps[i].front() << "\n" << err;
        }
    }
    EXPECT_EQ(status, status_due) << err;
    if (*message != '\0') {
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
    for (const char* f : gone)
        EXPECT_FALSE(fs::exists(dir / f)) << f;
    for (const char* f : kept)
        EXPECT_TRUE(fs::exists(dir / f)) << f;
}

} // namespace road_test
