// The element list as the numbering and matrix-index steps read it.
#pragma once

#include <cstdio>
#include <functional>

#include "cntl.hpp"
#include "model/felms_record.hpp"

// Node count of a two-dimensional element type of the solvers: 203 three,
// 204 four, 206 six, 208 eight; 0 for any other code.
int t_felm2d_node_count(int type);

// Reads "t-felms-struct.tmp" (list rule, "noe", "maxfelm") and hands every
// element with its node count to on_element. A type other than 203, 204, 206,
// 208 logs "      Error. finite element type no. is illegal.\n" and
// "             noe = %d .\n"; a used node number outside 1..maxnog logs
// "      Error. fem-connection node no. over the limit.\n" and
// "             element no. = %d j = %d .\n" (j from 1); each ends the run.
void t_rd_felms_checked(const cntl& c, FILE* felms, FILE* log,
                        const std::function<void(const t_felms&, int)>& on_element);
