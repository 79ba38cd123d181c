// The circuit part of the eddy-current element results: the grad-phi groups
// of the circuit description, the circuit solution and the total current of
// each group.
#pragma once

#include <cstdio>
#include <vector>

#include "circuit/volt_files.hpp"
#include "cntl.hpp"
#include "insolv/sys_value.hpp"

template <class V>
struct t_resl_circuit {
    t_volt_desc desc;
    int nvoltg = 0;                 // grad-phi unknowns; 0 without circuits
    std::vector<V> fsol;            // circuit solution, unknown u at u - 1
    std::vector<V> total_curr;      // group g at g (1..maxvlt)
    std::vector<V> total_gfai;
};

// Reads the circuit description and the circuit solution of kind V
// ("t-voltc-solution.tmp": nvolt and nvolt complex values;
// "t-voltr-solution.tmp": nvolt and nvolt doubles) and allocates the group
// totals. Only when nvolte is above 0; every failure ends the run.
template <class V>
void t_rd_resl_circuit(const cntl& c, int nvolte, FILE* volt1, FILE* volt2, FILE* voltsol,
                       t_resl_circuit<V>& circ, FILE* log);

// The grad-phi group of an element of property nop: g above 0 when the
// circuit has grad-phi unknowns and the property is a grad-phi region of
// group g, else 0. A nop outside 1..maxprp then ends the run.
template <class V>
int t_resl_grad_group(const t_resl_circuit<V>& circ, int nop, FILE* log);

// The circuit solution value of group g's unknown, 0 when it has none.
template <class V>
V t_resl_grad_value(const t_resl_circuit<V>& circ, int g);

// With grad-phi unknowns, the check section: title, column line and one line
// per group that has an unknown.
template <class V>
void t_wr_resl_check(FILE* fp, const t_resl_circuit<V>& circ);
