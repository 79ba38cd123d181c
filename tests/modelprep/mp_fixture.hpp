// The tiny model of the modelprep tests and helpers around a run.
//
// Mesh (mm): a quadrilateral (nodes 1 2 5 4) of region 1 "COIL" beside a
// triangle (nodes 2 3 5) of the thermal region 2; region 3 is a second coil
// without elements. Materials 1 (copper) and 2 (steel), three temperature
// columns each at 20, 100 and 200 degrees; "Prop.csv" lists material 5
// first, so both are found by skipping it. The coil's copper lies in a
// voltage region; the steel, which conducts at every column, carries the
// eddy current that returns the coil's, so no node is held.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "msh_fixture.hpp"
#include "record_identity.hpp"
#include "struct_bytes.hpp"
#include "work_folder.hpp"

namespace mp_test {

using selka_test::MshElem;
using selka_test::MshNode;
using selka_test::WorkFolder;

inline const std::vector<MshNode> tiny_nodes = {
    {0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}};
inline const std::vector<MshElem> tiny_elems = {{204, 1, {1, 2, 5, 4}}, {203, 2, {2, 3, 5}}};

// "Ana.csv" of the tiny model; kind and initial temperature can change.
inline std::string tiny_ana(const std::string& kind = "2DIM planar model", double t_init = 60.0)
{
    return "Tiny heater\n" + kind +
           "\n"
           "3\n"
           "1,COIL,1,2,1,0\n"
           "2,BILL,2,1,0,1\n"
           "3,COIL,1,1,0,0\n"
           "1,1\n"
           "1,1,2.5,60.0\n"
           "2,2,4.0,70.0\n"
           "50.0\n"
           "2\n"
           "3,0.5,0,1\n"
           "2,1.0,0,0\n" +
           std::to_string(t_init) +
           ",25.0\n"
           "0,0.8\n"
           "0\n"
           "1.0,2.5\n"
           "0.0\n";
}

inline const char* const tiny_prop =
    "3\n"
    "5,AIR,0,1,x\n"
    "1,0.0,0.0,0.0,1.0\n"
    "1,COPPER,2,3,x\n"
    "1,20.0,5.0e7,400.0,3.4e6\n"
    "2,100.0,4.0e7,390.0,3.5e6\n"
    "3,200.0,3.0e7,380.0,3.6e6\n"
    "1,0.0,0.0,0.0,0.0\n"
    "2,200.0,200.0,201.0,202.0\n"
    "2,STEEL,2,3,x\n"
    "1,20.0,2.0e6,50.0,3.8e6\n"
    "2,100.0,6.0e6,45.0,4.0e6\n"
    "3,200.0,8.0e6,40.0,4.5e6\n"
    "1,0.0,0.0,0.0,0.0\n"
    "2,500.0,5000.0,4500.0,4000.0\n";

// A planar electromagnetic "Ana.csv": the region lines (count first), the
// coil lines, the global frequency; no time segment, 20 degrees.
inline std::string em_ana(const std::string& title, const std::string& regions,
                          const std::string& coils, const std::string& freq)
{
    return title + "\n2DIM\n" + regions + "0,0\n" + coils + freq +
           "\n0\n20.0,20.0\n1,10.0\n0\n1.0,1.0\n0.0\n";
}

// The "Prop.csv" entry of air as material 1: one column, no conductivity,
// a straight-line table of mu0 in oersted and gauss.
inline const char* const air_entry =
    "1,AIR,2,1,x\n"
    "1,20.0,0.0,0.025,1.2e3\n"
    "1,0.0,0.0\n"
    "2,10000.0,10000.0\n";

// The notes of a run of the tiny "Ana.csv" (regions on lines 4 to 6) on a
// mesh of these elements: one per region that no element carries.
inline std::string tiny_notes(const std::vector<MshElem>& elems)
{
    const char* const names[] = {"COIL", "BILL", "COIL"};
    std::string notes;
    for (int r = 1; r <= 3; ++r) {
        bool used = false;
        for (const MshElem& e : elems)
            used = used || e.region == r;
        if (!used)
            notes += "modelprep: Note. region " + std::to_string(r) + " \"" + names[r - 1] +
                     "\" of Ana.csv (line " + std::to_string(r + 3) +
                     ") has no element in Model.msh.\n";
    }
    return notes;
}

// The power file: one record per element of the list, pj given.
inline std::string pw_records(const std::vector<std::pair<int, double>>& recs)
{
    selka_test::Bytes b;
    for (auto [noe, pj] : recs)
        b.i32(noe).i32(203).i32(1).i32(0).f64(0).f64(0).f64(0).f64(pj).f64(0);
    b.zeros(56);
    return b.s;
}

// Node records (number, 0, value), then the end record.
inline std::string nresl_records(const std::vector<std::pair<int, double>>& recs)
{
    selka_test::Bytes b;
    for (auto [nog, v] : recs)
        b.i32(nog).i32(0).f64(v);
    b.zeros(16);
    return b.s;
}

// s with the first `from` replaced by `to` (a test failure when absent).
inline std::string replace(std::string s, const std::string& from, const std::string& to)
{
    std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

// The same for every occurrence.
inline std::string replace_all(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

inline void write_tiny(const WorkFolder& wf, const std::string& ana = tiny_ana())
{
    wf.write("Ana.csv", ana);
    wf.write("Prop.csv", tiny_prop);
    wf.write("Model.msh", selka_test::msh_text(tiny_nodes, tiny_elems));
    wf.write("pw-eresl-struct.tmp", pw_records({{1, 1.0e6}, {2, 2.0e6}}));
}

inline int run_modelprep(WorkFolder& wf, const std::vector<std::string>& args)
{
    return wf.run("modelprep", args);
}

// Doubles of a record at the byte offsets given.
inline std::vector<double> doubles_at(const std::string& bytes, std::size_t rec_start,
                                      std::size_t first, std::size_t count)
{
    std::vector<double> v;
    for (std::size_t k = 0; k < count; ++k)
        v.push_back(selka_test::f64_at(bytes, rec_start + first + 8 * k));
    return v;
}

// A record (made-from.txt) that gives each of the files named as written by
// modelprep as they are now, from no input: what an earlier run left, not
// a user's file (which a run keeps aside).
template <class Names>
void record_as_modelprep(const selka_test::WorkFolder& wf, const Names& names)
{
    std::string text = "made-from 1\n";
    for (const std::string& name : names)
        text += "file " + selka_test::record_identity(wf, name) + " modelprep " + name + "\nend\n";
    wf.write("made-from.txt", text);
}

} // namespace mp_test
