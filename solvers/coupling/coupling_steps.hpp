// The circuit solves of the eddy-current analyses and the rewrite of the
// element records with the solved currents. Each step takes the control
// record by value, the files the driver opened for it and the log; every
// failure logs its lines and ends the run.
#pragma once

#include <cstdio>

#include "cntl.hpp"

// Harmonic circuit solve: builds F y = b from the circuit matrix and vector,
// the coupling terms and the unit-source solutions, solves it, corrects
// "t-femc-solution.tmp" to x0 + sum v_u y_u and writes the circuit solution
// and the report.
//   data2:    input, "t-volt-data2.tmp"
//   matrix:   input, "t-voltc-matrix.tmp"
//   vector:   input, "t-voltc-vector.tmp"
//   femdv:    input, "t-voltc-femdv.tmp" (nullptr when nvolte is 0)
//   solution: output, "t-voltc-solution.tmp"
//   result:   output, "t-voltc-result.txt" (text)
// Opens "t-femc-solution.tmp" and the numbered "t-femc-solution-%05d.tmp" and
// "t-femc-vector-%05d.tmp" itself.
void t_solve_voltc(cntl c, int nvolte, FILE* data2, FILE* matrix, FILE* vector, FILE* femdv,
                   FILE* solution, FILE* result, FILE* log);

// Transient circuit solve of one step, iterating on the diodes; advances the
// capacitor charges. Files as t_solve_voltc with the transient names, and
//   voltp: input, "t-voltp-solution.tmp" (the previous step's charges)
void t_solve_voltr(cntl c, int nvolte, FILE* data2, FILE* matrix, FILE* vector, FILE* femdv,
                   FILE* voltp, FILE* solution, FILE* result, FILE* log);

// Copies the element records of "as-felm-struct.org" to "as-felm-struct.tmp"
// (felm_out) with the source current density and the impressed field of
// every circuit-driven element multiplied by the solved branch currents.
//   lcs: "t-lcs-struct.tmp"; node: "as-node-struct.tmp" (checked only);
//   felm_org: "as-felm-struct.org"; data1, data2: the circuit files;
//   cntr: "t-felm-cntr.tmp"; volt_solution: "t-voltc-solution.tmp"
void as_ch_felm_struct_voltc(cntl c, FILE* lcs, FILE* node, FILE* felm_org, FILE* felm_out,
                             FILE* data1, FILE* data2, FILE* cntr, FILE* volt_solution,
                             int nvolte, FILE* log);

// The transient twin on "at-" files and "t-voltr-solution.tmp".
void at_ch_felm_struct_voltr(cntl c, FILE* lcs, FILE* node, FILE* felm_org, FILE* felm_out,
                             FILE* data1, FILE* data2, FILE* cntr, FILE* volt_solution,
                             int nvolte, FILE* log);
