// Shared pieces of the set-up tests: the message log captured in a work
// folder, the default parameter vector and the edge set-up of a mesh.
#pragma once

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "../solverlib/amg_edge_input.hpp"
#include "../solverlib/amg_mesh.hpp"
#include "../solverlib/amg_sparse.hpp"
#include "amg.hpp"
#include "amg_setup.hpp"
#include "orx_log.hpp"
#include "orx_util.hpp"
#include "orxdat.hpp"
#include "work_folder.hpp"

namespace amg_test {

// Lines the routines log while it lives.
class captured_log {
public:
    captured_log()
    {
        ORX_LOGCLOSE();
        orx_copy_cut(ORXDAT.LOGFILE, sizeof ORXDAT.LOGFILE, folder_.file("orx.log").c_str());
        ORXDAT.DEBUGLEVEL = 0;
    }
    ~captured_log() { ORX_LOGCLOSE(); }
    std::vector<std::string> lines()
    {
        if (ORXDAT.LOGSTREAM != nullptr)
            std::fflush(ORXDAT.LOGSTREAM);
        std::vector<std::string> out;
        if (!folder_.exists("orx.log"))
            return out;
        std::istringstream in(folder_.read("orx.log"));
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    bool has(const std::string& line)
    {
        for (const auto& l : lines())
            if (l == line)
                return true;
        return false;
    }

private:
    selka_test::WorkFolder folder_;
};

inline std::array<double, amg_nparam> default_param()
{
    std::array<double, amg_nparam> p{};
    amg_default_param(p.data(), 100, 3, 1, 1, 0.2, 1.0, 0.0);
    return p;
}

// Everything the set-up reads, kept alive beside it.
struct edge_case {
    edge_mesh mesh;
    rows<double> a;
    node_graph graph;
    std::array<double, amg_nparam> param = default_param();
    amg_setup s;

    edge_case(edge_mesh m, double sigma) : mesh(std::move(m))
    {
        a = edge_system(mesh, sigma);
        graph = make_node_graph(mesh);
    }
    amg_setup& run(bool keep_maps = true)
    {
        s = amg_setup{};
        edge_input(s, mesh, a, graph, param.data());
        s.keep_maps = keep_maps;
        amgsetup_dns2(s);
        return s;
    }
};

}  // namespace amg_test
