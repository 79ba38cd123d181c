// The local coordinate systems in memory: `lcs_data`, maxprp t_lcs records,
// the system numbered k at index k - 1; an entry whose lno is not its index
// plus 1 is an undefined system.
#pragma once

#include "lazy_table.hpp"

#include <cstdio>
#include <span>
#include <vector>

#include "cntl.hpp"
#include "model/lcs_record.hpp"

// Allocates maxprp zero-filled records; failure logs
// "Can't allocate (lcs_data)." and ends the run.
//   lcs_data: output, c.maxprp entries
void t_alloc_lcs_data(t_table<t_lcs>& lcs_data, cntl c, FILE* log);

// Loads "t-lcs-struct.tmp" (open for binary reading) into the table: at most
// maxprp records, the end record included. Logs nothing unless it fails.
//   lcs_data: input/output, c.maxprp entries (zero-filled by the caller)
void t_rd_lcs_struct(std::span<t_lcs> lcs_data, cntl c, FILE* lcs_struct, FILE* log);

// The record of system `lno`, or nullptr when it is undefined or outside
// the table.
const t_lcs* t_find_lcs_data(std::span<const t_lcs> lcs_data, int lno);

// Copies the record of system `lno` into `lcs`; a number that is undefined
// or outside the table logs "lcs_data not defined. lno = ..." and ends the run.
void t_get_lcs_data(std::span<const t_lcs> lcs_data, t_lcs& lcs, int lno, FILE* log);
