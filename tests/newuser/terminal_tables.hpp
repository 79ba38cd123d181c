// The programs each terminal table covers (the circuit, solver and driver
// programs; the pre-processing tools; the post-processing tools), so that
// one test can see every program has its rows.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> core_terminal_programs();
std::vector<std::string> preproc_terminal_programs();
std::vector<std::string> post_terminal_programs();
