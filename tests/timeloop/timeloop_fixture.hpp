// Whole timeloop runs: a heat-conduction model written as text inputs
// (timeloop converts them), the step control, and a folder of its own for
// the program with test doubles of the programs it starts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model_writer.hpp"
#include "struct_bytes.hpp"
#include "../solvers/road_fixture.hpp"
#include "work_folder.hpp"

namespace tl_test {

using selka_test::Model;
using selka_test::WorkFolder;

// The one material: conductivity k, source Q, capacity c (per unit
// volume) and an impressed field H0 along x (scaled by a time function).
struct Heat {
    double k = 1.0;
    double q = 0.0;
    double cap = 1.0;
    double h0x = 0.0;
};

// "at-step-data.txt".
struct Steps {
    int nonlinear = 0;
    int restart = 0;
    int nsteps = 1;
    int maxtdat = 0;
    int convert = 1;
    double t0 = 0.0;
};

// Little-endian fields as the struct files hold them.
inline std::string i32(std::int32_t v)
{
    return selka_test::Bytes{}.i32(v).s;
}

inline std::string f64(double v)
{
    return selka_test::Bytes{}.f64(v).s;
}

inline std::string fmt(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

inline void write_steps(const WorkFolder& wf, const Steps& s)
{
    wf.write("at-step-data.txt", std::to_string(s.nonlinear) + " " + std::to_string(s.restart) +
                                     " " + std::to_string(s.nsteps) + " " +
                                     std::to_string(s.maxtdat) + " " + std::to_string(s.convert) +
                                     "\n" + fmt(s.t0) + "\n");
}

// Mesh, property and fixed-condition texts, "sc-cntl-data.txt" (iswtxt 0,
// iswtrans 1 with dt) and "t-dimension-data.txt" 0.
inline void write_model(const WorkFolder& wf, const Model& m, const Heat& h, double dt)
{
    selka_test::write_mesh(wf, m);
    selka_test::write_props_and_fixc(wf, m, "sc");
    wf.write("sc-prop-data.txt", "1 0\n" + fmt(h.k) + " " + fmt(h.q) + " " + fmt(h.cap) +
                                     "\n0 0 0 1 0\n0 1 0 0 " + fmt(h.h0x) + "\n0 0\n");
    wf.write("sc-cntl-data.txt", road_test::limits(m, true) + "0 1 0 0 0 0\n1 " + fmt(dt) +
                                     "\n" + road_test::iccg_lines);
    wf.write("t-dimension-data.txt", "0\n");
}

// Node values of a node-result struct file.
inline std::map<int, double> node_values(const std::string& bytes)
{
    std::map<int, double> out;
    for (const auto& [nog, v] : road_test::read_nresl(bytes, false))
        out[nog] = v.real();
    return out;
}

// "sc-nresl-struct.tmp" records with one value at every node of m.
inline std::string uniform_nresl(const Model& m, double value)
{
    std::string bytes;
    for (const auto& n : m.nodes) {
        std::string rec(16, '\0');
        const std::int32_t nog = n.nog;
        std::memcpy(rec.data(), &nog, 4);
        std::memcpy(rec.data() + 8, &value, 8);
        bytes += rec;
    }
    return bytes + std::string(16, '\0');
}

inline double read_double(const std::string& bytes)
{
    double v = 0.0;
    if (bytes.size() == 8)
        std::memcpy(&v, bytes.data(), 8);
    return v;
}

inline std::string step_name(const char* pattern, int isteps)
{
    char b[128];
    std::snprintf(b, sizeof b, pattern, isteps);
    return b;
}

// The per-step results a run keeps.
inline const char* const step_files[] = {"sc-nresl-struct-%05d.tmp", "sc-eresl-struct-%05d.tmp",
                                         "sc-node-resl-%05d.txt", "sc-felm-resl-%05d.txt",
                                         "t-anatime-struct-%05d.tmp"};

// A run again gives the results of steps 1..nsteps of a clean run byte for
// byte, and leaves the same files for the next one.
inline void expect_same_steps(const WorkFolder& got, const WorkFolder& want, int nsteps)
{
    for (int k = 1; k <= nsteps; ++k)
        for (const char* pattern : step_files) {
            const std::string name = step_name(pattern, k);
            ASSERT_TRUE(want.exists(name)) << name;
            EXPECT_EQ(got.read(name), want.read(name)) << name;
        }
    for (const char* name : {"sc-npresl-struct.tmp", "sc-prop-struct.tmp", "sc-prop-struct.org"})
        EXPECT_EQ(got.read(name), want.read(name)) << name;
}

// A folder holding a copy of timeloop and test doubles: the programs it
// starts are found there first, then among the suite's programs.
class Programs {
public:
    Programs()
    {
        std::filesystem::copy_file(selka_test::bin_dir() / "timeloop", dir_.file("timeloop"));
    }

    // A shell-script double; `body` runs in the work folder. $REAL is the
    // folder of the suite's programs.
    void script(const std::string& name, const std::string& body) const
    {
        dir_.write(name, "#!/bin/sh\nREAL='" + selka_test::bin_dir().string() + "'\n" + body);
        std::filesystem::permissions(dir_.file(name), std::filesystem::perms::owner_all);
    }

    // seconds above 0: a run that takes longer is stopped (status 124).
    int run(WorkFolder& wf, int seconds = 0) const
    {
        const std::string path = "PATH=" + dir_.path().string() + ":" +
                                 selka_test::bin_dir().string() + ":/usr/bin:/bin";
        const std::string timeloop = dir_.file("timeloop").string();
        if (seconds > 0)
            return wf.run("/usr/bin/timeout", {std::to_string(seconds), timeloop}, {path});
        return wf.run(timeloop, {}, {path});
    }

private:
    WorkFolder dir_;
};

// Shell lines that count the calls of a double in "<name>-calls" of the
// work folder and leave the count in $n.
inline std::string count_calls(const std::string& name)
{
    return "n=$(cat " + name + "-calls 2>/dev/null || echo 0)\nn=$((n + 1))\necho $n > " + name +
           "-calls\n";
}

} // namespace tl_test
