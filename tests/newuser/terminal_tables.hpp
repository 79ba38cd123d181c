// The programs each terminal table covers (the circuit, solver and driver
// programs; the pre-processing tools; the post-processing tools), so that
// one test can see every program has its rows.
#pragma once

#include <string>
#include <vector>

// The program names of a table's rows.
template <class Rows, class Row>
std::vector<std::string> names_of(const Rows& rows, const char* Row::*name)
{
    std::vector<std::string> names;
    for (const Row& r : rows)
        names.push_back(r.*name);
    return names;
}

std::vector<std::string> core_terminal_programs();
std::vector<std::string> preproc_terminal_programs();
std::vector<std::string> post_terminal_programs();
