// The edge set-up's input from a fixture mesh, its system and node graph
// (all kept alive by the caller while the set-up runs).
#pragma once

#include "amg_mesh.hpp"
#include "amg_setup.hpp"

namespace amg_test {

inline void edge_input(amg_setup& s, const edge_mesh& mesh, const rows<double>& a,
                       const node_graph& graph, double* param)
{
    s.ND = a.n;
    s.NS = a.ns();
    s.AD = a.ad.data();
    s.ALU = a.alu.data();
    s.LND = a.lnd.data();
    s.LNT = a.lnt.data();
    s.Nnode = mesh.nnode;
    s.LH2GS = mesh.s.data();
    s.LH2GE = mesh.e.data();
    s.ADX = graph.adx.data();
    s.ALUX = graph.alux.data();
    s.LNTX = graph.lntx.data();
    s.LNDX = graph.lndx.data();
    s.LG2H = graph.lg2h.data();
    s.param = param;
}

}  // namespace amg_test
