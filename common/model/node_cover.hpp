// The check that a file of node values (a start or previous step, a step's
// result) holds each node of its model once. A program that took such a
// file as it stands would give a node without a record the value 0, and a
// node with two records the last one's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct t_node_cover {
    // false: the model's nodes are not known (a 3-D model's files are its
    // solver's own), and only a node twice is refused.
    bool known = false;
    std::vector<std::int32_t> defined;   // ascending, each once
    std::vector<char> used;              // per defined node: it needs a record
};

// A model of the nodes `nodes` (any order, repeats taken once), none of
// them used yet.
t_node_cover t_node_cover_of(std::vector<std::int32_t> nodes);
// Marks the n node slots of an element as needing a record; a slot of 0 or
// less is empty. A node the model lacks is passed over: it is the model's
// own error.
void t_node_cover_use(t_node_cover& m, const std::int32_t* nodes, int n);

enum class t_node_fault { none, twice, missing, foreign };

struct t_node_finding {
    t_node_fault fault = t_node_fault::none;
    std::int32_t nog = 0;
};

// The first fault of the record numbers `nodes` against m: a node twice
// (the smallest such), else a node the model lacks, else the smallest
// node that needs a record and has none.
t_node_finding t_find_node_fault(const t_node_cover& m, std::vector<std::int32_t> nodes);

// "      Error. in <file>(r)." and "             no record of node no. N."
// ("two records of node no. N.", "node no. N is no node of the model."),
// then the fatal end of the run (a null log: standard error alone). `item`
// names the numbers: "element" for a file of element values.
[[noreturn]] void t_fail_node_fault(FILE* log, const char* file, const t_node_finding& f,
                                    const char* item = "node");

// Ends the run with the first fault of `nodes` against m, naming `file`.
void t_check_node_cover(const t_node_cover& m, std::vector<std::int32_t> nodes,
                        const char* file, FILE* log, const char* item = "node");
