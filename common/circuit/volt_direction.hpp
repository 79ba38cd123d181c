// The global direction of a branch current in an element: the scaled
// direction that "t-volt-data1.tmp" gives for a property and branch, turned
// from its local coordinate system at the element's centre. Shared by the
// assembly's coupling terms and the rewrite of the element records.
#pragma once

#include <cstdio>
#include <span>

#include "circuit/volt_files.hpp"
#include "cntl.hpp"
#include "model/lcs_record.hpp"

// Direction of branch novlt (1..maxvlt) in property nop (1..maxprp) at the
// element centre `centre` (3 global coordinates).
//   lcs_data: input, the maxprp local systems (t_rd_lcs_struct)
//   n: output, 3 global components
// A lnon outside 0..maxprp logs "      Error. lnon no. over the limit." with
// the property, branch and lnon; an undefined system stops in
// t_get_lcs_data. Both end the run.
void t_volt_direction(const cntl& c, const t_volt_desc& d, std::span<const t_lcs> lcs_data,
                      int nop, int novlt, const double centre[3], double n[3], FILE* log);
