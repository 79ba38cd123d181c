// The input splitter's main sequence and the helpers of its file handling.
#pragma once

#include <cstdio>

#include "dt_cntl.hpp"

// One run of inpsplit in the current folder: the log "inpsplit.log", the
// master control file, the control files and the conversions. Returns 0; an
// error ends the process through the fatal path.
int inpsplit_run();

// Removes the outputs of every conversion switched on in line 4 of
// "t-cntl-data.txt" (the property and fixed-condition files of all three
// kinds), before the run writes anything: a conversion that stops leaves
// none of an earlier run's outputs of the later ones.
void dt_remove_conversion_outputs(const dt_cntl& d);

// Takes the text inputs of the conversions switched on (t_take_input), so
// that one made from another model stops the run before it writes.
void dt_take_conversion_inputs(const dt_cntl& d);

// Marks every struct file inpsplit writes, while as a program of the suite
// wrote it (inpsplit, or a driver's loop since), for removal by a failed
// run: a split that stops leaves none of an earlier split's for the solvers
// to take with new control files. Memory that runs out before they are
// told from a user's removes them all.
void dt_remove_struct_files_on_failure();

// The struct-file conversions switched on, in their order.
void dt_run_conversions(const dt_cntl& d, FILE* log);
