// Outputs whose every write reaches the disk or ends the run: a file a step
// writes is opened here and closed through t_close_file, which turns a
// write, flush or close error (a full disk) into "      Error. in <name>(w)."
// and exit status 1.
#pragma once

#include <cstdio>

// Opens an output (mode "w" or "wb"); the open error ends the run.
FILE* t_open_output(const char* name, const char* mode, FILE* log);

// Closes fp (nullptr is ignored). An output of t_open_output is checked;
// any other stream is closed as it is.
void t_close_file(FILE* fp, FILE* log);


// Removes a result of an earlier run before it is rewritten. Only a regular
// file (or a link to one) is removed: a link to a device or a pipe that the
// user put in place of the result stays and is written through.
void t_remove_stale(const char* name);

// Outputs of a program without a log: an open, write, flush or close error
// ends the run with "Error. Can't open <name>." or "Error. in <name>(w)." as
// its one line on standard error.
FILE* t_open_output_nolog(const char* name, const char* mode);
void t_close_output_nolog(FILE* fp);
