// The program frame shared by the two-dimensional solvers: log, banner, time
// lines, control reading and the end of a run.
#pragma once

#include <cstdio>

#include "cntl.hpp"
#include "cntl_read.hpp"

struct t_solver_build {
    const char* log_name;   // "harmsolv.log"
    const char* banner;     // "\n  SELKA-SUITE  <harmsolv> May.2006\n\n"
    const char* header;     // the line after the banner
    t_cntl_kind kind;
    bool eddy;              // sets pi, rad and isw_variant before reading
    const char* const* results;  // result files of a run, nullptr-ended
    const char* const* work;     // intermediate files every run writes
    const char* const* steps;    // stems of the numbered ones ("<stem>-<n>.tmp")
    const char* const* converted;  // written with the text conversion (iswtxt 1)
    const char* const* numbered;   // written with the numbering (iswnumb 1)
    const char* program;           // "harmsolv": the console program's name
    const char* control;           // "as-cntl-data.txt"
    const char* const* texts;      // the model texts it converts (iswtxt 1)
};

extern const t_solver_build t_harmsolv_build;
extern const t_solver_build t_transolv_build;
extern const t_solver_build t_potsolv_build;

// Removes the result files and the work files of an earlier run (so that a
// run that fails, on its control file or for memory too, or is killed
// leaves none that look valid; before the log is opened, with no
// allocation), opens the log (replacing an earlier one), writes banner,
// header and the START time line, then fills c from the control file and
// "t-dimension-data.txt" and removes the earlier files that the control
// record says this run writes rather than reads. A log that cannot be
// created is reported on standard output and ends the run.
//
// Before any result is written it also takes the files the control record
// has the run read (their records checked: an input made from files that
// changed since ends the run) and drops a circuit that "t-volt-data.txt"
// no longer asks for (t_frame_take_circuit). library: the library build,
// whose results are recorded as the calling program's (satmag-n1).
FILE* t_frame_open(const t_solver_build& build, cntl& c, bool library = false);

// Takes the control file as a source of the files the run writes next:
// called once the text conversion and the numbering are written.
void t_frame_take_control(const t_solver_build& build);

// Writes the END time line and "    === The end. ===", closes the log and
// returns the run's exit status: 2 when a solve missed its tolerance, else 0.
int t_frame_close(FILE* log, const t_solver_build& build);

// "    ### matrix solver START  ..." and "    ### matrix solver END    ...".
void t_log_solver_start(FILE* log);
void t_log_solver_end(FILE* log);
