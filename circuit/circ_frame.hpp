// Frame and control input shared by circdrv, circmat and circvec.
#pragma once

#include <cstdio>

#include "log_lines.hpp"
#include "written_files.hpp"

// Removes the files an earlier run wrote (stale, a static list ending with
// nullptr: nothing is allocated before they are gone, so a run that fails
// at any point leaves none of them), opens the log (replacing an earlier
// one) and writes the banner
// "\n  KORU-SUITE and SELKA-SUITE  <prog> Mar.2005\n\n". A log that cannot be
// created is reported on standard output and ends the run. The results
// are recorded as prog's, the library build's too (the solver that calls
// it starts it anew anyway).
FILE* circ_open_log(const char* log_name, const char* prog, const char* const* stale);

// Writes "    === The end. ===" and closes the log; a log the disk did not
// take is reported on standard error and ends the run.
void circ_close_log(FILE* log);

enum class circ_prog { circdrv, circmat, circvec };

// What the circuit programs take from "t-cntl-data.txt".
struct circ_cntl {
    int isw_analysis = 0;   // 1 transient, 2 time-harmonic
    int isw_dim = 2;        // 0 planar, 1 axisymmetric, 2 three-dimensional
    int maxprp = 0;         // circdrv only
    double eps_zero = 1e-60;
    double omega = 0.0;     // circmat only: 2 pi f
};

// Reads the first twelve lines of "t-cntl-data.txt" (logging
// "    === Now, reading t-cntl-data.txt ===") with the field counts of the
// master control file, parsing the fields that `prog` uses. circmat and
// circvec accept only the time-harmonic kind. Then takes the control file
// and the circuit input of prog ("t-volt-data.txt" of circdrv,
// "t-volt-data2.tmp" of the others): their records are checked before
// anything is read further or written, and they are the results' sources.
circ_cntl circ_rd_cntl_data(circ_prog prog, FILE* log);

// Logs "    === Now, <verb> <file> ===", creates the file, calls write(fp, log)
// and closes it checked; a fatal end before the close removes the file.
template <class Write>
void circ_wr_file(const char* verb, const char* file, Write&& write, FILE* log)
{
    std::fprintf(log, "    === Now, %s %s ===\n", verb, file);
    FILE* fp = t_open_result(file, "wb", log);
    write(fp, log);
    t_close_file(fp, log);
}
