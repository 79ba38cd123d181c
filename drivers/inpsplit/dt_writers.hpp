// The files inpsplit writes from the control record. Each writer takes the
// values read from "t-cntl-data.txt", the file open for writing and the log;
// values on a text line are separated by one blank, with one blank after the
// last, and doubles take the "%le" form.
#pragma once

#include <cstdio>

#include "dt_cntl.hpp"

// "t-kind-struct.tmp": kind, dimension, subkind, frequency (a dt_kind_rec).
// A short write ends the run with "      Error. in t-kind-struct.tmp(w).".
void dt_wr_kind_struct(const dt_cntl& d, FILE* out, FILE* log);

// The bytes of a small "t-dimension-data.txt" as the run found it (size -1:
// none); read with no heap, before the file is removed.
struct dt_found_line {
    char bytes[16];
    int size = -1;
};
dt_found_line dt_find_dimension_line();

// "t-dimension-data.txt": the dimension code, "%d \n"; when the file found
// held the same code alone on its line (modelprep's "%d\n"), its bytes,
// so that modelprep run again on the same inputs leaves it as its readers
// took it.
void dt_wr_dimension_data(const dt_cntl& d, const dt_found_line& found, FILE* out);

// The control file of the analysis kind ("sc-cntl-data.txt",
// "at-cntl-data.txt" or "as-cntl-data.txt") in the line forms the solvers
// read; its name is dt_cntl_file_name.
void dt_wr_analysis_cntl(const dt_cntl& d, FILE* out);
const char* dt_cntl_file_name(int isw_analysis);

// "bh-cntl-data.txt": the B-H iteration control (coef_bh on a second line
// in the harmonic kind; a seventh value 1 with the nodal flag).
void dt_wr_bh_cntl(const dt_cntl& d, FILE* out);

// "at-step-data.txt": the time-step control (a sixth value 1 with the nodal
// flag) and the start time.
void dt_wr_step_data(const dt_cntl& d, FILE* out);

// "t-skylin.txt": iskylin, max_matdiv, the name length 80, then max_matdiv
// names "t-skylin-<k>.tmp". A max_matdiv below 1 ends the run with
// "  Error. max_matdiv <= 0 (for skylin solver) " before anything is
// written.
void dt_wr_skylin_data(const dt_cntl& d, FILE* out, FILE* log);
