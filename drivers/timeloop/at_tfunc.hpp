// Time functions of the scalar analysis and the hand-over of one step's
// results to the next. Every error logs its lines and ends the run.
//
// "at-tfunc-data.tmp" (little-endian, no padding), per function:
//   int32 nop (0 ends the file), int32 notd (2 or more),
//   5 doubles (omega, phi, c2, c3, c4), notd * 3 doubles (t, v, w).
// "at-vfunc-data.tmp": the same with novlt and 2 doubles (t, v) per point.
// A function's value at t is v(t) cos(omega t + phi) (c3 + c4 exp(-c2 t)).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cntl.hpp"

// The functions of "at-tfunc-data.tmp", indexed by property number
// (entry 0 unused); a property without a function has no points.
struct at_tfunc_table {
    std::vector<int> notd;                    // no_tfunc: point count per property
    std::vector<double> consts;               // const_tfunc: 5 per property
    std::vector<std::vector<double>> points;  // tfunc: 3 * notd per property
};

// "at-tfunc-data.txt" -> "at-tfunc-data.tmp"; limits maxprp and maxtdat.
void at_rd_tfunc_data(cntl c, FILE* in, FILE* out, FILE* log);
// "at-vfunc-data.txt" -> "at-vfunc-data.tmp"; limits maxvlt and maxtdat.
void at_rd_vfunc_data(cntl c, FILE* in, FILE* out, FILE* log);

// Loads "at-tfunc-data.tmp" (maxprp functions at most, the end included).
at_tfunc_table at_rd_tfunc_struct(const cntl& c, FILE* in, FILE* log);

// The table of property nop interpolated at t, linearly along the segment
// that holds t (the first or last one outside the table).
//   v, w: output, the second and third columns at t
void at_tfunc_refer(int nop, double t, double& v, double& w, const std::vector<int>& notd,
                    const std::vector<std::vector<double>>& points, double eps_zero, FILE* log);

// A Note (log and standard error) for each function of "at-tfunc-data.tmp"
// whose points end before t_last or start after t_first, the run's first
// and last step times, on an end segment that is not flat: its factor is
// extended along that segment (a ramp ended early runs on below 0).
void at_note_tfunc_span(const cntl& c, double t_first, double t_last, FILE* log);

// The whole factor of property nop at t (table value times the closed form).
double at_tfunc_value(const at_tfunc_table& f, int nop, double t, double eps_zero, FILE* log);

// Copies the property records of "sc-prop-struct.org" to
// "sc-prop-struct.tmp", their H0 scaled by the time function of the
// property at `time`. tfunc: "at-tfunc-data.tmp", or nullptr (maxtdat 0).
void st_renew_prop_step(double time, cntl c, FILE* tfunc, FILE* org, FILE* out, FILE* log);

// Copies the node results "sc-nresl-struct.tmp" (or a per-step copy, named
// `in_name` in the errors) to "sc-npresl-struct.tmp", the end record
// included; limit maxnog. nodes: when given, receives each record's node.
void st_set_npresl_struct(cntl c, FILE* nresl, FILE* npresl, FILE* log,
                          const char* in_name = "sc-nresl-struct.tmp",
                          std::vector<std::int32_t>* nodes = nullptr);

// Copies the circuit solution "t-voltr-solution.tmp" (or a per-step copy)
// field by field to "t-voltp-solution.tmp".
void at_set_voltp_solution(cntl c, FILE* voltr, FILE* voltp, FILE* log);
